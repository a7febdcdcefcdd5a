/*
 * Builds the dialog that edits the Aviz table through one DictionaryPanel, with a DA/NU radio
 * group bound to the CuTipActivitate field. The panel's rowShown signal refreshes the radios
 * through showMark, and a radio click writes the mark through markChosen. The panel's post rule,
 * postAllowed, refuses a post that has no DA/NU mark, and outside inEditare it also refuses one
 * when the last row's NrCrt has reached 9.
 */
#include "TAvizForma.h"

#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/ColorButton.h"
#include "ui/UpperCaseEdit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

const QString TAvizForma::TooManyText =
    QStringLiteral("Tipul de aviz nou ar avea numarul de ordine mai mare ca 9 si nu ar putea fi codificat in aviz!");
const QString TAvizForma::ChooseText =
    QStringLiteral("Neaparat setati DA sau NU daca doriti / nu doriti ca sa precizati tipul de activitate!");

namespace {

const QString MarkField = QStringLiteral("CuTipActivitate");

DictionaryDefinition definition() {
    DictionaryDefinition d;
    d.table = QStringLiteral("Aviz");
    d.nameField = QStringLiteral("Aviz");
    d.column = QStringLiteral("Aviz");
    d.listSql = QStringLiteral("SELECT * FROM Aviz\n  ORDER BY Aviz");
    d.searchSql = QStringLiteral("SELECT * FROM Aviz\n WHERE Aviz LIKE :fragm\n  ORDER BY Aviz");
    // Modify and delete find the row by :OLD_NrCrt, which is separate from the new :NrCrt, so an
    // update can change NrCrt itself.
    d.insertSql = QStringLiteral(
        "insert into Aviz\n  (NrCrt, Aviz, CuTipActivitate)\nvalues\n  (:NrCrt, :Aviz, :CuTipActivitate)");
    d.modifySql = QStringLiteral("update Aviz\nset\n  NrCrt = :NrCrt,\n  Aviz = :Aviz,\n  CuTipActivitate = "
                                 ":CuTipActivitate\nwhere\n  NrCrt = :OLD_NrCrt");
    d.deleteSql = QStringLiteral("delete from Aviz\nwhere\n  NrCrt = :OLD_NrCrt");
    return d;
}

} // namespace

TAvizForma::TAvizForma(QWidget* parent) : DictionaryDialog(parent) {
    setObjectName(QStringLiteral("AvizForma"));
    setWindowTitle(QStringLiteral("Completati / modificati avizul psihologic"));
    auto* done = addCloseButton(QStringLiteral("AM TERMINAT"), QStringLiteral("finishButton"));
    panel_ = addPanel(definition());
    panel_->setRefusalKind(Messages::Kind::Warning);
    panel_->setFullListOnRightClick(false);
    // The panel calls this before each post; false stops the post.
    panel_->setPostRule([this] { return postAllowed(); });
    UpperCaseEdit::apply(panel_->nameEdit());
    UpperCaseEdit::apply(searchEdit());

    group_ = new QGroupBox(QStringLiteral("Cu tip activitate"), panel_);
    group_->setObjectName(QStringLiteral("radioGroup"));
    auto* row = new QHBoxLayout(group_);
    buttons_ = new QButtonGroup(this);
    for (const char* mark : {"DA", "NU"}) {
        auto* b = new QRadioButton(QString::fromLatin1(mark), group_);
        b->setObjectName(QStringLiteral("radio") + QString::fromLatin1(mark));
        buttons_->addButton(b);
        row->addWidget(b, 1);
        // Capturing b makes the clicked button's own text, "DA" or "NU", the mark that is written.
        connect(b, &QRadioButton::clicked, this, [this, b] { markChosen(b->text()); });
    }
    panel_->editorArea()->addWidget(group_);
    connect(panel_, &DictionaryPanel::rowShown, this, &TAvizForma::showMark);
    connect(done, &QPushButton::clicked, this, &TAvizForma::accept);
    resize(640, 540);
}

// The radio group is bound to CuTipActivitate: it shows the current row's mark, neither for any other value.
void TAvizForma::showMark() {
    const QString mark = panel_->dataSet().text(MarkField).trimmed();
    // An exclusive group keeps one button checked, so exclusivity is lifted while setting the
    // buttons; that way a mark other than DA or NU leaves both unchecked.
    buttons_->setExclusive(false);
    for (QAbstractButton* b : buttons_->buttons())
        b->setChecked(b->text() == mark);
    buttons_->setExclusive(true);
}

// Choosing a mark begins writing the current row, as typing into the edit box does.
void TAvizForma::markChosen(const QString& mark) {
    // When the row cannot start writing, the radios go back to the stored mark, so the click does
    // not show a value that was never written.
    if (!panel_->beginWrite()) {
        showMark();
        return;
    }
    panel_->dataSet().setValue(MarkField, mark);
    // The radios are redrawn from the field, not from the click, so they show what the data set
    // now holds.
    showMark();
}

bool TAvizForma::postAllowed() {
    const QString mark = panel_->dataSet().text(MarkField).trimmed();
    if (mark != QStringLiteral("DA") && mark != QStringLiteral("NU")) {
        messages().warning(ChooseText);
        return false;
    }
    // A notice code keeps one digit per activity: a new type gets the last number plus 1, which must stay a digit.
    if (!panel_->inEditare()) {
        try {
            Table t(panel_->dataSet().directory(), Layouts::aviz().fileName);
            t.open();
            // Field 0 of the row that last() reaches is tested: 8 lets the post through, 9 refuses
            // it, and an empty table always passes.
            t.last();
            if (!t.isEmpty() && t.asInteger(0) >= 9) {
                messages().warning(TooManyText);
                return false;
            }
        } catch (const DatabaseError&) {
            return true; // the post itself reports the table
        }
    }
    return true;
}
