#pragma once

#include "core/EntrySubject.h"
#include "core/PaperResultStore.h"
#include "core/PaperTest.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// Heron's main window: the selection of the paper-pencil tests a subject solved, the entry of their counts and the
// result of each validation.
class TCHForma : public QMainWindow {
    Q_OBJECT

public:
    explicit TCHForma(QString dataDir, QWidget* parent = nullptr);
    ~TCHForma() override;

    // Reads the subject of SerieTesteCH.db. False, after saying so, when there is none: the program then ends.
    bool start();
    // The window "INTRODUCERE TESTE PE APARATE" shows.
    void setManualEntryWindow(QWidget* window) { manualEntry_ = window; }

    static inline const QString NoSubjectText =
        QStringLiteral("Nu se poate deschide tabelul cu datele personale ale subiectului, deci nu are sens sa "
                       "introduceti rezultatele testelor creion hartie");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        std::array<QLineEdit*, CountBoxCount> boxes{};
        QPushButton* validate = nullptr;
        int test = 0; // 0: row unused
    };

    void buildSelectionPanel();
    void buildEntryPanel();
    void buildResultGrid();
    void showSelection();
    void continueSelection();
    void showEntry();
    void guardTyping(QLineEdit* box);
    void checkTotal(const QString& text);
    void validateRow(int row);
    void showResult(const PaperTest& test, const PaperCoefficients& k);
    void startPersonality();

    QString dataDir_;
    std::optional<EntrySubject> subject_;
    std::unique_ptr<PaperResultStore> store_;
    QWidget* manualEntry_ = nullptr;

    QAction* selectie_ = nullptr;
    QAction* introducere_ = nullptr;
    QAction* aparate_ = nullptr;
    QAction* terminare_ = nullptr;
    QFrame* panouSelectie_ = nullptr;
    QListWidget* listaTeste_ = nullptr;
    QFrame* panouIntroducere_ = nullptr;
    std::array<Row, PaperTest::Count> rows_{};
    QPushButton* personalitate_ = nullptr;
    QTableWidget* grila_ = nullptr;
    std::array<bool, PaperTest::Count> selected_{};
};
