#pragma once

#include "DictionaryPanel.h"

#include <QDialog>
#include <QList>

class ColorButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;

// The frame every dictionary dialog shares: its close buttons along the top, the search row, the dictionary's grid
// panel (one per mode where the dialog has modes) beside the dialog's own lists, and a status bar whose second
// panel shows the long hint of the control under the mouse. Showing the dialog (show() or exec()) clears the
// search row and reads the dictionary anew; closing it drops a row still being written. Search and the right
// click act on the current panel; both wait while a row is being written.
class DictionaryDialog : public QDialog {
    Q_OBJECT

public:
    static const QString OwnHint;

    explicit DictionaryDialog(QWidget* parent = nullptr);

    DictionaryPanel* currentPanel() const { return current_; }
    QCheckBox* beginsWithBox() const { return beginsWith_; }
    QLineEdit* searchEdit() const { return searchEdit_; }
    QPushButton* searchButton() const { return searchButton_; }
    QLabel* hintPanel() const { return hint_; }

protected:
    ColorButton* addCloseButton(const QString& text, const QString& objectName);
    DictionaryPanel* addPanel(const DictionaryDefinition& definition);
    // Where the panels sit, left to right; a dialog adds its own lists after them.
    QHBoxLayout* body() const { return body_; }
    void setCurrentPanel(DictionaryPanel* panel);
    const QList<DictionaryPanel*>& panels() const { return panels_; }

    // What showing does; a dialog adds its own steps after these.
    virtual void prepare();
    // What closing does, whichever way the dialog closes.
    virtual void release();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool event(QEvent* event) override;

private:
    void runSearch();
    void updateSearchRow();

    QHBoxLayout* topBar_;
    QHBoxLayout* body_;
    QCheckBox* beginsWith_;
    QLineEdit* searchEdit_;
    QPushButton* searchButton_;
    QStatusBar* statusBar_;
    QLabel* hint_;
    QList<DictionaryPanel*> panels_;
    DictionaryPanel* current_ = nullptr;
};
