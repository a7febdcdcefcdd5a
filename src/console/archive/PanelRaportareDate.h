#pragma once

#include <QDate>
#include <QFrame>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

// Where the psychologist sets the period of the activity report: two dates chosen in the calendar, checked, then
// reported. The period is kept as dates; the boxes only show them.
class PanelRaportareDate : public QFrame {
    Q_OBJECT

public:
    // Asks the calendar for a day; nothing when the user abandoned it.
    using DatePicker = std::function<std::optional<QDate>()>;

    explicit PanelRaportareDate(QWidget* parent = nullptr);

    void setDatePicker(DatePicker picker) { picker_ = std::move(picker); }
    // Shows the panel in front with no period set and "Raporteaza" disabled.
    void open();

    QDate from() const { return from_; }
    QDate to() const { return to_; }

    static inline const QString NotSetText = QStringLiteral("Setati data de inceput si de sfarsit a raportarii ");
    static inline const QString ReversedText =
        QStringLiteral("Data de inceput nu poate fi mai mare ca data de sfarsit ");

signals:
    // "Raporteaza" with a checked period.
    void reportRequested(const QDate& from, const QDate& to);
    void abandoned();

private:
    void pick(QDate& date, QLineEdit* box);
    void validate();

    DatePicker picker_;
    QDate from_;
    QDate to_;
    QLineEdit* fromEdit_;
    QLineEdit* toEdit_;
    QPushButton* report_;
};
