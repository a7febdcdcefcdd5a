/*
 * Egret's main window, which shows the built profile on a chart above a read-only detail box. The
 * constructor only creates the widgets and connects them. The first showEvent runs build once: it
 * either fills the chart from the profile ProfileBuilder returns, or marks the window failed and
 * queues its close. A click on a red row marker calls showDetails, which fills the detail box from
 * ProfileDetails::lines. Both print buttons call printChart, which hides the detail box and prints
 * the chart under its plain title text.
 */
#include "TEgretForma.h"

#include "ProfileChartView.h"
#include "chart/ChartPrinting.h"
#include "core/ProfileBuilder.h"
#include "core/ProfileDetails.h"
#include "layouts/Layouts.h"
#include "tables/TableSession.h"
#include "ui/ColorButton.h"
#include "ui/FullScreen.h"
#include "ui/Messages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QVBoxLayout>

TEgretForma::TEgretForma(QString dataDir, QWidget* parent) : QMainWindow(parent), dataDir_(std::move(dataDir)) {
    setObjectName(QStringLiteral("TEgretForma"));
    setWindowTitle(QStringLiteral("Egret"));
    // The window is made frameless through FullScreen::makeFrameless.
    FullScreen::makeFrameless(this);
    // The tables are protected: the password goes to the engine before anything opens one.
    TableSession::addPassword(Layouts::TablePassword);

    terminare_ = menuBar()->addAction(QStringLiteral("TERMINARE "));
    terminare_->setObjectName(QStringLiteral("menuTerminare"));
    connect(terminare_, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    setCentralWidget(central);

    auto* top = new QHBoxLayout;
    detalii_ = new QPlainTextEdit(central);
    detalii_->setObjectName(QStringLiteral("EditDetalii"));
    detalii_->setAccessibleName(QStringLiteral("Detalii"));
    detalii_->setReadOnly(true);
    detalii_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont serif(QStringLiteral("Times New Roman"), 11);
    serif.setStyleHint(QFont::Serif);
    serif.setBold(true);
    detalii_->setFont(serif);
    // The box is sized for six lines plus 12 pixels; with a line spacing of 17 it is 114 pixels
    // high.
    detalii_->setFixedHeight(QFontMetrics(serif).lineSpacing() * 6 + 12);
    top->addWidget(detalii_, 1);

    tiparesteSus_ = new ColorButton(QStringLiteral("Tipareste"), central);
    tiparesteSus_->setObjectName(QStringLiteral("ButonTiparesteSus"));
    tiparesteSus_->setColor(QColor(0, 128, 128));
    tiparesteSus_->setTextColor(Qt::white);
    QFont buttonFont = tiparesteSus_->font();
    buttonFont.setBold(true);
    tiparesteSus_->setFont(buttonFont);
    tiparesteSus_->setMinimumSize(110, 36);
    top->addWidget(tiparesteSus_, 0, Qt::AlignTop | Qt::AlignRight);
    layout->addLayout(top);

    grafic_ = new ProfileChartView(central);
    layout->addWidget(grafic_, 1);
    // The plain button lies over the chart's top left corner.
    tiparesteGrafic_ = new QPushButton(QStringLiteral("Tipareste"), grafic_);
    tiparesteGrafic_->setObjectName(QStringLiteral("ButonTiparesteGrafic"));
    tiparesteGrafic_->move(6, 6);
    tiparesteGrafic_->adjustSize();

    connect(tiparesteSus_, &QPushButton::clicked, this, &TEgretForma::printChart);
    connect(tiparesteGrafic_, &QPushButton::clicked, this, &TEgretForma::printChart);
    connect(grafic_, &ProfileChartView::rowMarkerClicked, this, &TEgretForma::showDetails);
    // Calling statusBar() creates the status bar, where the chart's status tip can appear.
    statusBar();
}

TEgretForma::~TEgretForma() = default;

void TEgretForma::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as restoring the window after it was minimised, do not build the profile
    // or write the tables again.
    if (built_)
        return;
    built_ = true;
    build();
}

void TEgretForma::build() {
    // Each message the builder reports is shown through messages().plain, in the order it arrives.
    ProfileBuilder builder(dataDir_, [](const QString& text) { messages().plain(text); });
    profile_ = builder.build();
    if (!profile_) {
        failed_ = true;
        // Closed from the event loop: the window is still being shown here.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    grafic_->fill(*profile_);
}

void TEgretForma::showDetails(int clickIndex) {
    // Without a profile there is nothing to describe, so the click is ignored.
    if (!profile_)
        return;
    detalii_->clear();
    // The box is shown again here because printChart hides it.
    detalii_->setVisible(true);
    detalii_->setEnabled(true);
    detalii_->raise();
    for (const QString& line : ProfileDetails::lines(*profile_, clickIndex))
        detalii_->appendPlainText(line);
    // The box then shows the text from its first line, not from the last line appended.
    detalii_->moveCursor(QTextCursor::Start);
    detalii_->ensureCursorVisible();
}

void TEgretForma::printChart() {
    detalii_->hide();
    // Activating the layout right away lets the chart take the space the hidden box freed before
    // it is printed.
    if (QLayout* l = centralWidget()->layout())
        l->activate();
    ChartPrinting::print(*grafic_, grafic_->titleText());
}
