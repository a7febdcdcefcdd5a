/*
 * Builds and runs the window for entering the results of tests done by hand: up to sixteen
 * colour-coded test buttons with a legend, a one-row editing grid, a posting button and an
 * information label. Every time the window shows, rebuild reloads the ManualEntry and colours one
 * button per test by its state. A click runs openTest, which reads that test's entry table into
 * the model and records the test's index in current_. post then writes the row back to the same
 * table and passes the values to ManualEntry::post. current_ is the state that links openTest to
 * post, and rebuild clears it.
 */
#include "screens/TIntroducereManualForma.h"

#include "screens/EntryGridDelegate.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/ColorButton.h"
#include "ui/DictionaryNavigator.h"
#include "ui/FullScreen.h"
#include "ui/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A fixed 40 by 20 boxed label filled with the colour through a style sheet. It is the key beside
// each legend line, and the parent frees it.
QLabel* swatch(const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedSize(40, 20);
    l->setFrameShape(QFrame::Box);
    l->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
    return l;
}

} // namespace

// entry_ is declared before dataDir_ in the class, so it is built from dataDir before the move
// empties it. Declaring the two members in the other order would hand entry_ a moved-from string.
TIntroducereManualForma::TIntroducereManualForma(QString dataDir, QWidget* parent)
    : QMainWindow(parent), entry_(dataDir), dataDir_(std::move(dataDir)) {
    setObjectName(QStringLiteral("TIntroducereManualForma"));
    setWindowTitle(QStringLiteral("Heron"));
    FullScreen::makeFrameless(this);
    QAction* terminare = menuBar()->addAction(QStringLiteral("TERMINARE"));
    terminare->setObjectName(QStringLiteral("MeniuTerminareManual"));
    connect(terminare, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanouManual"));
    setCentralWidget(central);
    auto* outer = new QHBoxLayout(central);

    auto* left = new QVBoxLayout;
    auto* buttons = new QGridLayout;
    // Buttons go three to a row, at row k / 3 and column k % 3. The sixteenth button (k = 15) sits
    // alone at row 5, column 0. k is captured by value, so each button opens its own test index.
    for (int k = 0; k < ButtonCount; ++k) {
        auto* b = new ColorButton(QStringLiteral("TEST %1").arg(k + 1), central);
        b->setObjectName(QStringLiteral("ButonTest%1").arg(k + 1));
        b->setMinimumSize(200, 40);
        b->setColor(Grey);
        connect(b, &QPushButton::clicked, this, [this, k] { openTest(k); });
        buttons_[size_t(k)] = b;
        buttons->addWidget(b, k / 3, k % 3);
    }
    left->addLayout(buttons);

    auto* legend = new QGridLayout;
    legend->addWidget(new QLabel(QStringLiteral("LEGENDA: culoarea unui buton de test semnifica"), central), 0, 0, 1,
                      2);
    // These colours are the ones rebuild gives the three failure states. Grey, the ready state,
    // has no legend line.
    const std::array<std::pair<QColor, const char*>, 3> entries{
        {{Peach, "tabelul de test nu exista in  directorul de lucru"},
         {Lavender, "nu se poate deschide structura de scriere a datelor de test"},
         {Cyan, "nu se poate deschide tabelul de test; probabil corupt!"}}};
    for (int i = 0; i < 3; ++i) {
        legend->addWidget(swatch(entries[size_t(i)].first, central), i + 1, 0);
        legend->addWidget(new QLabel(QString::fromLatin1(entries[size_t(i)].second), central), i + 1, 1);
    }
    // Only the text column stretches, so the swatches keep their fixed width.
    legend->setColumnStretch(1, 1);
    left->addSpacing(20);
    left->addLayout(legend);
    left->addStretch(1);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    model_ = new QStandardItemModel(this);
    delegate_ = new EntryGridDelegate(this);
    grid_ = new QTableView(central);
    grid_->setObjectName(QStringLiteral("GrilaDate"));
    grid_->setModel(model_);
    grid_->setItemDelegate(delegate_);
    grid_->verticalHeader()->hide();
    grid_->setMinimumSize(480, 70);
    // The height cap leaves room for the header and the single row the grid ever holds.
    grid_->setMaximumHeight(80);
    right->addWidget(grid_);

    navigatorBar_ = new QWidget(central);
    auto* navLayout = new QHBoxLayout(navigatorBar_);
    navLayout->setContentsMargins(0, 0, 0, 0);
    navigator_ = new DictionaryNavigator(navigatorBar_);
    // Only posting is offered: the grid holds the one row of the subject.
    for (int a = 0; a < DictionaryNavigator::ActionCount; ++a)
        navigator_->button(DictionaryNavigator::Action(a))->setVisible(a == int(DictionaryNavigator::Action::Post));
    navigator_->button(DictionaryNavigator::Action::Post)->setEnabled(true);
    // Only Post leads anywhere. The other actions are hidden and are ignored here.
    connect(navigator_, &DictionaryNavigator::triggered, this, [this](DictionaryNavigator::Action a) {
        if (a == DictionaryNavigator::Action::Post)
            post();
    });
    navLayout->addWidget(navigator_);
    navLayout->addWidget(new QLabel(QStringLiteral("VALIDEAZA"), navigatorBar_));
    navLayout->addStretch(1);
    right->addWidget(navigatorBar_);

    info_ = new QLabel(central);
    info_->setObjectName(QStringLiteral("EtichetaInformatii"));
    QFont big = info_->font();
    // The information text is six points larger than the default and bold, so status messages
    // stand out.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    info_->setFont(big);
    info_->setWordWrap(true);
    right->addWidget(info_);
    right->addStretch(1);
    outer->addLayout(right, 1);
}

void TIntroducereManualForma::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // rebuild runs after the base handling on every showing. Test tables created or fixed between
    // showings are therefore picked up without restarting.
    rebuild();
}

void TIntroducereManualForma::setInfo(const QString& text) {
    info_->setText(text);
    info_->show();
}

// Everything is hidden first, and current_ is reset so that post cannot write to a test from an
// earlier load. After a NoSubject or NoNames result the window stays empty apart from the menu. An
// empty test list shows only the information text.
void TIntroducereManualForma::rebuild() {
    for (ColorButton* b : buttons_)
        b->hide();
    grid_->hide();
    navigatorBar_->hide();
    info_->hide();
    current_.reset();
    switch (entry_.load()) {
    case ManualEntry::LoadResult::NoSubject:
        messages().plain(QStringLiteral("Nu se poate deschide baza de date personale deci nu veti putea stoca datele"));
        return;
    case ManualEntry::LoadResult::NoNames:
        messages().plain(QStringLiteral("Nu se poate deschide tabelul cu informatia despre testele manuale!"));
        return;
    case ManualEntry::LoadResult::Loaded:
        break;
    }
    if (entry_.tests().empty()) {
        setInfo(QStringLiteral("Nu aveti nici-un test disponibil"));
        return;
    }
    // Both bounds apply: tests past the sixteenth get no button, and buttons past the last test
    // stay hidden.
    for (size_t k = 0; k < entry_.tests().size() && k < buttons_.size(); ++k) {
        const ManualEntry::Test& t = entry_.tests()[k];
        ColorButton* b = buttons_[k];
        b->setText(t.name);
        // Only a missing table disables its button. The other failure states stay clickable, so
        // openTest can report the error when one is pressed.
        b->setEnabled(t.state != ManualEntry::TestState::Missing);
        switch (t.state) {
        case ManualEntry::TestState::Ready:
            b->setColor(Grey);
            break;
        case ManualEntry::TestState::Missing:
            b->setColor(Peach);
            break;
        case ManualEntry::TestState::NoEntryTable:
            b->setColor(Lavender);
            break;
        case ManualEntry::TestState::Unreadable:
            b->setColor(Cyan);
            break;
        }
        b->show();
    }
}

void TIntroducereManualForma::openTest(int k) {
    // Guards against an index with no test behind it. The lambdas in the constructor pass 0 to 15
    // whatever the number of loaded tests.
    if (k < 0 || size_t(k) >= entry_.tests().size())
        return;
    // The label is shown empty, which clears any message from an earlier test.
    setInfo(QString());
    const ManualEntry::Test& t = entry_.tests()[size_t(k)];
    try {
        // A test without file names throws the same DatabaseError as a table that cannot be
        // opened. Both reach the one catch below.
        if (!t.files)
            throw DatabaseError(t.name, QStringLiteral("not a file name"));
        Table table(dataDir_, t.files->entry);
        table.open();
        // The model is cleared only after the table has opened. The previous test's columns never
        // mix with this one's.
        model_->clear();
        model_->setColumnCount(table.fieldCount());
        model_->setRowCount(1);
        QStringList headers;
        // A table with no fields never counts as complete.
        bool complete = table.fieldCount() > 0;
        table.first();
        for (int f = 0; f < table.fieldCount(); ++f) {
            headers << table.field(f).name;
            auto* item = new QStandardItem;
            // An empty table (eof right after first) or a null value leaves the item without data.
            // That marks the configuration as not saved.
            if (!table.eof() && !table.value(f).isNull()) {
                const QVariant v = table.value(f);
                // A date column shows and edits dates, not the day counts the table keeps.
                const QDate d = EntryGridDelegate::toDate(v);
                // Non-date columns keep the stored variant. A date column gets a QDate, or no
                // value when the conversion fails.
                item->setData(table.field(f).type != FieldType::Date ? v
                              : d.isValid()                          ? QVariant(d)
                                                                     : QVariant(),
                              Qt::EditRole);
            }
            complete = complete && item->data(Qt::EditRole).isValid();
            model_->setItem(0, f, item);
        }
        model_->setHorizontalHeaderLabels(headers);
        // The delegate gets the table's field descriptions, so each column can be edited by its
        // type.
        delegate_->setFields(table.fields());
        table.close();
        // current_ changes only after the whole read succeeds.
        current_ = k;
        grid_->show();
        navigatorBar_->show();
        setInfo(complete ? QStringLiteral("Configuratie de date salvata")
                         : QStringLiteral("Configuratia  de date din grila nu este salvata"));
    } catch (const DatabaseError&) {
        messages().plain(QStringLiteral("Nu se poate deschide tabelul de scriere!"));
    }
}

// Does nothing until openTest has succeeded. Because current_ is set only past openTest's
// file-name check, t.files is known to hold a value here.
void TIntroducereManualForma::post() {
    if (!current_)
        return;
    grid_->setCurrentIndex(QModelIndex()); // commits an open editor
    const ManualEntry::Test& t = entry_.tests()[size_t(*current_)];
    QVariantList values;
    // Every column has an item, because openTest set one per field. The values therefore follow
    // the table's field order.
    for (int c = 0; c < model_->columnCount(); ++c)
        values << model_->item(0, c)->data(Qt::EditRole);
    // The grid's row goes to the entry table first, as a posted row of its own.
    try {
        Table table(dataDir_, t.files->entry);
        table.open();
        // Emptying the table and appending in one transaction leaves exactly one row in the entry
        // table: the grid's.
        table.inTransaction([&] {
            table.emptyTable();
            table.append();
            for (int c = 0; c < values.size(); ++c)
                table.setValue(c, values[c]);
            table.post();
        });
        table.close();
    } catch (const DatabaseError&) {
        messages().plain(QStringLiteral("Nu se poate deschide tabelul de scriere!"));
        // If the entry table cannot be written, ManualEntry::post is not reached, so the stored
        // results stay untouched.
        return;
    }
    // Only Stored hides the grid. Every other outcome leaves the row on screen so it can be
    // corrected and posted again.
    switch (entry_.post(t, values)) {
    case ManualEntry::PostResult::Incomplete:
        messages().plain(QStringLiteral("Completati  toate rubricile  pentru testul  ") + t.name);
        setInfo(QStringLiteral("Configuratia de date din grila  pentru testul  ") + t.name +
                QStringLiteral("  nu au fost salvata"));
        break;
    case ManualEntry::PostResult::FlagFailed:
        messages().plain(QStringLiteral("Nu se poate deschide baza de date personale"));
        setInfo(QStringLiteral("Nu s-au putut stoca datele prntru testul  ") + t.name);
        break;
    case ManualEntry::PostResult::ResultsFailed:
        messages().plain(QStringLiteral("Nu se poate deschide tabelul cu rezultatele testarii pentru testul  ") +
                         t.name);
        setInfo(QStringLiteral("Nu s-au putut stoca datele prntru testul  ") + t.name);
        break;
    case ManualEntry::PostResult::Stored:
        grid_->hide();
        navigatorBar_->hide();
        setInfo(QStringLiteral("Configuratia de date din grila prntru testul  ") + t.name +
                QStringLiteral(" a fost salvata"));
        break;
    }
}
