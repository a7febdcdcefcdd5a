/*
 * Runs the archive screen, where a choice is made in stages: a name from the archive, then one of
 * its codes when the name has several, then an examination date. Buttons are made from the Rules
 * table and disabled at first. A press looks up the action registered under the button's object
 * name, and the stage together with the registered actions decides which buttons are enabled. The
 * choice lives in sel_ and stage_. applyStage turns them into button states and the strip's text,
 * and reset brings everything back to NoPerson. Overlays for the tests, the result card, the other
 * personal data and the evolution are laid over the area below the strip and hidden when a new
 * choice starts. showScreen reloads the lookup tables, the names and the laboratory code each time
 * the screen is shown.
 */
#include "TArhivaSoferiForma.h"

#include "ArchiveNotices.h"
#include "ArchiveStyle.h"
#include "Form2.h"
#include "PanelEvolutie.h"
#include "PasswordDlg.h"
#include "ResultCard.h"
#include "domain/Cnp.h"
#include "domain/PasswordFile.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "tables/Statement.h"
#include "tables/Table.h"
#include "tables/TableSession.h"
#include "ui/ColorButton.h"
#include "ui/EventAction.h"
#include "ui/FullScreen.h"
#include "ui/Messages.h"
#include "ui/NameList.h"
#include "ui/PanelCloser.h"
#include "ui/PrintService.h"
#include "ui/RichTextView.h"
#include "ui/UpperCaseEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QStringListModel>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Which stage of the choice lets a button act. Own: the stage does not decide; whoever gave the action enables it.
enum class Needs { Always, Person, Examination, Stres, Own };

// name is both the object name and the key under which buttons_ and actions_ hold the button and
// its action; caption is the text shown.
struct ButtonRule {
    const char* name;
    const char* caption;
    Needs needs;
};

// The buttons of the screen and when each may act, in one place: an action given later (notices, listings,
// hand-offs, reports) plugs in by name through setAction.
const ButtonRule Rules[] = {
    {"ButonVizualizareTeste", "VIZUALIZARE TESTE PE APARATE", Needs::Examination},
    {"ButonIntroducereCH", "INTRODUCERE REZULTATE TESTE CREION HARTIE", Needs::Examination},
    {"ButonListareTeste", "LISTARE TESTE", Needs::Examination},
    {"ButonProfilPsihologic", "PROFILUL PSIHOLOGIC", Needs::Examination},
    {"ButonProfilStres", "PROFIL STRES", Needs::Stres},
    {"ButonTerminare", "TERMINARE", Needs::Always},
    {"ColorButton2", "SCHIMBA PAROLA", Needs::Always},
    {"ButonStergeFisa", "STERGE FISA", Needs::Person},
    {"ButonEvolutie", "EVOLUTIE", Needs::Person},
    {"ButonAviz", "ELIBERARE AVIZ", Needs::Examination},
    {"ButonTiparesteAviz", "TIPARESTE AVIZ MT", Needs::Examination},
    {"ButonPolitie", "TIPARESTE AVIZ COLEGIU", Needs::Examination},
    {"ButonRaportareDate", "RAPORTARE DATE", Needs::Examination},
    {"ButonVizualizareDate", "VIZUALIZARE DATE", Needs::Own},
    {"ButonTiparireRaport", "TIPARESTE RAPORT", Needs::Always},
    {"ButonListare", "RAPORT EXCEL", Needs::Always},
    {"ButonSalveazaTabele", "SALVEAZA TABELE", Needs::Examination},
    {"ButonEtalonare", "ETALONARE", Needs::Examination},
    {"ButonGenerareTeste", "GENERARE TESTE PE APARATE", Needs::Examination},
    {"ButonAlteDate", "Alte date personale", Needs::Examination},
    {"ButonSiglaAntet", "Antet  aviz", Needs::Always},
    {"ButonCoduri", "CODURI RAPORT", Needs::Always},
    {"ButonListaAvize", "Modifica/ Completeaza  lista avize", Needs::Always},
};

// The overlays of the notices and the report, hidden whenever the choice starts again.
const QStringList NoticeOverlays{"BuletinCod", "PanelParola", "PanelAviz", "PanelRaportareDate", "PanelTiparire"};

// Value labels are bold navy, which sets them apart from the plain caption labels next to them.
QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    return l;
}

} // namespace

// build must come before any setAction, because setAction calls applyStage, which reaches into
// buttons_ and the strip's label that build creates.
TArhivaSoferiForma::TArhivaSoferiForma(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ArhivaSoferiForma"));
    FullScreen::makeFrameless(this);
    build();
    setAction(QStringLiteral("ButonTerminare"), [this] { finish(); });
    setAction(QStringLiteral("ColorButton2"), [this] { changePassword(); });
    setAction(QStringLiteral("ButonStergeFisa"), [this] { deleteRecord(); });
    setAction(QStringLiteral("ButonVizualizareTeste"), [this] { showTestPanel(); });
    setAction(QStringLiteral("ButonEvolutie"), [this] { showEvolution(); });
    // panelAlteDate_ is a child of datePersonale_, so the group's own rect() is the right frame.
    // Its height is at least the panel's minimum, so all four rows show even when the group is
    // shorter.
    setAction(QStringLiteral("ButonAlteDate"), [this] {
        // Over the personal data, from the group's top: its strip takes the title's place.
        const QRect area = datePersonale_->rect();
        const int height = std::max(area.height(), panelAlteDate_->minimumSizeHint().height());
        panelAlteDate_->setGeometry(area.x(), area.y(), area.width(), height);
        panelAlteDate_->show();
        panelAlteDate_->raise();
    });
    // Creating the screen: every overlay starts hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{panelDetalii_, card_, printList_, saveList_, panelAlteDate_})
        w->hide();
    new ArchiveNotices(*this);
    // Last, so the buttons start in the NoPerson state with every action registered so far.
    reset(true);
}

// The password and deletion actions use these dialogs without checking them, so this must run
// before those buttons can be pressed. After Form2 reports a deletion, the name list is read
// again.
void TArhivaSoferiForma::setDialogs(PasswordDlg* passwordDlg, Form2* form2) {
    passwordDlg_ = passwordDlg;
    form2_ = form2;
    connect(form2_, &Form2::deleted, this, &TArhivaSoferiForma::refreshNames);
}

// Read on every call: all tables are opened from whatever the process's current directory is at
// that moment.
QString TArhivaSoferiForma::dir() const {
    return QDir::currentPath();
}

void TArhivaSoferiForma::build() {
    setStyleSheet(QStringLiteral("TArhivaSoferiForma { background: #d4d0c8; }"));
    auto* grid = new QGridLayout(this);
    // Every button starts disabled and is kept by its object name. A click looks the action up
    // only when it happens, so an action set later works without reconnecting.
    auto button = [this](const ButtonRule& r) {
        auto* b = ArchiveStyle::button(QString::fromLatin1(r.caption), QString::fromLatin1(r.name), this);
        b->setEnabled(false);
        buttons_.insert(b->objectName(), b);
        connect(b, &QPushButton::clicked, this, [this, name = b->objectName()] {
            if (const auto it = actions_.constFind(name); it != actions_.constEnd())
                (*it)();
        });
        return b;
    };
    for (const ButtonRule& r : Rules)
        button(r);
    buttons_.value(QStringLiteral("ButonPolitie"))
        ->setToolTip(QStringLiteral("Activarea butonului ( numai pentru obtinere permis) se face cu dublu click de "
                                    "mouse pe lista cu datele de examinare"));
    // Fetches the buttons made from Rules, so that the layouts below place each one by name.
    auto buttonNamed = [this](const char* name) { return buttons_.value(QString::fromLatin1(name)); };

    // The top strip: what the screen is and who is chosen. Panels over the whole screen leave it in view.
    strip_ = new QFrame(this);
    strip_->setObjectName(QStringLiteral("BandaArhiva"));
    strip_->setFrameShape(QFrame::StyledPanel);
    auto* stripLayout = new QHBoxLayout(strip_);
    stripLayout->setContentsMargins(8, 2, 8, 2);
    auto* title = new QLabel(QStringLiteral("OPERATII ARHIVA"), strip_);
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    stripLayout->addWidget(title);
    stripLayout->addStretch();
    selectionLabel_ = new QLabel(strip_);
    selectionLabel_->setObjectName(QStringLiteral("LabelSelectie"));
    selectionLabel_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    stripLayout->addWidget(selectionLabel_);
    grid->addWidget(strip_, 0, 0, 1, 3);

    // Names and quick search: the column takes what the buttons leave, so that a whole name shows.
    auto* left = new QVBoxLayout;
    // The names as one list of strings behind a view, not an item object each: a large archive's tens of
    // thousands of names cost their text and no more.
    nameModel_ = new QStringListModel(this);
    names_ = new QListView(this);
    names_->setModel(nameModel_);
    names_->setObjectName(QStringLiteral("ListaNumePsiho"));
    names_->setAccessibleName(QStringLiteral("Nume"));
    names_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    names_->setSelectionMode(QAbstractItemView::SingleSelection);
    // One line of text each: the list need not lay out tens of thousands of names to size them.
    names_->setUniformItemSizes(true);
    left->addWidget(names_, 1);
    auto* hint = new QLabel(
        QStringLiteral("Pentru cautare rapida  tastati cateva litere in casuta de mai jos si apasati ENTER"), this);
    hint->setObjectName(QStringLiteral("LabelCautare"));
    hint->setWordWrap(true);
    left->addWidget(hint);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("EditCautare"));
    search_->setAccessibleName(QStringLiteral("Cautare rapida"));
    hint->setBuddy(search_);
    UpperCaseEdit::apply(search_);
    left->addWidget(search_);
    grid->addLayout(left, 1, 0);

    // Examination dates and the examination's buttons.
    examArea_ = new QWidget(this);
    auto* middle = new QVBoxLayout(examArea_);
    middle->setContentsMargins(0, 0, 0, 0);
    selectDate_ = new QLabel(QStringLiteral("Selectati data examinarii"), examArea_);
    selectDate_->setObjectName(QStringLiteral("LabelSelectatiData"));
    middle->addWidget(selectDate_);
    // The grid has 50 rows and 9 columns, of which only the date column shows; fillExaminations
    // also writes the other eight columns, which stay hidden.
    examinari_ = new QTableWidget(50, 9, examArea_);
    examinari_->setObjectName(QStringLiteral("Examinari"));
    examinari_->setAccessibleName(selectDate_->text());
    examinari_->horizontalHeader()->hide();
    examinari_->verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels, slightly taller than one line of text.
    examinari_->verticalHeader()->setDefaultSectionSize(examinari_->fontMetrics().height() + 6);
    examinari_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    examinari_->setSelectionBehavior(QAbstractItemView::SelectRows);
    examinari_->setSelectionMode(QAbstractItemView::SingleSelection);
    examinari_->horizontalHeader()->setStretchLastSection(false);
    for (int c = 1; c < 9; ++c)
        examinari_->setColumnHidden(c, true);
    examinari_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    middle->addWidget(examinari_, 1);
    for (const char* n : {"ButonVizualizareTeste", "ButonIntroducereCH", "ButonListareTeste", "ButonProfilPsihologic",
                          "ButonProfilStres"})
        middle->addWidget(buttonNamed(n));
    middle->addStretch(); // keeps the buttons together while the dates are hidden
    grid->addWidget(examArea_, 1, 1);

    auto* right = new QVBoxLayout;
    for (const char* n : {"ButonTerminare", "ColorButton2", "ButonStergeFisa", "ButonEvolutie", "ButonAviz",
                          "ButonTiparesteAviz", "ButonPolitie"})
        right->addWidget(buttonNamed(n));
    right->addStretch();
    grid->addLayout(right, 1, 2);

    // Personal data, or the codes of a name found under several.
    auto* bottomLeft = new QWidget(this);
    auto* bottomLayout = new QVBoxLayout(bottomLeft);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    datePersonale_ = new QGroupBox(QStringLiteral("Date personale"), bottomLeft);
    datePersonale_->setObjectName(QStringLiteral("DatePersonale"));
    auto* form = new QGridLayout(datePersonale_);
    labelCnp_ = valueLabel(QStringLiteral("LabelCNP"), datePersonale_);
    labelNrRegistru_ = valueLabel(QStringLiteral("LabelNrRegistru"), datePersonale_);
    labelBeneficiar_ = valueLabel(QStringLiteral("LabelBeneficiar"), datePersonale_);
    labelMotiv_ = valueLabel(QStringLiteral("LabelMotiv"), datePersonale_);
    labelTipActivitate_ = valueLabel(QStringLiteral("LabelTipActivitate"), datePersonale_);
    int row = 0;
    // Each caption goes in column 0 and its value label in column 1. Afterwards row is the first
    // free row, the one ButonAlteDate takes.
    for (auto [caption, label] : {std::pair{"CNP", labelCnp_}, std::pair{"Nr. registru", labelNrRegistru_},
                                  std::pair{"Beneficiar", labelBeneficiar_}, std::pair{"Motivul", labelMotiv_},
                                  std::pair{"Tipul activitatii", labelTipActivitate_}}) {
        form->addWidget(new QLabel(QString::fromLatin1(caption), datePersonale_), row, 0);
        form->addWidget(label, row++, 1);
    }
    form->addWidget(buttonNamed("ButonAlteDate"), row, 0, 1, 2);
    form->setColumnStretch(1, 1);
    bottomLayout->addWidget(datePersonale_);
    labelDuplicati_ = new QLabel(bottomLeft);
    labelDuplicati_->setObjectName(QStringLiteral("LabelNastereDuplicati"));
    labelDuplicati_->setWordWrap(true);
    labelDuplicati_->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    bottomLayout->addWidget(labelDuplicati_);
    // Kept at least 20 rows tall; chooseName grows it when a name has more codes.
    duplicatCnp_ = new QTableWidget(20, 1, bottomLeft);
    duplicatCnp_->setObjectName(QStringLiteral("DuplicatCNP"));
    duplicatCnp_->setAccessibleName(QStringLiteral("Cod numeric personal"));
    duplicatCnp_->horizontalHeader()->hide();
    duplicatCnp_->verticalHeader()->hide();
    duplicatCnp_->verticalHeader()->setDefaultSectionSize(duplicatCnp_->fontMetrics().height() + 6);
    duplicatCnp_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    duplicatCnp_->setSelectionMode(QAbstractItemView::SingleSelection);
    duplicatCnp_->setColumnWidth(0, 200);
    bottomLayout->addWidget(duplicatCnp_, 1);
    grid->addWidget(bottomLeft, 2, 0);

    // The laboratory's buttons in two columns under the examination's, so that the dates keep their height.
    auto* reports = new QGroupBox(this);
    reports->setObjectName(QStringLiteral("GrupRaportare"));
    auto* reportLayout = new QGridLayout(reports);
    const char* const reportButtons[] = {
        "ButonRaportareDate", "ButonVizualizareDate", "ButonTiparireRaport", "ButonListare",   "ButonCoduri",
        "ButonSiglaAntet",    "ButonListaAvize",      "ButonSalveazaTabele", "ButonEtalonare", "ButonGenerareTeste"};
    // With ten buttons this gives 5 rows: i % 5 is the row and i / 5 the column, so the first five
    // fill column 0 and the next five column 1. The check box then takes row 5 across both
    // columns.
    constexpr int reportRows = int(std::size(reportButtons)) / 2;
    for (int i = 0; i < int(std::size(reportButtons)); ++i)
        reportLayout->addWidget(buttonNamed(reportButtons[i]), i % reportRows, i / reportRows);
    led_ = new QCheckBox(QStringLiteral("Activeaza butoane"), reports);
    led_->setObjectName(QStringLiteral("Led"));
    reportLayout->addWidget(led_, reportRows, 0, 1, 2);
    grid->addWidget(reports, 2, 1, 1, 2);
    // The names column takes any spare width, and the middle row takes any spare height.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    // The keyboard walks the screen as it reads: names, search, dates, the examination's buttons, the screen's,
    // the personal data, then the laboratory's. A grid is one stop; arrows move inside it.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{names_, examinari_, duplicatCnp_})
        view->setTabKeyNavigation(false);
    // The list is the Tab order. Each consecutive pair is chained with setTabOrder, so moving a
    // button in the list moves it in the walk.
    QList<QWidget*> order{names_, search_, examinari_};
    for (const char* n : {"ButonVizualizareTeste", "ButonIntroducereCH", "ButonListareTeste", "ButonProfilPsihologic",
                          "ButonProfilStres", "ButonTerminare", "ColorButton2", "ButonStergeFisa", "ButonEvolutie",
                          "ButonAviz", "ButonTiparesteAviz", "ButonPolitie", "ButonAlteDate"})
        order << buttonNamed(n);
    order << duplicatCnp_;
    for (const char* n : reportButtons)
        order << buttonNamed(n);
    order << led_;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The other personal data, over the group; a press hides it, as does its cross or Esc.
    panelAlteDate_ = new QFrame(datePersonale_);
    panelAlteDate_->setObjectName(QStringLiteral("PanelAlteDate"));
    panelAlteDate_->setFrameShape(QFrame::Box);
    panelAlteDate_->setAutoFillBackground(true);
    auto* other = new QGridLayout(panelAlteDate_);
    labelLocalit_ = valueLabel(QStringLiteral("LabelLocalit"), panelAlteDate_);
    labelDomiciliu_ = valueLabel(QStringLiteral("LabelDomiciliu"), panelAlteDate_);
    labelFunctie_ = valueLabel(QStringLiteral("LabelFunctie"), panelAlteDate_);
    labelNivel_ = valueLabel(QStringLiteral("LabelNivel"), panelAlteDate_);
    row = 0;
    for (auto [caption, label] :
         {std::pair{"Localit. nasterii:", labelLocalit_}, std::pair{"Domiciliul:", labelDomiciliu_},
          std::pair{"Functia:", labelFunctie_}, std::pair{"Nivel studii:", labelNivel_}}) {
        other->addWidget(new QLabel(QString::fromLatin1(caption), panelAlteDate_), row, 0);
        other->addWidget(label, row++, 1);
    }
    other->setColumnStretch(1, 1);
    EventAction::hideOnPress(panelAlteDate_, panelAlteDate_);
    PanelCloser::withCloseButton(panelAlteDate_, {}, QStringLiteral("Alte date personale"));

    // The manually entered tests done at the examination, over the dates; a press on the panel hides it.
    panelDetalii_ = new QFrame(this);
    panelDetalii_->setObjectName(QStringLiteral("PanelDetalii"));
    panelDetalii_->setFrameShape(QFrame::Box);
    panelDetalii_->setAutoFillBackground(true);
    auto* tests = new QVBoxLayout(panelDetalii_);
    // Sixteen flat buttons, l1 to l16. Button i shows the card for entry i-1 of
    // sel_.TesteEfectuate, and chooseExamination shows only as many as there are entries.
    for (int i = 1; i <= 16; ++i) {
        auto* l = new QPushButton(panelDetalii_);
        l->setObjectName(QStringLiteral("l%1").arg(i));
        l->setFlat(true);
        l->setStyleSheet(QStringLiteral("text-align: left; color: navy; font-weight: bold;"));
        // i is captured by value, so each button keeps its own index.
        connect(l, &QPushButton::clicked, this, [this, i] { showResultCard(i - 1); });
        tests->addWidget(l);
        testLabels_ << l;
    }
    tests->addStretch();
    EventAction::hideOnPress(panelDetalii_, panelDetalii_);
    PanelCloser::withCloseButton(panelDetalii_, {}, QStringLiteral("Teste pe aparate"));

    card_ = new RichTextView(this);
    card_->setObjectName(QStringLiteral("Buletinas"));
    // Field names are padded to one width: the values line up only in a fixed-pitch font.
    card_->document()->setDefaultFont(QFont(QStringLiteral("Liberation Mono"), 10));
    // The two file buttons are siblings laid over the card, not its children, so hiding the card
    // must hide them too.
    const auto hideCard = [this] {
        card_->hide();
        printList_->hide();
        saveList_->hide();
    };
    // A press anywhere on the card's text hides it, as its close button does.
    EventAction::install(card_->viewport(), QEvent::MouseButtonPress, hideCard);
    PanelCloser::withCloseButton(card_, hideCard);
    printList_ =
        ArchiveStyle::button(QStringLiteral("TIPARESTE LISTA TESTE"), QStringLiteral("ButonTiparesteLista"), this);
    saveList_ =
        ArchiveStyle::button(QStringLiteral("SALVEAZA FISIER LISTARE"), QStringLiteral("ButonSalveazaFisier"), this);
    // These buttons act on whatever document the card holds at the time: printing it, or saving it
    // under the chosen person's name and date.
    connect(printList_, &QPushButton::clicked, this, &TArhivaSoferiForma::printCard);
    connect(saveList_, &QPushButton::clicked, this, &TArhivaSoferiForma::saveCard);
    PanelCloser::escapeClosesFrontPanel(this);

    // The person's results across examinations, over the whole screen below the strip.
    evolutie_ = new PanelEvolutie(this);

    // A single click or a moving key only resets the choice. The dates and personal data of the
    // previous person go away until a name is chosen by double click or Enter.
    connect(names_, &QListView::clicked, this, [this] { reset(true); });
    EventAction::onMovingKey(names_, [this] { reset(true); });
    connect(names_, &QListView::doubleClicked, this, &TArhivaSoferiForma::chooseName);
    // Enter chooses what a double click chooses, so that the keyboard alone finds an examination.
    EventAction::onEnter(names_, [this] { chooseName(names_->currentIndex()); });
    EventAction::onEnter(duplicatCnp_, [this] { chooseCnp(duplicatCnp_->currentRow()); });
    EventAction::onEnter(examinari_, [this] { chooseExamination(examinari_->currentRow()); });
    // The typed letters are looked up in the list of names, which NameList::quickSearch moves to.
    connect(search_, &QLineEdit::returnPressed, this, [this] { NameList::quickSearch(names_, search_->text()); });
    connect(duplicatCnp_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { chooseCnp(r); });
    connect(examinari_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { chooseExamination(r); });
}

// Right after registering, applyStage works out the button states again, so a button whose stage
// already allows it is enabled at once.
void TArhivaSoferiForma::setAction(const QString& buttonName, std::function<void()> action) {
    actions_.insert(buttonName, std::move(action));
    applyStage(stage_);
}

// Everything below the strip. With the strip's bottom at 29, the area starts at 30 and is height()
// - 30 tall.
QRect TArhivaSoferiForma::overlayArea() const {
    const int top = strip_->geometry().bottom() + 1;
    return QRect(0, top, width(), height() - top);
}

// Example: with an area from 8 to 1191 and examArea_ at 400, room is 792. A panel 900 wide with a
// minimum of 600 gets w = 792 and x = 400. With a minimum of 1000 it gets w = 1000, and x = max(8,
// min(400, 192)) = 192, which moves it left over the names.
void TArhivaSoferiForma::placePanel(QWidget* panel) const {
    const QRect area = overlayArea().adjusted(8, 4, -8, -8);
    // As wide as the room right of the name list allows, and moved left over it only when the panel cannot be
    // narrower.
    const int room = area.right() + 1 - examArea_->x();
    const QSize least = panel->minimumSizeHint();
    const int w = std::min(area.width(), std::max(least.width(), std::min(panel->width(), room)));
    const int h = std::min(area.height(), std::max(least.height(), panel->height()));
    const int x = std::max(area.left(), std::min(examArea_->x(), area.right() + 1 - w));
    panel->setGeometry(x, examArea_->y(), w, h);
}

// The name shows only past NoPerson, because reset keeps NumeCurent. The code shows whenever one
// is set, and the date only once an examination is chosen.
void TArhivaSoferiForma::showSelection() {
    QStringList parts;
    if (!sel_.NumeCurent.isEmpty() && stage_ != Stage::NoPerson)
        parts << sel_.NumeCurent;
    if (!sel_.CNPCurent.isEmpty())
        parts << QStringLiteral("CNP ") + sel_.CNPCurent;
    if (stage_ == Stage::Examination && sel_.DataExCurenta.isValid())
        parts << QStringLiteral("examinat la ") + QLocale().toString(sel_.DataExCurenta, QLocale::ShortFormat);
    selectionLabel_->setText(parts.join(QStringLiteral("    ")));
}

// findChild searches all descendants and hides the first widget with each name; names with no
// widget are skipped.
void TArhivaSoferiForma::hideControls(const QStringList& objectNames) {
    for (const QString& name : objectNames)
        if (auto* w = findChild<QWidget*>(name))
            w->hide();
}

// Names not in buttons_ are skipped. The next applyStage enables these buttons again where Rules
// allow it, except Own buttons, whose state allows keeps.
void TArhivaSoferiForma::disableButtons(const QStringList& objectNames) {
    for (const QString& name : objectNames)
        if (QPushButton* b = buttons_.value(name))
            b->setEnabled(false);
}

// Sets the named buttons back to what the current stage allows; names that are not in Rules are
// left alone.
void TArhivaSoferiForma::restoreButtons(const QStringList& objectNames) {
    for (int i = 0; i < int(std::size(Rules)); ++i) {
        const QString name = QString::fromLatin1(Rules[i].name);
        if (objectNames.contains(name))
            buttons_.value(name)->setEnabled(allows(i, stage_));
    }
}

// Enables every named button that has an action, whatever the stage; this is how an Own button
// such as ButonVizualizareDate comes back on.
void TArhivaSoferiForma::enableButtons(const QStringList& objectNames) {
    for (const QString& name : objectNames)
        if (QPushButton* b = buttons_.value(name))
            b->setEnabled(actions_.contains(name));
}

// activityKeys_ and activityNames_ are parallel lists filled together in showScreen. An unknown
// code gives an empty name.
QString TArhivaSoferiForma::activityName(QChar code) const {
    const qsizetype i = activityKeys_.indexOf(QString(code));
    return i >= 0 ? activityNames_.value(i) : QString();
}

// Without a registered action a button is never enabled, whatever its rule. For Own, the answer is
// the button's current state, so applyStage leaves it as it is.
bool TArhivaSoferiForma::allows(int rule, Stage stage) const {
    const ButtonRule& r = Rules[rule];
    const QString name = QString::fromLatin1(r.name);
    if (!actions_.contains(name))
        return false;
    switch (r.needs) {
    case Needs::Always:
        return true;
    case Needs::Person:
        return stage != Stage::NoPerson;
    case Needs::Examination:
        return stage == Stage::Examination;
    case Needs::Stres:
        return stage == Stage::Examination && stresDone_;
    case Needs::Own:
        return buttons_.value(name)->isEnabled();
    }
    return false;
}

// Each button's state is recomputed from scratch for the new stage, and then the strip is
// rewritten to match.
void TArhivaSoferiForma::applyStage(Stage stage) {
    stage_ = stage;
    for (int i = 0; i < int(std::size(Rules)); ++i)
        buttons_.value(QString::fromLatin1(Rules[i].name))->setEnabled(allows(i, stage));
    showSelection();
}

// Hides everything tied to the current person. With hideOverlays it also closes the test panel,
// the card, the notice overlays and the evolution panel. The code, the date, the tests done and
// the stress flag are cleared, but NumeCurent is kept.
void TArhivaSoferiForma::reset(bool hideOverlays) {
    for (QWidget* w : std::initializer_list<QWidget*>{datePersonale_, duplicatCnp_, labelDuplicati_, examinari_,
                                                      selectDate_, printList_, saveList_})
        w->hide();
    hideControls({QStringLiteral("PanelVizualizare")});
    if (hideOverlays) {
        for (QWidget* w : std::initializer_list<QWidget*>{panelDetalii_, card_})
            w->hide();
        hideControls(NoticeOverlays);
        evolutie_->finish();
    }
    stresDone_ = false;
    sel_.CNPCurent.clear();
    sel_.DataExCurenta = QDate();
    sel_.TesteEfectuate.clear();
    applyStage(Stage::NoPerson);
}

// The 15 names are emptied first, so positions 0 to 14 stay valid after a failure. A table without
// rows still counts as loaded, and then the names are empty.
void TArhivaSoferiForma::loadTestNames(const QString& failure) {
    sel_.DenumiriTeste = QStringList(15, QString());
    sel_.DenumiriIncarcate = false;
    try {
        Table t(dir(), Layouts::denumireManual().fileName);
        t.open();
        t.first();
        if (!t.eof())
            for (int i = 0; i < 15 && i < t.fieldCount(); ++i)
                sel_.DenumiriTeste[i] = t.asString(i);
        sel_.DenumiriIncarcate = true;
    } catch (const DatabaseError&) {
        messages().warning(failure);
    }
}

// The model is emptied first, so a failed read leaves an empty list rather than the previous one.
// Clearing the current index means no name counts as chosen.
bool TArhivaSoferiForma::loadNames() {
    nameModel_->setStringList({});
    try {
        // Each name once, read from the name's index as the rows go by: nothing the size of the archive is held.
        // No order is asked for: the list takes the language's. (An order other than the one of the distinct
        // names, such as a letter case-blind one, is refused by the archive server beside DISTINCT.)
        Query q(dir(), QStringLiteral("SELECT DISTINCT NumePrenume FROM PilotSoferi"));
        QStringList list;
        q.forEachRow([&list](const SqlStatement& row) { list << row.columnText(0); });
        nameModel_->setStringList(NameList::sortedUnique(list));
    } catch (const DatabaseError&) {
        return false;
    }
    names_->clearSelection();
    names_->setCurrentIndex(QModelIndex());
    return true;
}

// Runs on each showing. The screen is maximised and announced, and the search box is emptied. The
// aviz table is only opened here, to warn when it cannot be read. The activity codes, the test
// names and the names are then reloaded around a full reset.
void TArhivaSoferiForma::showScreen() {
    FullScreen::showMaximized(this);
    emit shown();
    search_->clear();
    try {
        Table t(dir(), Layouts::aviz().fileName);
        t.open();
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu puteti extrage informatia cu privire la tipurile de avize psihologice!"));
    }
    // Both lists are cleared and then filled a row at a time, so index i of one always matches
    // index i of the other.
    activityKeys_.clear();
    activityNames_.clear();
    try {
        Table t(dir(), Layouts::activitati().fileName);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            activityKeys_ << t.asString(0);
            activityNames_ << t.asString(1);
        }
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu puteti extrage informatia cu privire la tipurile de activitate pentru "
                                          "care se elibereaza avizul!"));
    }
    loadTestNames(QStringLiteral(
        "Nu puteti extrage informatia cu privire la denumirea testelor, deci nu veti putea vizualiza testele!"));
    reset(true);
    // A report is viewed only after it was written while the screen is shown.
    disableButtons({QStringLiteral("ButonVizualizareDate")});
    // The table password is registered before the archive is read for the names.
    TableSession::addPassword(Layouts::TablePassword);
    if (!loadNames())
        messages().warning(QStringLiteral("Arhiva de date nu poate fi deschisa"));
    try {
        Table t(dir(), Layouts::codLaborator().fileName);
        t.open();
        t.first();
        // A table without rows leaves both values empty. One that cannot be read is reported as an
        // error and closes the screen.
        sel_.CodLaboratorCurent = t.eof() ? QString() : t.asString(0);
        sel_.AntetLaborator = t.eof() ? QString() : t.asString(1);
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral("Tabelul cu codul laboratorului este alterat"));
        finish();
    }
}

// Called after Form2 deletes a record. The name is cleared as well, so the strip no longer shows a
// person who may be gone.
void TArhivaSoferiForma::refreshNames() {
    reset(true);
    sel_.NumeCurent.clear();
    if (!loadNames())
        messages().warning(QStringLiteral("Arhiva nu poate fi deschisa"));
}

// An invalid index leaves the screen reset. The query matches the name in any letter case, and
// ORDER BY rowid keeps the examinations in the order they were stored.
void TArhivaSoferiForma::chooseName(const QModelIndex& index) {
    reset(true);
    if (!index.isValid())
        return;
    names_->setCurrentIndex(index);
    sel_.NumeCurent = index.data().toString();
    sel_.ListaCNP.clear();
    try {
        // One pass over the archive gives the codes and, for a name with one code, its examinations.
        // The name whatever its letter case, as a pattern without wildcards finds it, through the name's index.
        Query q(dir(),
                QStringLiteral("SELECT * FROM  PILOTSOFERI WHERE NumePrenume =:s COLLATE NOCASE ORDER BY rowid"));
        q.setParam(0, sel_.NumeCurent);
        q.open();
        if (q.isEmpty()) {
            messages().information(QStringLiteral("Nu aveti inregistrari in arhiva de date"));
            return;
        }
        // The codes are collected once each, in the order they first appear.
        const int cnp = q.fieldIndex(QStringLiteral("CNP"));
        for (q.first(); !q.eof(); q.next())
            if (!sel_.ListaCNP.contains(q.asString(cnp)))
                sel_.ListaCNP << q.asString(cnp);
        // With one code, the same query's rows become the examinations; fillExaminations rewinds
        // them with first().
        if (sel_.ListaCNP.size() == 1) {
            sel_.CNPCurent = sel_.ListaCNP.front();
            fillExaminations(q);
            showPerson();
            return;
        }
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu se poate deschide Baza de date"));
        return;
    }
    // Several codes: the user picks one from the grid, which is kept at least 20 rows tall.
    labelDuplicati_->setText(QStringLiteral("Aveţi în baza de date  ") + QString::number(sel_.ListaCNP.size()) +
                             QStringLiteral(" persoane cu acest nume; faceţi selecţia după codul numeric personal."));
    duplicatCnp_->clearContents();
    duplicatCnp_->setRowCount(std::max<int>(20, int(sel_.ListaCNP.size())));
    for (int r = 0; r < sel_.ListaCNP.size(); ++r)
        duplicatCnp_->setItem(r, 0, new QTableWidgetItem(sel_.ListaCNP[r]));
    labelDuplicati_->show();
    duplicatCnp_->show();
}

// Rows outside the list of codes, such as an empty row of the grid, are ignored.
void TArhivaSoferiForma::chooseCnp(int row) {
    if (row < 0 || row >= sel_.ListaCNP.size())
        return;
    sel_.CNPCurent = sel_.ListaCNP[row];
    duplicatCnp_->hide();
    labelDuplicati_->hide();
    try {
        fillExaminations(
            QStringLiteral("SELECT * FROM  PILOTSOFERI WHERE NumePrenume =:s  AND CNP=:CNP ORDER BY rowid"),
            {sel_.NumeCurent, sel_.CNPCurent});
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu se poate deschide Arhiva de date"));
        return;
    }
    // The query found no examinations for this name and code, so no person is shown.
    if (sel_.Examinari.isEmpty()) {
        messages().information(QStringLiteral("Nu aveti inregistrari in Arhiva de date"));
        return;
    }
    showPerson();
}

// The parameters are bound by position, 0 first. A DatabaseError from preparing or opening the
// query goes to the caller.
void TArhivaSoferiForma::fillExaminations(const QString& sql, const QVariantList& params) {
    Query q(dir(), sql);
    for (int i = 0; i < params.size(); ++i)
        q.setParam(i, params[i]);
    q.open();
    fillExaminations(q);
}

// Columns are read by fixed positions in PilotSoferi: 10 is the date, 0 the register number, 3 the
// beneficiary, 6 the activity codes, and so on. Columns 4 and 5 are joined as "4;5", so A and B
// give "A;B".
void TArhivaSoferiForma::fillExaminations(Query& q) {
    sel_.Examinari.clear();
    for (q.first(); !q.eof(); q.next()) {
        ExaminationRow r;
        r.date = q.asDate(10);
        r.nrRegistru = q.asInteger(0);
        r.beneficiar = q.asString(3);
        r.motiv = q.asString(4) + QLatin1Char(';') + q.asString(5);
        r.activityCodes = q.asString(6);
        r.tipActivitate = ArchiveSelection::activityText(r.activityCodes, activityKeys_, activityNames_);
        r.codLaborator = q.asString(7);
        r.codPsiholog = q.asString(8);
        r.localitNastere = q.asString(13);
        r.domiciliu = q.asString(14);
        r.functia = q.asString(15);
        r.nivelStudii = q.asString(16);
        sel_.Examinari << r;
    }
    examinari_->clearContents();
    // At least 50 rows, so that a short list keeps the grid's height and a cleared grid shows no
    // rows left over from before.
    examinari_->setRowCount(std::max<int>(50, int(sel_.Examinari.size())));
    for (int i = 0; i < sel_.Examinari.size(); ++i) {
        const ExaminationRow& r = sel_.Examinari[i];
        const QStringList cells{ArchiveSelection::dateText(r.date),
                                QString::number(r.nrRegistru),
                                r.beneficiar,
                                r.motiv,
                                r.tipActivitate,
                                r.localitNastere,
                                r.domiciliu,
                                r.functia,
                                r.nivelStudii};
        for (int c = 0; c < cells.size(); ++c)
            examinari_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

// The labels that belong to one examination are cleared, since no date is chosen yet; only the
// code is shown.
void TArhivaSoferiForma::showPerson() {
    examinari_->show();
    selectDate_->show();
    datePersonale_->show();
    panelAlteDate_->hide();
    labelCnp_->setText(sel_.CNPCurent);
    for (QLabel* l : {labelNrRegistru_, labelBeneficiar_, labelMotiv_, labelTipActivitate_, labelLocalit_,
                      labelDomiciliu_, labelFunctie_, labelNivel_})
        l->clear();
    applyStage(Stage::Person);
    // The next step is a date: the keyboard goes there, on the first.
    examinari_->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    examinari_->setFocus(Qt::OtherFocusReason);
}

// The test names are read again on each choice. The overlays close before the row is checked, so
// an invalid row closes them without changing the choice.
void TArhivaSoferiForma::chooseExamination(int row) {
    loadTestNames(QStringLiteral("Nu puteti extrage informatia cu privire la denumirea testelor pe aparate, deci nu "
                                 "veti putea vizualiza testele!"));
    panelDetalii_->hide();
    card_->hide();
    hideControls(NoticeOverlays);
    if (row < 0 || row >= sel_.Examinari.size())
        return;
    printList_->hide();
    saveList_->hide();
    panelAlteDate_->hide();
    hideControls({QStringLiteral("PanelVizualizare")});
    examinari_->selectRow(row); // chosen by Enter as by a click
    const ExaminationRow& r = sel_.Examinari[row];
    labelNrRegistru_->setText(QString::number(r.nrRegistru));
    labelBeneficiar_->setText(r.beneficiar);
    labelMotiv_->setText(r.motiv);
    labelTipActivitate_->setText(r.tipActivitate);
    labelLocalit_->setText(r.localitNastere);
    labelDomiciliu_->setText(r.domiciliu);
    labelFunctie_->setText(r.functia);
    labelNivel_->setText(r.nivelStudii);

    // The row listed is the one chosen: a code examined under two names on one day keeps them apart.
    sel_.DataExCurenta = r.date;
    // Each character of activityCodes names one activity, at most 30 of them. For codes "AC",
    // entry 0 holds A's name and entry 1 holds C's. LungimeActivitati counts every character,
    // including any past 30.
    sel_.DenumiriActivitati = QStringList(30, QString());
    for (int i = 0; i < r.activityCodes.size() && i < 30; ++i)
        if (const qsizetype k = activityKeys_.indexOf(QString(r.activityCodes[i])); k >= 0)
            sel_.DenumiriActivitati[i] = activityNames_.value(k);
    sel_.LungimeActivitati = int(r.activityCodes.size());
    sel_.NrRegistru = r.nrRegistru;
    sel_.CodPsihologCurent = r.codPsiholog;
    sel_.CodLaboratorCurent = r.codLaborator;
    sel_.Beneficiar = r.beneficiar;
    sel_.DataNasterii = Cnp::birthDate(sel_.CNPCurent);

    // An examination without a row of tests done shows none, whatever the previous one had.
    stresDone_ = false;
    sel_.TesteEfectuate.clear();
    try {
        Table t(dir(), Layouts::testEfSoferi().fileName);
        t.open();
        // The tests row is found by code and examination date. A "D" at the stress position sets
        // stresDone_, and each of the 15 manual positions holding "D" is recorded. p < fieldCount
        // guards a shorter table.
        if (t.locate(Layouts::ArchiveKey, {sel_.CNPCurent, sel_.DataExCurenta})) {
            stresDone_ = t.asString(ArchiveSelection::StresPosition) == QLatin1String("D");
            for (int p = ArchiveSelection::FirstManualPosition; p < ArchiveSelection::FirstManualPosition + 15; ++p)
                if (p < t.fieldCount() && t.asString(p) == QLatin1String("D"))
                    sel_.TesteEfectuate << p;
        }
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu puteti extrage informatia despre testele efectuate"));
    }
    // The first TesteEfectuate.size() buttons show the tests' names; the rest are hidden and
    // cleared.
    for (int i = 0; i < testLabels_.size(); ++i) {
        const bool used = i < sel_.TesteEfectuate.size();
        testLabels_[i]->setVisible(used);
        testLabels_[i]->setText(used ? sel_.manualTestName(sel_.TesteEfectuate[i]) : QString());
    }
    applyStage(Stage::Examination);
}

void TArhivaSoferiForma::showTestPanel() {
    printList_->hide();
    saveList_->hide();
    if (!sel_.DenumiriIncarcate) {
        messages().information(QStringLiteral("Nu aveti informatia despre denumirea testelor!"));
        return;
    }
    // Over the dates and their caption, which would otherwise stand above the tests' names.
    const QRect area = selectDate_->geometry().united(examinari_->geometry()).translated(examArea_->pos());
    // At least 320 wide and tall enough for every test button.
    panelDetalii_->setGeometry(area.x(), area.y(), std::max(area.width(), 320),
                               std::max(area.height(), panelDetalii_->minimumSizeHint().height()));
    panelDetalii_->show();
    panelDetalii_->raise();
}

// The dates are passed in the order of sel_.Examinari, that is, the archive's row order.
void TArhivaSoferiForma::showEvolution() {
    QList<QDate> dates;
    for (const ExaminationRow& r : sel_.Examinari)
        dates << r.date;
    evolutie_->setGeometry(overlayArea());
    evolutie_->showFor(dir(), sel_.NumeCurent, sel_.CNPCurent, dates);
}

// The heading replaces the card's text. The cursor then goes to the end so the results follow it.
// When the test's row is missing, the card keeps only the heading and the message says why.
void TArhivaSoferiForma::showResultCard(int labelIndex) {
    if (labelIndex < 0 || labelIndex >= sel_.TesteEfectuate.size())
        return;
    ResultCard::writeHeading(*card_->document(), sel_);
    card_->setGeometry(overlayArea());
    card_->show();
    card_->raise();
    QTextCursor c(card_->document());
    c.movePosition(QTextCursor::End);
    ResultCard::appendResults(c, dir(), sel_, sel_.TesteEfectuate[labelIndex]);
}

// With buttons 36 high, bar is 52, so the card ends 52 pixels above the bottom and the buttons sit
// 9 pixels below it. The save button ends 12 pixels from the right edge, and the print button sits
// 16 pixels to its left.
void TArhivaSoferiForma::showCardWithFileButtons() {
    // The card stops above a bar of its two buttons, so that they cover none of its lines.
    const QRect area = overlayArea();
    const int w = std::max({260, printList_->sizeHint().width(), saveList_->sizeHint().width()});
    const int h = std::max(36, printList_->sizeHint().height());
    const int bar = h + 16;
    card_->setGeometry(area.adjusted(0, 0, 0, -bar));
    card_->show();
    card_->raise();
    printList_->setGeometry(area.right() - 2 * w - 28, area.bottom() - bar + 9, w, h);
    saveList_->setGeometry(area.right() - w - 12, area.bottom() - bar + 9, w, h);
    for (QWidget* b : {printList_, saveList_}) {
        b->show();
        b->raise();
    }
}

void TArhivaSoferiForma::printCard() {
    printService().printDocument(QStringLiteral("FISA PERSONALA"), *card_->document());
}

// The file is named from the chosen name and examination date and goes in the data directory. An
// existing file is replaced only after the user agrees.
void TArhivaSoferiForma::saveCard() {
    const QString name = ResultCard::fileName(sel_.NumeCurent, sel_.DataExCurenta);
    const QString path = QDir(dir()).filePath(name);
    if (QFile::exists(path) &&
        !messages().question(QStringLiteral("Fisierul exista! Scrieti peste el?"), Messages::Kind::Information))
        return;
    if (!card_->saveFile(path)) {
        messages().error(QStringLiteral("Fisierul ") + name + QStringLiteral(" nu a putut fi scris!"));
        return;
    }
    // The whole path: the card lands in the data directory, which the psychologist may not know by heart.
    messages().information(QStringLiteral("Fisierul ") + path + QStringLiteral(" a fost salvat"));
}

// No first line means the password file is missing, and an empty line means it is damaged; either
// stops the deletion. Otherwise Form2 gets the line, the chosen name and code, and the test names.
void TArhivaSoferiForma::deleteRecord() {
    const auto line = PasswordFile::firstLine(dir());
    if (!line) {
        messages().warning(
            QStringLiteral("Nu aveti fisierul cu  parola si fara aceasta nu veti putea face operatia de stergere"));
        return;
    }
    if (line->isEmpty()) {
        messages().warning(QStringLiteral("Fisierul cu parola este alterat"));
        return;
    }
    form2_->start(dir(), *line, sel_.NumeCurent, sel_.CNPCurent, sel_.DenumiriTeste);
}

// An existing file is checked before its first line is read, so a damaged file is told apart from
// a missing one. With no file, the dialog starts with an empty line and false.
void TArhivaSoferiForma::changePassword() {
    if (PasswordFile::exists(dir())) {
        const QByteArray line = PasswordFile::firstLine(dir()).value_or(QByteArray());
        if (line.isEmpty()) {
            messages().warning(QStringLiteral("Fisierul cu parola este alterat"));
            return;
        }
        passwordDlg_->start(dir(), line, true);
        return;
    }
    messages().information(QStringLiteral("Nu aveti parola; introduceti o parola"));
    passwordDlg_->start(dir(), QByteArray(), false);
}

// The dialogs may not have been given yet, so each is checked before it is hidden. closed is
// emitted after the screen hides.
void TArhivaSoferiForma::finish() {
    for (QWidget* w : std::initializer_list<QWidget*>{passwordDlg_, form2_})
        if (w)
            w->hide();
    hide();
    emit closed();
}
