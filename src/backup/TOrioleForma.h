#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// Oriole's window: where the backups go (chosen once, kept in the data directory's settings), the last one taken,
// SALVEAZA, and the backups found there with RESTAURARE into a chosen directory. The work runs on the window's
// thread with the progress bar kept moving; the buttons wait meanwhile.
class TOrioleForma : public QWidget {
    Q_OBJECT

public:
    explicit TOrioleForma(const QString& dataDir, QWidget* parent = nullptr);
    ~TOrioleForma() override;

    void salveaza();
    void restaureaza();
    // Reads the backup folder again: the last backup and the list.
    void refresh();

private:
    void saveSettings();
    void setBusy(bool busy);
    void report(int done, int total, const QString& file);
    QString chosenFolder() const;

    QString dataDir_;
    QLineEdit* folder_;
    QSpinBox* kept_;
    QLabel* last_;
    QPushButton* salveaza_;
    QProgressBar* progress_;
    QLabel* status_;
    QListWidget* backups_;
    QLineEdit* target_;
    QPushButton* restaureaza_;
    QPlainTextEdit* result_;
    QPushButton* chooseFolder_;
    QPushButton* chooseTarget_;
};
