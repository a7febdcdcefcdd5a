/*
 * Sets a report period from two dates obtained through an injected picker. The read-only boxes
 * only display them. from_ and to_ hold the values that validate checks and that reportRequested
 * carries. "Raporteaza" is enabled only by a validate that finds both dates set and in order. open
 * and every new pick disable it again. "Abandoneaza" hides the panel and emits abandoned.
 */
#include "PanelRaportareDate.h"

#include "ArchiveStyle.h"

#include "ui/ColorButton.h"
#include "ui/Messages.h"
#include "ui/PanelCloser.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

PanelRaportareDate::PanelRaportareDate(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelRaportareDate"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    auto* caption = new QLabel(QStringLiteral("Stabiliti perioada de raportare"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    caption->setAlignment(Qt::AlignCenter);
    grid->addWidget(caption, 0, 0, 1, 3);

    // Builds one grid row at `at`: a label, a read-only box and a "..." button, and returns the
    // box and button. The box is read-only, so dates come only from the picker.
    auto row = [this, grid](int at, const QString& labelText, const QString& editName, const QString& buttonName) {
        auto* label = new QLabel(labelText, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(editName);
        edit->setAccessibleName(labelText);
        edit->setReadOnly(true);
        label->setBuddy(edit);
        auto* calendar = new QPushButton(this);
        calendar->setObjectName(buttonName);
        calendar->setText(QStringLiteral("..."));
        calendar->setFixedWidth(32);
        calendar->setToolTip(QStringLiteral("Deschideti calendarul"));
        calendar->setAccessibleName(QStringLiteral("Deschideti calendarul"));
        grid->addWidget(label, at, 0);
        grid->addWidget(edit, at, 1);
        grid->addWidget(calendar, at, 2);
        return std::pair{edit, calendar};
    };
    auto [fromEdit, fromButton] =
        row(1, QStringLiteral("de la"), QStringLiteral("FromEdit"), QStringLiteral("PopupCalBtnFrom"));
    auto [toEdit, toButton] =
        row(2, QStringLiteral("pana la"), QStringLiteral("ToEdit"), QStringLiteral("PopupCalToBtn"));
    fromEdit_ = fromEdit;
    toEdit_ = toEdit;

    auto* validate =
        ArchiveStyle::button(QStringLiteral("Valideaza perioada"), QStringLiteral("ButonValidareDataRaportare"), this);
    report_ = ArchiveStyle::button(QStringLiteral("Raporteaza"), QStringLiteral("ButonRaporteaza"), this);
    auto* abandon = ArchiveStyle::button(QStringLiteral("Abandoneaza"), QStringLiteral("ButonAbandonRaportare"), this);
    grid->addWidget(validate, 3, 0, 1, 3);
    grid->addWidget(report_, 4, 0, 1, 3);
    grid->addWidget(abandon, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // pick takes the member by reference, so the chosen day lands in from_ or to_ respectively.
    connect(fromButton, &QPushButton::clicked, this, [this] { pick(from_, fromEdit_); });
    connect(toButton, &QPushButton::clicked, this, [this] { pick(to_, toEdit_); });
    connect(validate, &QPushButton::clicked, this, &PanelRaportareDate::validate);
    connect(report_, &QPushButton::clicked, this, [this] { emit reportRequested(from_, to_); });
    // Hides before emitting, so a receiver already sees the panel hidden.
    connect(abandon, &QPushButton::clicked, this, [this] {
        hide();
        emit abandoned();
    });
    // The panel's close control acts as the abandon button.
    PanelCloser::withButton(this, abandon);
    resize(340, 230);
}

// Resets both dates to invalid, so validate warns until both are picked again.
void PanelRaportareDate::open() {
    from_ = to_ = QDate();
    fromEdit_->clear();
    toEdit_->clear();
    report_->setEnabled(false);
    show();
    raise();
}

// With no picker set, or when the picker returns nothing, the date and its box stay as they were.
void PanelRaportareDate::pick(QDate& date, QLineEdit* box) {
    if (!picker_)
        return;
    const std::optional<QDate> chosen = picker_();
    if (!chosen)
        return;
    date = *chosen;
    // The box shows the locale's short form, while `date` keeps the exact value.
    box->setText(QLocale().toString(date, QLocale::ShortFormat));
    // A period changed after it was checked is checked again before it is reported.
    report_->setEnabled(false);
}

// Equal dates pass, since to_ < from_ is false, so a one-day period such as 10 March to 10 March
// is accepted.
void PanelRaportareDate::validate() {
    if (!from_.isValid() || !to_.isValid()) {
        messages().warning(NotSetText);
        report_->setEnabled(false);
    } else if (to_ < from_) {
        messages().warning(ReversedText);
        report_->setEnabled(false);
    } else {
        report_->setEnabled(true);
    }
}
