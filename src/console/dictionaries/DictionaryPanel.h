#pragma once

#include "DictionaryDataSet.h"
#include "ui/DictionaryNavigator.h"
#include "ui/Messages.h"

#include <QFrame>
#include <functional>

class DatabaseError;
class QLineEdit;
class QTableView;
class QVBoxLayout;

// One dictionary on a dictionary dialog: its grid with one column, the navigator and the edit box bound to the
// name field, and the discipline of writing. While a row is being written (InScriere) the grid is disabled and
// every navigator action but post and cancel is refused with a message; a post is written at once by the
// dictionary's insert or modify statement, a delete by its delete statement. The dialog adds its own rules: when a
// post is refused, which key a new row gets, how a refusal is shown, whether a right click brings back the full list.
class DictionaryPanel : public QFrame {
    Q_OBJECT

public:
    static const QString RefusalText;

    explicit DictionaryPanel(DictionaryDefinition definition, QWidget* parent = nullptr);

    DictionaryDataSet& dataSet() { return *data_; }
    const DictionaryDataSet& dataSet() const { return *data_; }
    QTableView* grid() const { return grid_; }
    DictionaryNavigator* navigator() const { return navigator_; }
    QLineEdit* nameEdit() const { return edit_; }
    // Where a dialog puts its own editors, below the edit box.
    QVBoxLayout* editorArea() const { return editors_; }

    bool inScriere() const { return inScriere_; }
    bool inEditare() const { return inEditare_; }
    const QVariant& ultimulNrCrt() const { return ultimulNrCrt_; }

    // Returns false to refuse a post; the rule itself says why.
    void setPostRule(std::function<bool()> rule) { postRule_ = std::move(rule); }
    // The key of a new row; by default the last row's NrCrt (in table order) plus 1. May throw DatabaseError.
    void setNewKey(std::function<QVariant()> newKey) { newKey_ = std::move(newKey); }
    void setRefusalKind(Messages::Kind kind) { refusalKind_ = kind; }
    void setFullListOnRightClick(bool on);
    // Shown instead of the table engine's own text when the dictionary cannot be read.
    void setReadErrorText(const QString& text) { readErrorText_ = text; }

    // Showing: every row, nothing being written. False when the dictionary could not be read.
    bool open(const QString& dir);
    void showAll();
    void search(const QString& text, bool beginsWith);
    // Closing: a row still being written is dropped.
    void close();
    // What the navigator's buttons do, refusals included.
    void perform(DictionaryNavigator::Action action);
    // Begins writing the current row (a new one when there is none), as typing into an editor does. False when the
    // dictionary is not open.
    bool beginWrite();
    // The number of rows the dictionary's table holds, whatever the grid shows.
    int tableRowCount() const;

signals:
    void writingChanged(bool writing);
    void rowDoubleClicked();
    // The current row was shown anew (moved to, reread, begun or dropped): the dialog's own editors follow it.
    void rowShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showError(const DatabaseError& e) const;
    void post();
    void stateChanged();
    void rowChanged();
    void refreshEditor();
    void updateNavigator();

    DictionaryDataSet* data_;
    QTableView* grid_;
    DictionaryNavigator* navigator_;
    QLineEdit* edit_;
    QVBoxLayout* editors_;
    bool inScriere_ = false;
    bool inEditare_ = false;
    bool refreshing_ = false;
    bool typing_ = false;
    bool syncingGrid_ = false;
    QVariant ultimulNrCrt_;
    std::function<bool()> postRule_;
    std::function<QVariant()> newKey_;
    Messages::Kind refusalKind_ = Messages::Kind::Plain;
    bool fullListOnRightClick_ = true;
    QString readErrorText_;
};
