/*
 * Builds the main menu. Four documentation buttons open an RTF page laid over the whole screen.
 * The large TESTARE button emits testingRequested, and TERMINARE either quits or starts the backup
 * program. The page view is a hidden child outside the layout; any mouse press on it hides it
 * again through the event filter. The console calls showScreen on each arrival: it hides the page,
 * parks the focus on the small hidden button and enables the methodology button.
 */
#include "TProgramForma.h"

#include "ui/ColorButton.h"
#include "ui/FullScreen.h"
#include "ui/Messages.h"
#include "ui/ProgramLauncher.h"
#include "ui/RichTextView.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor Background(0x00, 0x33, 0x66);

// Every menu button starts cream with bold dark-red text and at least 320 pixels wide; callers
// recolour it afterwards, as TESTARE does.
ColorButton* menuButton(const QString& text, const QString& name, QWidget* parent, int pointSize, int height) {
    auto* b = new ColorButton(text, parent);
    b->setObjectName(name);
    b->setColor(QColor(0xFF, 0xF0, 0xC0));
    b->setTextColor(QColor(0x80, 0x00, 0x00));
    b->setFont(QFont(QStringLiteral("Arial"), pointSize, QFont::Bold));
    b->setMinimumHeight(height);
    b->setMinimumWidth(320);
    return b;
}
} // namespace

TProgramForma::TProgramForma(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProgramForma"));
    setWindowTitle(QStringLiteral("VARDEN"));
    FullScreen::makeFrameless(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Background);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(80, 40, 80, 40);
    auto* title = new QLabel(QStringLiteral("VARDEN MORLAN"), this);
    title->setFont(QFont(QStringLiteral("Arial Black"), 40, QFont::Black));
    title->setStyleSheet(QStringLiteral("color: #FF4040;"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addStretch(1);

    auto* docs = new QGridLayout;
    methodology_ = menuButton(QStringLiteral("METODOLOGIE GENERALA"), QStringLiteral("ColorButton2"), this, 12, 48);
    auto* guide = menuButton(QStringLiteral("GHID METODOLOGIC"), QStringLiteral("ColorButton3"), this, 12, 48);
    auto* terms = menuButton(QStringLiteral("DICTIONAR DE TERMENI"), QStringLiteral("ColorButton1"), this, 12, 48);
    auto* maker = menuButton(QStringLiteral("INFORMATII PRODUCATOR"), QStringLiteral("ColorButton4"), this, 12, 48);
    docs->addWidget(methodology_, 0, 0);
    docs->addWidget(guide, 0, 1);
    docs->addWidget(terms, 1, 0);
    docs->addWidget(maker, 1, 1);
    layout->addLayout(docs);
    layout->addStretch(1);

    auto* testing = menuButton(QStringLiteral("TESTARE"), QStringLiteral("ButonExaminarePsihologica"), this, 28, 110);
    testing->setColor(QColor(0xC0, 0x00, 0x00));
    testing->setTextColor(Qt::white);
    layout->addWidget(testing, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    auto* finish = menuButton(QStringLiteral("TERMINARE"), QStringLiteral("ButonTerminare"), this, 12, 40);
    layout->addWidget(finish, 0, Qt::AlignRight);

    // A borderless button in the background's colour that only takes the focus, so no menu button looks chosen.
    butonel_ = new QPushButton(this);
    butonel_->setObjectName(QStringLiteral("Butonel"));
    butonel_->setFlat(true);
    butonel_->setFixedSize(16, 16);
    butonel_->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(Background.name()));

    editare_ = new RichTextView(this);
    editare_->setObjectName(QStringLiteral("Editare"));
    editare_->setAccessibleName(QStringLiteral("Pagina de documentatie"));
    // A scroll view's mouse presses arrive at its viewport, so the filter watches the viewport
    // rather than the view.
    editare_->viewport()->installEventFilter(this);
    editare_->hide();

    methodology_->setEnabled(false); // as designed; every showing enables it
    connect(methodology_, &QPushButton::clicked, this, [this] { showPage(QStringLiteral("MetodologieGenerala.rtf")); });
    connect(guide, &QPushButton::clicked, this, [this] { showPage(QStringLiteral("Ghid.rtf")); });
    connect(terms, &QPushButton::clicked, this, [this] { showPage(QStringLiteral("DictionarTermeni.rtf")); });
    connect(maker, &QPushButton::clicked, this, [this] { showPage(QStringLiteral("Producator.rtf")); });
    connect(testing, &QPushButton::clicked, this, &TProgramForma::testingRequested);
    connect(finish, &QPushButton::clicked, this, &TProgramForma::finish);
}

void TProgramForma::resizeEvent(QResizeEvent*) {
    // Both children are outside the layout, so they are placed on each resize. With a width of
    // 1024 the small button sits at x = 1024 - 16 - 4 = 1004, and the page fills the window less
    // 20 pixels on every side.
    butonel_->move(width() - butonel_->width() - 4, 4);
    editare_->setGeometry(rect().adjusted(20, 20, -20, -20));
}

void TProgramForma::showScreen() {
    FullScreen::showMaximized(this);
    editare_->hide();
    butonel_->setFocus();
    methodology_->setEnabled(true);
}

void TProgramForma::showPage(const QString& fileName) {
    editare_->show();
    // Raising keeps the page above the menu buttons whatever their stacking order.
    editare_->raise();
    // Clearing first means a failed load shows an empty page rather than the previous one.
    editare_->clear();
    if (!editare_->loadFile(fileName))
        messages().error(editare_->errorString()); // the view stays shown and empty until clicked
}

bool TProgramForma::eventFilter(QObject* watched, QEvent* event) {
    // Any press on the page hides it, wherever it lands.
    if (watched == editare_->viewport() && event->type() == QEvent::MouseButtonPress)
        editare_->hide();
    return QWidget::eventFilter(watched, event);
}

void TProgramForma::finish() {
    // Answering No is the only way out; Yes starts the backup and leaves the menu open.
    if (!messages().question(QStringLiteral("Faceti salvare ?"))) {
        emit quitRequested();
        return;
    }
    // The backup program runs on its own; the console stays until TERMINARE is answered No.
    ProgramLauncher::start(QStringLiteral("Oriole.exe"), QStringLiteral("Nu aveti programul de salvare tabele "));
}
