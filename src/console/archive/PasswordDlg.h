#pragma once

#include <QByteArray>
#include <QDialog>

class QLineEdit;
class QPushButton;

// Changes the console's access password: the old one, then the new one twice. Opened without blocking the
// archive screen.
class PasswordDlg : public QDialog {
    Q_OBJECT

public:
    explicit PasswordDlg(QWidget* parent = nullptr);

    // Shows the dialog for the password file of dir: asking the old password when the file holds one, else only
    // cancelling acts (the console never creates the file).
    void start(const QString& dir, const QByteArray& storedLine, bool fileExists);

private:
    void confirm();
    void change();
    void cancelChange();
    void prompt(const QString& caption, bool confirmEnabled, bool changeEnabled);

    QString dir_;
    QByteArray stored_;
    bool fileExists_ = false;
    QString newPassword_;
    QLineEdit* box_;
    QPushButton* confirm_;
    QPushButton* change_;
};
