/*
 * Builds and runs the window that lists the manual-test positions and edits the value columns of
 * one test. Which of two modes it is in depends on shownTest_. While shownTest_ is empty, columns
 * are added to and removed from the in-memory draft_, and CREEAZA TESTUL hands draft_ to the
 * catalogue. Once a named position is chosen, shownTest_ holds that name and column changes go
 * straight to the test's table through catalog_. names_ caches the position names;
 * refreshPositions fills it, and the selection handler and startNewTest read it, so it must be
 * filled before either of them runs.
 */
#include "TPetrelForma.h"
#include "ui/MaintenanceLook.h"

#include "core/ManualTestRules.h"
#include "tables/DatabaseError.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Items get only the selectable and enabled flags, never ItemIsEditable, so no grid text can be
// typed over.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Shown in the name column for a position whose stored name is empty.
const QString FreeText = QStringLiteral("(libera)");

} // namespace

TPetrelForma::TPetrelForma(const QString& dataDir, QWidget* parent) : QWidget(parent), catalog_(dataDir) {
    setObjectName(QStringLiteral("TPetrelForma"));
    setWindowTitle(QStringLiteral("Petrel - generarea testelor pe aparate"));
    resize(1000, 620);

    auto* title = MaintenanceLook::title(QStringLiteral("TESTELE PE APARATE CU REZULTATE INTRODUSE MANUAL"), 5);
    auto* dataLabel = MaintenanceLook::dataDirLabel(dataDir);

    // The positions.
    auto* left = new QGroupBox(QStringLiteral("Pozitiile testelor (in programul de introducere manuala)"));
    // One fixed row per catalogue position. refreshPositions writes row p for position p (0-based)
    // and shows it as p + 1.
    positions_ = new QTableWidget(ManualTestCatalog::Positions, 2);
    positions_->setObjectName(QStringLiteral("GrilaPozitii"));
    positions_->setAccessibleName(QStringLiteral("Pozitiile testelor"));
    positions_->setHorizontalHeaderLabels({QStringLiteral("Pozitia"), QStringLiteral("Testul")});
    positions_->verticalHeader()->hide();
    positions_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    positions_->horizontalHeader()->setStretchLastSection(true);
    positions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    positions_->setSelectionMode(QAbstractItemView::SingleSelection);
    positions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    positions_->setMinimumWidth(320);
    // All fifteen positions in sight at once.
    const int rowHeight = fontMetrics().height() + 8;
    positions_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Tall enough for every row with no scrolling. For example, a font height of 16 gives
    // rowHeight 24, so 15 rows need 360 pixels, plus the header's height, both frame edges and 2
    // more pixels.
    positions_->setMinimumHeight(ManualTestCatalog::Positions * rowHeight +
                                 positions_->horizontalHeader()->sizeHint().height() + 2 * positions_->frameWidth() +
                                 2);
    positions_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    testNou_ = MaintenanceLook::button(QStringLiteral("TEST NOU"), QStringLiteral("ButonTestNou"), 40, 2);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(positions_, 1);
    leftLayout->addWidget(testNou_);

    // The chosen test and its columns.
    auto* right = new QGroupBox(QStringLiteral("Testul"));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("EditDenumireTest"));
    name_->setAccessibleName(QStringLiteral("Denumirea testului"));
    // Capped at ManualTestRules::MaxNameLength.
    name_->setMaxLength(ManualTestRules::MaxNameLength);
    testState_ = new QLabel;
    testState_->setObjectName(QStringLiteral("EtichetaTest"));
    testState_->setWordWrap(true);
    QFont sf = testState_->font();
    sf.setBold(true);
    testState_->setFont(sf);
    auto* testForm = new QFormLayout;
    testForm->addRow(QStringLiteral("Denumirea testului:"), name_);
    testForm->addRow(QString(), testState_);

    auto* subject = new QLabel(QStringLiteral("Primele cinci coloane ale tabelului identifica subiectul: %1. "
                                              "Urmeaza coloanele de valori ale testului:")
                                   .arg(ManualTestRules::subjectColumns().join(QStringLiteral(", "))));
    subject->setWordWrap(true);

    columnName_ = new QLineEdit;
    columnName_->setObjectName(QStringLiteral("EditDenumireColoana"));
    columnName_->setAccessibleName(QStringLiteral("Denumirea coloanei"));
    columnName_->setMaxLength(ManualTestRules::MaxColumnNameLength);
    columnType_ = new QComboBox;
    columnType_->setObjectName(QStringLiteral("ComboTipColoana"));
    columnType_->setAccessibleName(QStringLiteral("Tipul coloanei"));
    // Each item carries its FieldType as int data. typeChosen and adaugaColoana cast currentData
    // back, so the stored data, not the item's index, decides the type.
    for (FieldType t : {FieldType::Float, FieldType::Integer, FieldType::Text, FieldType::Date})
        columnType_->addItem(ManualTestRules::typeName(t), int(t));
    columnWidth_ = new QSpinBox;
    columnWidth_->setObjectName(QStringLiteral("SpinLatimeColoana"));
    columnWidth_->setAccessibleName(QStringLiteral("Latimea coloanei text"));
    // The width applies only to Text columns; adaugaColoana stores 0 for every other type.
    columnWidth_->setRange(1, ManualTestRules::MaxTextWidth);
    columnWidth_->setValue(20);
    columnWidth_->setSuffix(QStringLiteral(" caractere"));
    adaugaColoana_ =
        MaintenanceLook::button(QStringLiteral("ADAUGA COLOANA"), QStringLiteral("ButonAdaugaColoana"), 40, 2);
    auto* columnForm = new QFormLayout;
    columnForm->addRow(QStringLiteral("Denumirea coloanei:"), columnName_);
    columnForm->addRow(QStringLiteral("Tipul coloanei:"), columnType_);
    columnForm->addRow(QStringLiteral("Latimea coloanei text:"), columnWidth_);

    // Starts with no rows. showColumns sets the row count from whichever list it shows: draft_ or
    // the stored test's value columns.
    columns_ = new QTableWidget(0, 3);
    columns_->setObjectName(QStringLiteral("GrilaColoane"));
    columns_->setAccessibleName(QStringLiteral("Coloanele de valori ale testului"));
    columns_->setHorizontalHeaderLabels(
        {QStringLiteral("Coloana"), QStringLiteral("Tipul"), QStringLiteral("Latimea")});
    columns_->verticalHeader()->hide();
    columns_->verticalHeader()->setDefaultSectionSize(rowHeight);
    columns_->horizontalHeader()->setStretchLastSection(true);
    columns_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    columns_->setSelectionBehavior(QAbstractItemView::SelectRows);
    columns_->setSelectionMode(QAbstractItemView::SingleSelection);
    columns_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stergeColoana_ =
        MaintenanceLook::button(QStringLiteral("STERGE COLOANA"), QStringLiteral("ButonStergeColoana"), 40, 2);
    creeaza_ = MaintenanceLook::button(QStringLiteral("CREEAZA TESTUL"), QStringLiteral("ButonCreeaza"), 40, 2);

    auto* columnButtons = new QHBoxLayout;
    columnButtons->addWidget(adaugaColoana_);
    columnButtons->addWidget(stergeColoana_);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addLayout(testForm);
    rightLayout->addWidget(subject);
    rightLayout->addLayout(columnForm);
    rightLayout->addLayout(columnButtons);
    rightLayout->addWidget(columns_, 1);
    rightLayout->addWidget(creeaza_);

    auto* middle = new QHBoxLayout;
    middle->addWidget(left, 2);
    middle->addWidget(right, 3);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("EtichetaStare"));
    status_->setWordWrap(true);
    auto* terminare = MaintenanceLook::button(QStringLiteral("TERMINARE"), QStringLiteral("ButonTerminare"), 40, 2);
    connect(terminare, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(dataLabel);
    layout->addLayout(middle, 1);
    layout->addWidget(status_);
    layout->addWidget(terminare);

    // Every change of the chosen position goes through positionChosen. refreshPositions blocks
    // this signal while it rewrites the cells.
    connect(positions_, &QTableWidget::itemSelectionChanged, this, &TPetrelForma::positionChosen);
    connect(testNou_, &QPushButton::clicked, this, [this] {
        // No position stays chosen, so choosing the same test again shows it again.
        positions_->clearSelection();
        // Clearing the selection fires positionChosen, which sees -1 and returns, so the new-test
        // state is set up here alone.
        startNewTest();
    });
    connect(adaugaColoana_, &QPushButton::clicked, this, &TPetrelForma::adaugaColoana);
    connect(stergeColoana_, &QPushButton::clicked, this, &TPetrelForma::stergeColoana);
    connect(creeaza_, &QPushButton::clicked, this, &TPetrelForma::creeaza);
    connect(columnType_, &QComboBox::currentIndexChanged, this, &TPetrelForma::typeChosen);
    // Enter in the column name adds the column, just like the button.
    connect(columnName_, &QLineEdit::returnPressed, this, &TPetrelForma::adaugaColoana);

    // Order matters: names_ must be filled before startNewTest looks in it for a free position.
    // typeChosen then sets the width box for the first type in the combo.
    refreshPositions();
    startNewTest();
    typeChosen();
}

int TPetrelForma::chosenPosition() const {
    const QList<QTableWidgetItem*> chosen = positions_->selectedItems();
    // Selection is one whole row, so the first selected item's row is the position.
    return chosen.isEmpty() ? -1 : chosen.front()->row();
}

void TPetrelForma::refreshPositions() {
    try {
        // names() yields one entry per position. On failure the list is rebuilt with Positions
        // empty strings, so every position shows as free and names_[p] below stays in range.
        names_ = catalog_.names();
    } catch (const DatabaseError&) {
        names_ = QStringList(ManualTestCatalog::Positions);
        messages().warning(QStringLiteral("Nu se poate deschide tabelul cu informatia despre testele manuale!"));
    }
    // Rewriting the items fires no selection signal while the signals are blocked, so
    // positionChosen cannot run with half-written rows.
    const QSignalBlocker quiet(positions_);
    for (int p = 0; p < ManualTestCatalog::Positions; ++p) {
        positions_->setItem(p, 0, cell(QString::number(p + 1)));
        QTableWidgetItem* item = cell(names_[p].isEmpty() ? FreeText : names_[p]);
        // Free positions get the placeholder colour as well as the FreeText label.
        if (names_[p].isEmpty())
            item->setForeground(palette().color(QPalette::PlaceholderText));
        positions_->setItem(p, 1, item);
    }
}

void TPetrelForma::positionChosen() {
    const int p = chosenPosition();
    if (p < 0)
        return;
    // A free position returns to the new-test editor with draft_ as it was; a named one shows its
    // stored test.
    if (names_[p].isEmpty())
        startNewTest();
    else
        showTest(names_[p]);
}

void TPetrelForma::startNewTest() {
    // With shownTest_ empty, adaugaColoana and stergeColoana work on draft_ only.
    shownTest_.clear();
    name_->setReadOnly(false);
    name_->setText(QString());
    // First free position. For example, positions 1 to 3 named and 4 empty give free = 3, shown as
    // "pozitia 4"; with all 15 named, free is -1 and creation is disabled. The catalogue chooses
    // the position again when it writes.
    const int free = int(names_.indexOf(QString()));
    testState_->setText(free < 0 ? QStringLiteral("Toate cele %1 pozitii au teste").arg(ManualTestCatalog::Positions)
                                 : QStringLiteral("Test nou: va ocupa pozitia %1").arg(free + 1));
    creeaza_->setEnabled(free >= 0);
    // The draft survives a visit to a stored test and is shown again here.
    showColumns(draft_);
}

// A stored test cannot be renamed or created again. The columns and the row count are read fresh
// from its table each time it is shown.
void TPetrelForma::showTest(const QString& name) {
    shownTest_ = name;
    name_->setReadOnly(true);
    name_->setText(name);
    creeaza_->setEnabled(false);
    try {
        const FieldList values = catalog_.valueColumns(name);
        const int rows = catalog_.resultRows(name);
        testState_->setText(
            rows > 0 ? QStringLiteral("Testul are %1 rezultate stocate: i se pot doar adauga coloane").arg(rows)
                     : QStringLiteral("Testul nu are inca rezultate stocate"));
        showColumns(values);
    } catch (const DatabaseError&) {
        testState_->setText(QStringLiteral("Nu se poate deschide tabelul testului %1").arg(name));
        showColumns({});
    }
}

void TPetrelForma::showColumns(const FieldList& columns) {
    // The row count is set first so every setItem lands in an existing row; rows left over from a
    // longer list are dropped.
    columns_->setRowCount(int(columns.size()));
    for (int r = 0; r < int(columns.size()); ++r) {
        const FieldDef& c = columns[size_t(r)];
        columns_->setItem(r, 0, cell(c.name));
        columns_->setItem(r, 1, cell(ManualTestRules::typeName(c.type)));
        // The width column stays blank for anything but Text.
        columns_->setItem(r, 2, cell(c.type == FieldType::Text ? QString::number(c.width) : QString()));
    }
}

void TPetrelForma::typeChosen() {
    columnWidth_->setEnabled(FieldType(columnType_->currentData().toInt()) == FieldType::Text);
}

void TPetrelForma::adaugaColoana() {
    FieldDef column;
    column.name = columnName_->text().trimmed();
    column.type = FieldType(columnType_->currentData().toInt());
    // Non-text columns carry width 0 and no text affinity.
    column.width = column.type == FieldType::Text ? columnWidth_->value() : 0;
    column.textAffinity = column.type == FieldType::Text;
    if (shownTest_.isEmpty()) {
        // In draft mode the column is checked only against the other draft columns; no table is
        // opened.
        if (const QString problem = ManualTestRules::columnProblem(column, draft_); !problem.isEmpty()) {
            messages().warning(problem);
            return;
        }
        draft_.push_back(column);
        showColumns(draft_);
        // The name is cleared only after success, so a refused name stays in the box to be
        // corrected.
        columnName_->clear();
        status_->setText(QString());
        return;
    }
    // Said before the question, so a column that cannot be added is not asked about.
    try {
        // Checked against the columns the table holds now, not the grid. addColumn checks once
        // more before it writes.
        if (const QString problem = ManualTestRules::columnProblem(column, catalog_.valueColumns(shownTest_));
            !problem.isEmpty()) {
            messages().warning(problem);
            return;
        }
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu se poate deschide tabelul testului %1").arg(shownTest_));
        return;
    }
    if (!messages().question(QStringLiteral("Adaugati coloana %1 testului %2? Rezultatele stocate deja o vor avea "
                                            "goala.")
                                 .arg(column.name, shownTest_)))
        return;
    // The catalogue's own refusal text is shown as it comes.
    const ManualTestCatalog::Outcome done = catalog_.addColumn(shownTest_, column);
    if (!done.ok()) {
        messages().warning(done.problem);
        return;
    }
    columnName_->clear();
    status_->setText(QStringLiteral("Coloana %1 a fost adaugata testului %2").arg(column.name, shownTest_));
    // Showing the test again rereads the table, so the grid and the result count come from what
    // was stored.
    showTest(shownTest_);
}

void TPetrelForma::stergeColoana() {
    const QList<QTableWidgetItem*> chosen = columns_->selectedItems();
    if (chosen.isEmpty()) {
        messages().warning(QStringLiteral("Alegeti din lista coloana de sters"));
        return;
    }
    // The grid row indexes draft_ directly, because showColumns wrote the columns in list order.
    const int row = chosen.front()->row();
    if (shownTest_.isEmpty()) {
        // A draft column is removed without a question, since nothing stored is touched.
        draft_.erase(draft_.begin() + row);
        showColumns(draft_);
        return;
    }
    // The column is named by the grid text, which showColumns took from the stored field's name;
    // removeColumn matches it exactly.
    const QString column = columns_->item(row, 0)->text();
    // A test with results is refused at once, not asked about first; the catalogue looks again when it removes.
    try {
        if (const int rows = catalog_.resultRows(shownTest_); rows > 0) {
            messages().warning(QStringLiteral("Testul %1 are rezultate stocate (%2); coloanele lui nu se pot sterge, "
                                              "se pot doar adauga")
                                   .arg(shownTest_)
                                   .arg(rows));
            return;
        }
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu se poate deschide tabelul testului %1").arg(shownTest_));
        return;
    }
    if (!messages().question(QStringLiteral("Stergeti coloana %1 a testului %2?").arg(column, shownTest_)))
        return;
    // removeColumn looks again for the column and for stored rows, so results stored after the
    // check above still block the removal.
    const ManualTestCatalog::Outcome done = catalog_.removeColumn(shownTest_, column);
    if (!done.ok()) {
        messages().warning(done.problem);
        return;
    }
    status_->setText(QStringLiteral("Coloana %1 a fost stearsa din testul %2").arg(column, shownTest_));
    showTest(shownTest_);
}

void TPetrelForma::creeaza() {
    const QString name = name_->text().trimmed();
    // All checks on the name and the draft are left to the catalogue; the name is only trimmed
    // here.
    const ManualTestCatalog::Outcome done = catalog_.create(name, draft_);
    if (!done.ok()) {
        messages().warning(done.problem);
        return;
    }
    // The draft is cleared only on success, so a refused creation keeps the columns for another
    // try.
    draft_.clear();
    refreshPositions();
    // done.position is 0-based; users see it from 1.
    const QString text = QStringLiteral("Testul %1 a fost creat pe pozitia %2").arg(name).arg(done.position + 1);
    status_->setText(text);
    messages().information(text);
    // Selecting the row runs positionChosen with the refreshed names_. showTest then shows the new
    // test even when the selection did not change.
    positions_->selectRow(done.position);
    showTest(name);
}
