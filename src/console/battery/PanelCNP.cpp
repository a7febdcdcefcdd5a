/*
 * Takes a subject's personal numeric code, checks it, and then shows the personal-data form:
 * filled from the PilotSoferi archive when the code has rows there, empty otherwise. Any edit of
 * the code box hides the form again, so the order is code edited, code validated, archive read,
 * then personal data validated. For a known subject the dates of the previous examinations are
 * listed, and double-clicking one reads the test table to list the tests done that day. Validated
 * values go into the shared ExamenCurent before validated() is emitted.
 */
#include "PanelCNP.h"

#include "BatteryStyle.h"
#include "domain/Cnp.h"
#include "domain/DateValue.h"
#include "domain/TestFlag.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "tables/Table.h"
#include "ui/ColorButton.h"
#include "ui/EventAction.h"
#include "ui/Messages.h"
#include "ui/UpperCaseEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The examinations table always has at least this many rows; the rows past the subject's dates
// stay empty.
constexpr int GridRows = 50;

} // namespace

// A level's index here is its radio button's id in studies_. selectStudies matches stored values
// against these texts, so reordering the list changes which button a stored value checks.
const QStringList& PanelCNP::studyLevels() {
    static const QStringList levels{"8 clase", "10 clase", "sc. profesionala", "liceale", "superioare", "altele"};
    return levels;
}

PanelCNP::PanelCNP(ExamenCurent& exam, QWidget* parent) : QFrame(parent), exam_(exam) {
    setObjectName(QStringLiteral("PanelCNP"));
    BatteryStyle::panel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BatteryStyle::title(QStringLiteral("DATE  SUBIECT "), this));
    auto* codeRow = new QHBoxLayout;
    editCnp_ = new QLineEdit(this);
    editCnp_->setObjectName(QStringLiteral("EditCNP"));
    editCnp_->setMinimumWidth(220);
    layout->addWidget(BatteryStyle::label(QStringLiteral("Introduceti codul numeric personal"), editCnp_, this));
    validateCnp_ = BatteryStyle::button(QStringLiteral("Valideaza CNP"), QStringLiteral("ButonValideazaCNP"), this);
    auto* abandon = BatteryStyle::button(QStringLiteral("ABANDONEAZA"), QStringLiteral("ButonAbandonCNP"), this);
    codeRow->addWidget(editCnp_);
    codeRow->addWidget(validateCnp_);
    codeRow->addStretch();
    codeRow->addWidget(abandon);
    layout->addLayout(codeRow);

    personalData_ = new QFrame(this);
    personalData_->setObjectName(QStringLiteral("PanelDatePersonale"));
    auto* grid = new QGridLayout(personalData_);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1); // the boxes take the width the examinations do not need
    // Boxes passed true go through UpperCaseEdit; the register number and locality boxes are left
    // as typed.
    const auto edit = [this](const char* name, bool upper) {
        auto* e = new QLineEdit(personalData_);
        e->setObjectName(QString::fromLatin1(name));
        if (upper)
            UpperCaseEdit::apply(e);
        return e;
    };
    editName_ = edit("EditNumePrenumeSubiect", true);
    editBeneficiary_ = edit("EditBeneficiar", true);
    editRegister_ = edit("EditNrRegistru", false);
    editFunction_ = edit("EditFunctia", true);
    editLocality_ = edit("EditLocalit", false);
    editLocality_->hide(); // kept for the archive row, not asked for
    BatteryStyle::name(editLocality_, QStringLiteral("Localitate"));
    editDomicile_ = new QComboBox(personalData_);
    editDomicile_->setObjectName(QStringLiteral("EditDomiciliu"));
    editDomicile_->setEditable(true);
    editDomicile_->addItems({QStringLiteral("Urban"), QStringLiteral("Rural")});
    editDomicile_->lineEdit()->setAccessibleName(QStringLiteral("DOMICILIUL"));

    auto* studiesBox = new QGroupBox(QStringLiteral("Nivel studii"), personalData_);
    studiesBox->setObjectName(QStringLiteral("GrupStudii"));
    studiesBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Six short choices: two columns of three, read down the columns.
    auto* studiesLayout = new QGridLayout(studiesBox);
    studies_ = new QButtonGroup(studiesBox);
    // Buttons per column, rounded up: (6 + 1) / 2 = 3. Button 4 therefore lands at row 4 % 3 = 1,
    // column 4 / 3 = 1.
    const int perColumn = int((studyLevels().size() + 1) / 2);
    for (int i = 0; i < studyLevels().size(); ++i) {
        auto* r = new QRadioButton(studyLevels()[i], studiesBox);
        r->setObjectName(QStringLiteral("Studii%1").arg(i));
        studies_->addButton(r, i);
        studiesLayout->addWidget(r, i % perColumn, i / perColumn);
    }

    // The dictionaries of societies and functions stay closed on this panel: their buttons exist, hidden.
    const auto dictionaryButton = [this](const char* name, const char* hint, int mode, QLineEdit* box) {
        auto* b = BatteryStyle::button(QStringLiteral("..."), QString::fromLatin1(name), personalData_);
        b->setToolTip(QString::fromLatin1(hint));
        b->setFixedWidth(40);
        b->hide();
        // Does nothing until setSelectionsDialog has supplied a dialog. A dialog that returns no
        // name leaves the box as it was.
        connect(b, &QPushButton::clicked, this, [this, mode, box] {
            if (!openSelections_)
                return;
            if (const std::optional<QString> name = openSelections_(mode))
                box->setText(*name);
        });
        return b;
    };
    // Goes in column 2 of rows 1 and 3, beside the beneficiary and function boxes that the loop
    // below places.
    grid->addWidget(dictionaryButton("ButonSocietati", "Deschide nomenclatorul de societati", 1, editBeneficiary_), 1,
                    2);
    grid->addWidget(dictionaryButton("ButonFunctii", "Deschide nomenclatorul de functii", 3, editFunction_), 3, 2);

    // Rows 0 to 4 get a label and its box, leaving row at 5. Below them come the studies box (row
    // 5), the validate button (row 6) and the hidden locality box (row 7).
    int row = 0;
    for (auto [label, widget] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"NUME PRENUME", editName_},
                                                                 {"BENEFICIAR", editBeneficiary_},
                                                                 {"NR. REGISTRU", editRegister_},
                                                                 {"FUNCTIA", editFunction_},
                                                                 {"DOMICILIUL  ", editDomicile_}}) {
        grid->addWidget(BatteryStyle::label(QString::fromLatin1(label), widget, personalData_), row, 0);
        grid->addWidget(widget, row++, 1);
    }
    grid->addWidget(studiesBox, row, 0, 1, 2);
    grid->addWidget(editLocality_, row + 2, 1);
    grid->setRowStretch(row + 2, 1); // spare height goes below the form, not into its rows

    examinations_ = new QTableWidget(GridRows, 1, personalData_);
    examinations_->setObjectName(QStringLiteral("Examinari"));
    examinations_->horizontalHeader()->hide();
    examinations_->verticalHeader()->hide();
    examinations_->horizontalHeader()->setStretchLastSection(true);
    examinations_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    examinations_->setSelectionBehavior(QAbstractItemView::SelectRows);
    examinations_->setToolTip(QStringLiteral("Dublu click pe o data arata testele examinarii"));
    examinations_->setFixedWidth(160);
    BatteryStyle::name(examinations_, QStringLiteral("Examinari anterioare"));
    // Spans rows 0 to row + 2, the full height of the form, in column 3 to the right of the
    // dictionary buttons.
    grid->addWidget(examinations_, 0, 3, row + 3, 1);

    memoTests_ = new QPlainTextEdit(personalData_);
    memoTests_->setObjectName(QStringLiteral("MemoTeste"));
    memoTests_->setReadOnly(true);
    memoTests_->setFixedWidth(220);
    QSizePolicy keep = memoTests_->sizePolicy();
    keep.setRetainSizeWhenHidden(true); // the form does not jump when the tests box comes and goes
    memoTests_->setSizePolicy(keep);
    // A mouse press on the tests box hides it.
    EventAction::hideOnPress(memoTests_->viewport(), memoTests_);
    BatteryStyle::name(memoTests_, QStringLiteral("Testele examinarii"));
    grid->addWidget(memoTests_, 0, 4, row + 3, 1);

    validatePersonal_ = BatteryStyle::button(QStringLiteral("Valideaza date personale"),
                                             QStringLiteral("ValideazaDatePersonale"), personalData_);
    grid->addWidget(validatePersonal_, row + 1, 0, 1, 2, Qt::AlignLeft);
    layout->addWidget(personalData_, 100);
    layout->addStretch(1); // keeps the code box at the top while the personal data are hidden

    connect(editCnp_, &QLineEdit::textChanged, this, &PanelCNP::codeEdited);
    connect(validateCnp_, &QPushButton::clicked, this, &PanelCNP::validateCode);
    connect(abandon, &QPushButton::clicked, this, &PanelCNP::abandoned);
    // The clicked row number indexes examDates_, which is filled in the table's row order.
    connect(examinations_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { showTestsOf(r); });
    connect(validatePersonal_, &QPushButton::clicked, this, &PanelCNP::validatePersonalData);
    // Puts the panel in its first state: empty code, form hidden, both validate buttons disabled.
    start(QString());
}

void PanelCNP::start(const QString& code) {
    editCnp_->setText(code);
    // Called directly because setText emits textChanged only when the text actually changes.
    // Restarting with the code already in the box must still hide the form and re-evaluate the
    // button.
    codeEdited(code);
}

void PanelCNP::clearCode() {
    start(QString());
}

void PanelCNP::codeEdited(const QString& text) {
    // Any change of the code hides the form and blocks personal validation, so data looked up for
    // one code are never validated under another. The code button is usable only at exactly 13
    // characters.
    personalData_->hide();
    validatePersonal_->setEnabled(false);
    validateCnp_->setEnabled(text.size() == 13);
}

void PanelCNP::validateCode() {
    const QString code = editCnp_->text();
    // Repeats the button's length rule, so a call with a shorter or longer code does nothing.
    if (code.size() != 13)
        return;
    switch (Cnp::check(code)) {
    case Cnp::Check::NotANumber:
        personalData_->hide();
        messages().information(QStringLiteral("Codul numeric personal este un numar de 13 cifre!"));
        return;
    case Cnp::Check::HasBlanks:
        personalData_->hide();
        validatePersonal_->setEnabled(false);
        messages().information(QStringLiteral("Nu tastati blancuri"));
        return;
    case Cnp::Check::BadDate:
        personalData_->hide();
        messages().information(QStringLiteral("Codul numeric personal nu este corect"));
        return;
    case Cnp::Check::Valid:
        break;
    }
    // The birth date is taken from the code itself, for a known and a new subject alike.
    validatePersonal_->setEnabled(false);
    exam_.DataNasterii = Cnp::birthDate(code);
    fillKnownSubject();
}

void PanelCNP::fillKnownSubject() {
    const QString code = editCnp_->text();
    const QString dir = QDir::currentPath();
    bool known = false;
    try {
        // The subject's last row in table order holds the latest personal data.
        Query last(dir, QStringLiteral("SELECT * FROM PilotSoferi WHERE CNP = :c ORDER BY rowid DESC LIMIT 1"));
        last.setParam(0, code);
        last.open();
        // An empty result means a new subject, whose form is shown cleared below.
        known = !last.isEmpty();
        if (known) {
            editName_->setText(last.asString("NumePrenume"));
            editBeneficiary_->setText(last.asString("Beneficiar"));
            // These fields are read by position rather than by name: 0 for the register number,
            // and 18 to 20 for the society, reason and function numbers stored in the exam.
            editRegister_->setText(last.asString(0));
            editLocality_->setText(last.asString("LocalitNastere"));
            editDomicile_->setCurrentText(last.asString("DomiciliuActual"));
            editFunction_->setText(last.asString("Functia"));
            // The code is stored here only for a known subject; validatePersonalData stores it for
            // every subject.
            exam_.CNP = code;
            exam_.NrCrtSocietate = int(last.asInteger(18));
            exam_.NrCrtMotiv = int(last.asInteger(19));
            exam_.NrCrtFunctie = int(last.asInteger(20));
            selectStudies(last.asString("NivelStudii"));
        }
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral(" Nu se poate deschide arhiva de date , deci nu veti putea memora noua "
                                        "inregistrare"));
        return;
    }
    validatePersonal_->setEnabled(true);
    memoTests_->hide();
    // A new subject's form loses the examinations column and the tests box's reserved width.
    showHistory(known);
    personalData_->show();
    if (!known) {
        clearPersonalData();
        return;
    }

    // The old dates and cells are dropped first, so a failed read below shows an empty list rather
    // than the previous subject's dates.
    examDates_.clear();
    examinations_->clearContents();
    try {
        // The code's examinations in the archive's order, found through its index (a code is digits: equality
        // finds what a pattern without wildcards finds).
        Query q(dir, QStringLiteral("SELECT * FROM  PILOTSOFERI WHERE CNP =:CNP ORDER BY rowid"));
        q.setParam(0, code);
        q.open();
        for (q.first(); !q.eof(); q.next())
            examDates_.push_back(q.asDate(10));
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral("Nu se poate deschide tabelul cu examinarile, deci nu le veti putea vedea"));
    }
    // Every examination is listed, however many there are.
    examinations_->setRowCount(std::max(GridRows, int(examDates_.size())));
    // Dates fill the rows from 0 in archive order. With 3 dates the table keeps 50 rows and fills
    // the first 3; with 60 dates it grows to 60 rows.
    for (size_t i = 0; i < examDates_.size(); ++i)
        examinations_->setItem(int(i), 0, new QTableWidgetItem(DateValue::text(examDates_[i])));
}

void PanelCNP::showHistory(bool shown) {
    // The tests box keeps its room only beside the examinations; a new subject's form takes the whole width.
    QSizePolicy policy = memoTests_->sizePolicy();
    policy.setRetainSizeWhenHidden(shown);
    memoTests_->setSizePolicy(policy);
    examinations_->setVisible(shown);
}

// The hidden locality box is cleared too, so a new subject does not carry the previous subject's
// locality into the ExamenCurent.
void PanelCNP::clearPersonalData() {
    for (QLineEdit* e : {editName_, editBeneficiary_, editRegister_, editLocality_, editFunction_})
        e->clear();
    editDomicile_->setCurrentText(QString());
    selectStudies(QString());
}

void PanelCNP::selectStudies(const QString& level) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while every button is cleared.
    studies_->setExclusive(false);
    for (QAbstractButton* b : studies_->buttons())
        b->setChecked(false);
    studies_->setExclusive(true);
    if (level.isEmpty())
        return;
    // A level that is none of the six (hand-edited data) selects the first.
    const int index = int(studyLevels().indexOf(level));
    studies_->button(index >= 0 ? index : 0)->setChecked(true);
}

QString PanelCNP::selectedStudies() const {
    const int id = studies_->checkedId();
    // checkedId is -1 when no button is checked. That gives an empty string, which
    // validatePersonalData refuses.
    return id >= 0 ? studyLevels()[id] : QString();
}

void PanelCNP::showTestsOf(int row) {
    // Each double-click first hides the previous tests. Rows past the known dates, which are the
    // table's empty filler rows, show nothing.
    memoTests_->hide();
    if (row < 0 || row >= int(examDates_.size()))
        return;
    QStringList lines;
    try {
        Table t(QDir::currentPath(), Layouts::testEfSoferi().fileName);
        t.open();
        // The test row is found by the typed code and the chosen examination's date; without a
        // match the box stays hidden.
        if (!t.locate(Layouts::ArchiveKey, {editCnp_->text(), examDates_[size_t(row)]}))
            return;
        const QStringList names = Layouts::testEfDisplayNames();
        // Positions 2 to 28 take their names from the layout's display names (position 2 is index
        // 0). Positions 29 to 43 take them from the manual test names (position 30 is index 1). A
        // field marked done whose name is empty is left out.
        for (int pos = 2; pos <= 43 && pos < t.fieldCount(); ++pos) {
            if (!TestFlag::isDone(t.asString(pos)))
                continue;
            const QString name = pos <= 28 ? names.value(pos - 2) : manualNames_.value(pos - 29);
            if (!name.isEmpty())
                lines << name;
        }
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral("Nu se poate deschide tabelul cu examinarile, deci nu le veti putea vedea"));
        return;
    }
    // When no test is marked done, no box is shown rather than an empty one.
    if (lines.isEmpty())
        return;
    memoTests_->setPlainText(lines.join(QLatin1Char('\n')));
    memoTests_->show();
}

void PanelCNP::validatePersonalData() {
    // Every required box must be non-empty and a studies level must be checked; locality is not
    // required.
    if (editRegister_->text().isEmpty() || editName_->text().isEmpty() || editBeneficiary_->text().isEmpty() ||
        editFunction_->text().isEmpty() || editDomicile_->currentText().isEmpty() || selectedStudies().isEmpty()) {
        messages().information(QStringLiteral("Completati datele obligatorii"));
        return;
    }
    bool ok = false;
    // Spaces around the number are allowed: " 12 " gives 12. "12a" fails, and so does a box of
    // only spaces, which passes the emptiness check above.
    const qint64 registerNo = editRegister_->text().trimmed().toLongLong(&ok);
    if (!ok) {
        messages().information(QStringLiteral("Nr registru este un numar intreg!"));
        return;
    }
    // All fields are written before validated() is emitted, so its receivers read the finished
    // ExamenCurent.
    exam_.NumePrenume = editName_->text();
    exam_.NrRegistru = registerNo;
    exam_.CNP = editCnp_->text();
    exam_.Beneficiar = editBeneficiary_->text();
    exam_.LocalitNastere = editLocality_->text();
    exam_.Domiciliu = editDomicile_->currentText();
    exam_.Functie = editFunction_->text();
    exam_.Studii = selectedStudies();
    hide();
    emit validated();
}
