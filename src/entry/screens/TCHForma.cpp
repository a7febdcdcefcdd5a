/*
 * Main window for entering paper-pencil results. start() reads the subject and checks its code,
 * and only then enables the selection menu. Continuing a selection records the checked tests in
 * selected_ and enables the entry menu. showEntry packs the selected tests onto the first rows in
 * list order and shows only their boxes. A row's Valideaza runs its checks in a fixed order (all
 * boxes filled, whole counts, limits) and then hands the counts to PaperResultStore, whose
 * callback fills the result grid. A click closes the grid through the event filter, and the third
 * menu opens the manual-entry window set by setManualEntryWindow.
 */
#include "screens/TCHForma.h"

#include "core/PositionTable.h"
#include "domain/Cnp.h"
#include "layouts/Layouts.h"
#include "results/TestSubject.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"
#include "ui/FullScreen.h"
#include "ui/Messages.h"
#include "ui/ProgramLauncher.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These three arrays are indexed in CountBox order (errors, correct, omissions, total, possible).
// Reordering that enum means reordering all three.
const std::array<const char*, CountBoxCount> BoxNames{"EditErori", "EditCorecte", "EditOmisiuni", "EditTotal",
                                                      "EditPosibil"};
const std::array<QColor, CountBoxCount> BoxColours{QColor(Qt::red), QColor(0, 128, 0), QColor(Qt::white),
                                                   QColor(192, 192, 192), QColor(0x90, 0xEE, 0x90)};
const std::array<const char*, CountBoxCount> IncompleteTexts{
    "Completati erorile pentru testul ", "Completati corectele pentru testul ", "Completati omisele pentru testul ",
    "Completati total semne parcurse pentru testul ", "Completati posibil corecte pentru testul "};

void paintBox(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    // Red and the dark green fall below 128 and get white text; white, grey and light green get
    // black.
    p.setColor(QPalette::Text, colour.lightness() < 128 ? Qt::white : Qt::black);
    w->setPalette(p);
    // Without auto-fill the Base colour set above is not painted behind the text.
    w->setAutoFillBackground(true);
}

} // namespace

TCHForma::TCHForma(QString dataDir, QWidget* parent) : QMainWindow(parent), dataDir_(std::move(dataDir)) {
    setObjectName(QStringLiteral("TCHForma"));
    setWindowTitle(QStringLiteral("Heron"));
    FullScreen::makeFrameless(this);

    selectie_ = menuBar()->addAction(QStringLiteral("SELECTIE TESTE CREION-HARTIE"));
    selectie_->setObjectName(QStringLiteral("MeniuSelectie"));
    introducere_ = menuBar()->addAction(QStringLiteral("INTRODUCERE REZULTATE TESTE CREION-HARTIE"));
    introducere_->setObjectName(QStringLiteral("MeniuIntroducere"));
    aparate_ = menuBar()->addAction(QStringLiteral("INTRODUCERE TESTE PE APARATE"));
    aparate_->setObjectName(QStringLiteral("MeniuAparate"));
    terminare_ = menuBar()->addAction(QStringLiteral("TERMINARE"));
    terminare_->setObjectName(QStringLiteral("MeniuTerminare"));
    connect(selectie_, &QAction::triggered, this, &TCHForma::showSelection);
    connect(introducere_, &QAction::triggered, this, &TCHForma::showEntry);
    // Nothing happens until setManualEntryWindow has supplied the window.
    connect(aparate_, &QAction::triggered, this, [this] {
        if (manualEntry_)
            FullScreen::showMaximized(manualEntry_);
    });
    connect(terminare_, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    setCentralWidget(central);
    buildSelectionPanel();
    buildEntryPanel();
    // buildResultGrid must follow buildEntryPanel: it takes the entry panel's layout and inserts
    // before that layout's last item.
    buildResultGrid();
    layout->addWidget(panouSelectie_, 0, Qt::AlignCenter);
    layout->addWidget(panouIntroducere_, 1);

    // Both panels stay hidden and both menus disabled until start() enables selection and a
    // selection enables entry.
    panouSelectie_->hide();
    panouIntroducere_->hide();
    selectie_->setEnabled(false);
    introducere_->setEnabled(false);
}

TCHForma::~TCHForma() = default;

bool TCHForma::start() {
    // The table password is registered before the subject is read from the tables.
    TableSession::addPassword(Layouts::TablePassword);
    subject_ = EntrySubject::read(dataDir_);
    if (!subject_) {
        messages().plain(NoSubjectText);
        return false;
    }
    // A code that is not 13 digits would file the results under nobody's or another person's key.
    if (!Cnp::isWellFormed(subject_->cnp)) {
        messages().error(QString::fromLatin1(TestSubject::BadCnpText));
        // With subject_ reset and no store created, validateRow returns at once.
        subject_.reset();
        return false;
    }
    store_ = std::make_unique<PaperResultStore>(dataDir_, *subject_);
    selectie_->setEnabled(true);
    return true;
}

void TCHForma::buildSelectionPanel() {
    panouSelectie_ = new QFrame(this);
    panouSelectie_->setObjectName(QStringLiteral("PanouSelectie"));
    panouSelectie_->setFrameShape(QFrame::Panel);
    panouSelectie_->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(panouSelectie_);
    auto* caption = new QLabel(QStringLiteral("Bifeaza testele corespunzatoare"), panouSelectie_);
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    caption->setFont(bold);
    listaTeste_ = new QListWidget(panouSelectie_);
    listaTeste_->setObjectName(QStringLiteral("ListaTeste"));
    listaTeste_->setAccessibleName(caption->text());
    // Items follow all()'s order, so item i is test i + 1; continueSelection relies on this when
    // it fills selected_[i].
    for (const PaperTest& t : PaperTest::all()) {
        auto* item = new QListWidgetItem(t.caption, listaTeste_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    listaTeste_->setMinimumSize(420, 190);
    auto* continua = new QPushButton(QStringLiteral("CONTINUA"), panouSelectie_);
    continua->setObjectName(QStringLiteral("ButonContinua"));
    connect(continua, &QPushButton::clicked, this, &TCHForma::continueSelection);
    layout->addWidget(caption);
    layout->addWidget(listaTeste_);
    layout->addWidget(continua);
}

void TCHForma::buildEntryPanel() {
    panouIntroducere_ = new QFrame(this);
    panouIntroducere_->setObjectName(QStringLiteral("PanouIntroducere"));
    auto* outer = new QVBoxLayout(panouIntroducere_);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (int r = 0; r < PaperTest::Count; ++r) {
        Row& row = rows_[size_t(r)];
        const QString n = QString::number(r + 1);
        row.label = new QLabel(panouIntroducere_);
        row.label->setObjectName(QStringLiteral("EtichetaTest") + n);
        row.label->setMinimumWidth(320);
        grid->addWidget(row.label, r, 0);
        for (int b = 0; b < CountBoxCount; ++b) {
            auto* box = new QLineEdit(panouIntroducere_);
            box->setObjectName(QString::fromLatin1(BoxNames[size_t(b)]) + n);
            box->setAccessibleName(countBoxLegend(CountBox(b)));
            box->setToolTip(countBoxLegend(CountBox(b)));
            box->setMaximumWidth(110);
            paintBox(box, BoxColours[size_t(b)]);
            // Every change to a box is screened, including the clears done by showEntry.
            connect(box, &QLineEdit::textChanged, this, [this, box] { guardTyping(box); });
            row.boxes[size_t(b)] = box;
            grid->addWidget(box, r, 1 + b);
        }
        row.validate = new QPushButton(QStringLiteral("Valideaza"), panouIntroducere_);
        row.validate->setObjectName(QStringLiteral("ButonValideaza") + n);
        connect(row.validate, &QPushButton::clicked, this, [this, r] { validateRow(r); });
        grid->addWidget(row.validate, r, 1 + CountBoxCount);
    }
    // Only row 0 is watched: showEntry places tests in list order, so test 1, when selected,
    // always lands on the first row.
    connect(rows_[0].boxes[size_t(CountBox::Total)], &QLineEdit::textChanged, this, &TCHForma::checkTotal);
    // The stretch goes in the empty column after the Valideaza column, which keeps the boxes to
    // the left.
    grid->setColumnStretch(2 + CountBoxCount, 1);
    outer->addLayout(grid);

    // The legend: one swatch in each box colour beside its text.
    auto* legend = new QFrame(panouIntroducere_);
    legend->setObjectName(QStringLiteral("PanouLegenda"));
    legend->setFrameShape(QFrame::Box);
    auto* legendLayout = new QGridLayout(legend);
    legendLayout->addWidget(new QLabel(QStringLiteral("LEGENDA"), legend), 0, 0, 1, 2);
    for (int b = 0; b < CountBoxCount; ++b) {
        auto* swatch = new QLabel(legend);
        swatch->setFixedSize(36, 18);
        swatch->setFrameShape(QFrame::Box);
        swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(BoxColours[size_t(b)].name()));
        legendLayout->addWidget(swatch, 1 + b, 0);
        legendLayout->addWidget(new QLabel(countBoxLegend(CountBox(b)), legend), 1 + b, 1);
    }

    personalitate_ = new QPushButton(QStringLiteral("PERSONALITATE"), panouIntroducere_);
    personalitate_->setObjectName(QStringLiteral("ButonPersonalitate"));
    connect(personalitate_, &QPushButton::clicked, this, &TCHForma::startPersonality);
    auto* gata = new QPushButton(QStringLiteral("AM TERMINAT"), panouIntroducere_);
    gata->setObjectName(QStringLiteral("ButonAmTerminat"));
    // This only hides the panel; the selection and the typed counts stay until the next showEntry.
    connect(gata, &QPushButton::clicked, panouIntroducere_, &QWidget::hide);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(legend);
    bottom->addStretch(1);
    bottom->addWidget(personalitate_, 0, Qt::AlignBottom);
    bottom->addWidget(gata, 0, Qt::AlignBottom);
    outer->addLayout(bottom);
    outer->addStretch(1);
}

void TCHForma::buildResultGrid() {
    grila_ = new QTableWidget(3, 2, panouIntroducere_);
    grila_->setObjectName(QStringLiteral("GrilaRezultate"));
    grila_->horizontalHeader()->hide();
    grila_->verticalHeader()->hide();
    grila_->setColumnWidth(0, 200);
    grila_->setColumnWidth(1, 120);
    grila_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grila_->setToolTip(QStringLiteral("Faceti click cu mouse-ul pentru a inchide fereastra de afisare"));
    grila_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grila_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sized to show exactly two columns and three rows, using the row height at build time.
    grila_->setFixedSize(200 + 120 + 2 * grila_->frameWidth(), 3 * grila_->rowHeight(0) + 2 * grila_->frameWidth());
    // Mouse presses reach the viewport rather than the table widget, so the filter sits there.
    grila_->viewport()->installEventFilter(this);
    grila_->hide();
    // Below the legend, above the stretch that keeps the rows at the top.
    auto* outer = static_cast<QVBoxLayout*>(panouIntroducere_->layout());
    // The last layout item is the stretch added at the end of buildEntryPanel.
    outer->insertWidget(outer->count() - 1, grila_, 0, Qt::AlignHCenter);
}

bool TCHForma::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grila_->viewport() && event->type() == QEvent::MouseButtonPress) {
        grila_->hide();
        // Returning true keeps the click from reaching the table.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TCHForma::showSelection() {
    panouSelectie_->show();
    panouIntroducere_->hide();
    // Reopening the selection clears every check and selected_, and keeps entry disabled until
    // CONTINUA is pressed again.
    introducere_->setEnabled(false);
    listaTeste_->setCurrentRow(-1);
    for (int i = 0; i < listaTeste_->count(); ++i)
        listaTeste_->item(i)->setCheckState(Qt::Unchecked);
    selected_.fill(false);
}

void TCHForma::continueSelection() {
    int count = 0;
    for (int i = 0; i < listaTeste_->count(); ++i) {
        selected_[size_t(i)] = listaTeste_->item(i)->checkState() == Qt::Checked;
        // The bool adds as 0 or 1.
        count += selected_[size_t(i)];
    }
    if (count == 0) {
        messages().plain(QStringLiteral("Nu ati selectat nici un test"));
        introducere_->setEnabled(false);
        return;
    }
    introducere_->setEnabled(true);
    panouSelectie_->hide();
    // The grid of an earlier test is hidden so it cannot stand over a new selection.
    grila_->hide();
}

void TCHForma::showEntry() {
    panouSelectie_->hide();
    panouIntroducere_->show();
    for (Row& row : rows_)
        for (QLineEdit* box : row.boxes)
            box->clear();
    personalitate_->hide();
    // Example: with tests 2 and 5 checked, row 0 gets test 2 and row 1 gets test 5. Rows 2 to 6
    // are set to 0 below and hidden.
    size_t r = 0;
    for (const PaperTest& t : PaperTest::all())
        if (selected_[size_t(t.number - 1)])
            rows_[r++].test = t.number;
    for (size_t k = 0; k < rows_.size(); ++k) {
        Row& row = rows_[k];
        if (k >= r)
            row.test = 0;
        row.label->setVisible(row.test != 0);
        if (row.test == 0) {
            for (QLineEdit* box : row.boxes)
                box->hide();
            row.validate->hide();
            continue;
        }
        const PaperTest& t = PaperTest::byNumber(row.test);
        row.label->setText(t.rowLabel);
        for (int b = 0; b < CountBoxCount; ++b)
            row.boxes[size_t(b)]->setVisible(t.shows(CountBox(b)));
        // The personality row has no Valideaza; the PERSONALITATE button stands in for it.
        row.validate->setVisible(!t.isPersonality());
        if (t.isPersonality())
            personalitate_->show();
    }
}

void TCHForma::guardTyping(QLineEdit* box) {
    const QString text = box->text();
    // Any text that is not a number clears the whole box, not just the last character; empty text
    // is allowed.
    if (!text.isEmpty() && !isNumberText(text)) {
        box->clear();
        messages().beep();
    }
}

void TCHForma::checkTotal(const QString& text) {
    // Text that is not a number returns here and leaves the button as it was; guardTyping clears
    // that text anyway.
    if (rows_[0].test != PaperTest::TouloussePieron || text.isEmpty() || !isNumberText(text))
        return;
    const std::optional<int> total = parseCount(text);
    // A fractional total, or one that is not in the position table, hides Valideaza, so test 1
    // cannot be stored with zero possible answers.
    rows_[0].validate->setVisible(total && PositionTable::indexOf(*total) > 0);
}

void TCHForma::validateRow(int r) {
    const Row& row = rows_[size_t(r)];
    // Row test 0 marks an unused row.
    if (row.test == 0 || !subject_)
        return;
    const PaperTest& test = PaperTest::byNumber(row.test);
    // Boxes are checked in box order, and only the first empty one is reported.
    for (int b = 0; b < CountBoxCount; ++b)
        if (test.shows(CountBox(b)) && row.boxes[size_t(b)]->text().isEmpty()) {
            messages().plain(QString::fromLatin1(IncompleteTexts[size_t(b)]) + test.rowLabel);
            return;
        }
    // Boxes the test does not show stay 0, which is what PaperCounts expects.
    std::array<int, CountBoxCount> values{};
    for (int b = 0; b < CountBoxCount; ++b) {
        if (!test.shows(CountBox(b)))
            continue;
        const std::optional<int> v = parseCount(row.boxes[size_t(b)]->text());
        if (!v) {
            // A negative, fractional or oversized count would store a coefficient out of any scale.
            messages().plain(QStringLiteral("Introduceti un numar intreg (0 sau mai mare) la ") +
                             countBoxLegend(CountBox(b)) + QStringLiteral(" pentru testul ") + test.rowLabel);
            return;
        }
        values[size_t(b)] = *v;
    }
    // The brace order matches both CountBox and the field order of PaperCounts.
    const PaperCounts counts{values[0], values[1], values[2], values[3], values[4]};
    // Counts that contradict each other would store a coefficient out of any scale (errors above the total give a
    // negative exactitude); the psychologist corrects the form's reading first.
    if (const std::optional<CountLimit> broken = test.brokenLimit(counts)) {
        messages().plain(broken->text(test.rowLabel));
        return;
    }
    // The result grid comes first; a failed archive write is told over it.
    store_->store(test, counts, [&](const PaperResultStore::Outcome& out) { showResult(test, out.coefficients); });
}

void TCHForma::showResult(const PaperTest& test, const PaperCoefficients& k) {
    grila_->clearContents();
    // Filled column by column (row i % 3, column i / 3): labels in column 0; the test label and
    // the two coefficients in column 1, each to two decimals, so 0.909 shows as "0.91".
    const QStringList texts{QStringLiteral("Tip coeficient"),       QStringLiteral("Coef. operativitate"),
                            QStringLiteral("Coef. exactitate"),     test.gridLabel,
                            QString::number(k.operativity, 'f', 2), QString::number(k.exactitude, 'f', 2)};
    for (int i = 0; i < 6; ++i)
        grila_->setItem(i % 3, i / 3, new QTableWidgetItem(texts[i]));
    grila_->show();
    // raise keeps the grid above the panel's other widgets.
    grila_->raise();
}

void TCHForma::startPersonality() {
    // The personality program is launched only when SerieTesteCH's table file exists in the data
    // directory.
    if (!TableFiles::exists(dataDir_, Layouts::serieTesteCH().fileName)) {
        messages().plain(
            QStringLiteral("Nu s-a creat tabelul  pentru introducerea rezultatelor testelor creion-hartie"));
        return;
    }
    ProgramLauncher::start(
        QStringLiteral("Redstart.exe"),
        QStringLiteral("Nu aveti programul de introducere si prelucrare rezultate de personalitate "));
}
