#pragma once

#include <QFrame>
#include <QStringList>

class QListWidget;
class QLineEdit;

// The archive's subjects, one entry per person: the name padded with "-" to 35 characters, then the code.
class PanelArhiva : public QFrame {
    Q_OBJECT

public:
    explicit PanelArhiva(QWidget* parent = nullptr);

    // Builds the list from the archive rows' names and codes: sorted without regard to letter case, each entry
    // once.
    void setSubjects(const QStringList& names, const QStringList& codes);
    static QString entryText(const QString& name, const QString& code);
    static QString entryCode(const QString& entry) { return entry.mid(35); }
    void clearSelection();

signals:
    // The chosen entry's code, or a null string when nothing is selected.
    void continued(const QString& code);
    void abandoned();

private:
    void quickSearch();

    QListWidget* list_;
    QLineEdit* search_;
};
