#pragma once

#include "ExamenCurent.h"

#include <QDate>
#include <QFrame>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QComboBox;
class QButtonGroup;
class QTableWidget;
class QPlainTextEdit;

// The subject's personal numeric code, then the personal data: filled from the archive for a known subject, with
// the dates of the previous examinations and the tests of each.
class PanelCNP : public QFrame {
    Q_OBJECT

public:
    PanelCNP(ExamenCurent& exam, QWidget* parent = nullptr);

    // The names of the manually entered apparatus tests, for the tests of a previous examination.
    void setManualTestNames(const QStringList& names) { manualNames_ = names; }
    // Shown for a subject: the code from the list (validation enabled when it has 13 characters) or empty.
    void start(const QString& code);
    void clearCode();
    static const QStringList& studyLevels();
    // The selections dialog for a mode (1 societies, 3 functions): the picked name, or nothing.
    void setSelectionsDialog(std::function<std::optional<QString>(int mode)> open) {
        openSelections_ = std::move(open);
    }

signals:
    void validated();
    void abandoned();

private:
    void codeEdited(const QString& text);
    void validateCode();
    void fillKnownSubject();
    void clearPersonalData();
    void showTestsOf(int row);
    void showHistory(bool shown);
    void validatePersonalData();
    void selectStudies(const QString& level);
    QString selectedStudies() const;

    ExamenCurent& exam_;
    QStringList manualNames_;
    std::function<std::optional<QString>(int)> openSelections_;
    std::vector<QDate> examDates_;
    QLineEdit* editCnp_;
    QPushButton* validateCnp_;
    QFrame* personalData_;
    QLineEdit* editName_;
    QLineEdit* editBeneficiary_;
    QLineEdit* editRegister_;
    QLineEdit* editFunction_;
    QComboBox* editDomicile_;
    QButtonGroup* studies_;
    QLineEdit* editLocality_;
    QTableWidget* examinations_;
    QPlainTextEdit* memoTests_;
    QPushButton* validatePersonal_;
};
