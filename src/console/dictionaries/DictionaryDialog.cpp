/*
 * Builds the frame every dictionary dialog shares and ties it to its panels. Close buttons go into
 * a top bar ahead of a trailing stretch, panels go into a body layout under the search row, and a
 * status bar's second label shows status tips. The first panel added becomes current unless
 * setCurrentPanel picks another; search and the enabling of the search row follow that panel. A
 * program-driven show runs prepare, which opens the current panel on the working directory, and
 * then places the window. done runs release, so every panel is closed however the dialog ends.
 */
#include "DictionaryDialog.h"

#include "battery/BatteryStyle.h"
#include "ui/ColorButton.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

// Serves as the dialog's own tool tip and status tip, and as the hint label's first text. event()
// falls back to the dialog's status tip when a control has none.
const QString DictionaryDialog::OwnHint =
    QStringLiteral("Cautarea se poate face doar dupa anularea sau validarea eventualelor modificari");

namespace {

// Sets both tips so the same text shows on hover and, through the StatusTip event, in the hint
// panel.
void setHint(QWidget* w, const QString& hint) {
    w->setToolTip(hint);
    w->setStatusTip(hint);
}

// Draws on an 18 by 18 transparent square, matching the icon size set on the search button. The
// ring spans 2.5 to 11.5, and a round-capped handle runs from (11, 11) to (15.5, 15.5).
QPixmap magnifierPixmap(const QColor& colour) {
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    p.drawEllipse(QRectF(2.5, 2.5, 9, 9));
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(15.5, 15.5));
    return pm;
}

// Disabled in the navigator's own grey rather than the style's washed-out copy, so it stays legible.
QIcon magnifier() {
    QIcon icon(magnifierPixmap(QColor(0, 0, 128)));
    icon.addPixmap(magnifierPixmap(QColor(112, 112, 112)), QIcon::Disabled);
    return icon;
}

} // namespace

// Zero outer margins and spacing let the top bar and the status bar reach the dialog's edges.
DictionaryDialog::DictionaryDialog(QWidget* parent) : QDialog(parent) {
    setHint(this, OwnHint);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("topBar"));
    BatteryStyle::panel(top);
    topBar_ = new QHBoxLayout(top);
    topBar_->setContentsMargins(8, 6, 8, 6);
    // Close buttons are inserted before this stretch, so they line up from the left in the order
    // they are added.
    topBar_->addStretch();
    root->addWidget(top);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(10, 8, 10, 8);
    content->setSpacing(6);
    auto* searchRow = new QHBoxLayout;
    beginsWith_ = new QCheckBox(this);
    beginsWith_->setObjectName(QStringLiteral("beginsWithBox"));
    setHint(beginsWith_, QStringLiteral("Daca este bifat cautarea este dupa text la inceput"));
    beginsWith_->setAccessibleName(QStringLiteral("Cautare dupa text la inceput"));
    searchEdit_ = new QLineEdit(this);
    content->addWidget(BatteryStyle::label(QStringLiteral("Tastati cateva litere in casuta de cautare de mai jos"),
                                           searchEdit_, this));
    searchEdit_->setObjectName(QStringLiteral("searchEdit"));
    setHint(searchEdit_,
            QStringLiteral("Scrieti un fragment de cuvant; sunt afisate inregistrarile care contin acel fragment "));
    searchButton_ = new QPushButton(this);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setIcon(magnifier());
    searchButton_->setIconSize(QSize(18, 18));
    searchButton_->setMinimumSize(40, 26);
    // With auto-default off, Enter in the search edit does not press the button.
    searchButton_->setAutoDefault(false);
    setHint(searchButton_,
            QStringLiteral("Initiaza cautarea, numai  daca  ati validat sau anulat eventuale modificari"));
    searchButton_->setAccessibleName(QStringLiteral("Cauta"));
    searchRow->addWidget(beginsWith_);
    searchRow->addWidget(searchEdit_, 1);
    searchRow->addWidget(searchButton_);
    content->addLayout(searchRow);
    body_ = new QHBoxLayout;
    body_->setSpacing(10);
    // Stretch 1 gives the panels all spare height.
    content->addLayout(body_, 1);
    root->addLayout(content, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setSizeGripEnabled(false);
    auto* first = new QLabel(statusBar_);
    first->setMinimumWidth(60);
    hint_ = new QLabel(OwnHint, statusBar_);
    hint_->setObjectName(QStringLiteral("hintPanel"));
    for (QLabel* l : {first, hint_}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    statusBar_->addWidget(first);
    statusBar_->addWidget(hint_, 1);
    root->addWidget(statusBar_);

    connect(searchButton_, &QPushButton::clicked, this, &DictionaryDialog::runSearch);
    // No panel exists yet, so the search edit and button start disabled. They are enabled by
    // prepare or setCurrentPanel, not by addPanel.
    updateSearchRow();
}

ColorButton* DictionaryDialog::addCloseButton(const QString& text, const QString& objectName) {
    auto* b = BatteryStyle::button(text, objectName, this);
    b->setAutoDefault(false);
    b->setMinimumWidth(b->sizeHint().width() + 24);
    // Inserts at count() - 1, which is just before the stretch. The width adds 24 pixels of
    // padding to the size hint.
    topBar_->insertWidget(topBar_->count() - 1, b);
    return b;
}

DictionaryPanel* DictionaryDialog::addPanel(const DictionaryDefinition& definition) {
    auto* panel = new DictionaryPanel(definition, this);
    panels_ << panel;
    body_->addWidget(panel, 3);
    connect(panel, &DictionaryPanel::writingChanged, this, &DictionaryDialog::updateSearchRow);
    // Only the first panel added becomes current. Nothing is hidden here; setCurrentPanel does the
    // hiding.
    if (!current_)
        current_ = panel;
    return panel;
}

void DictionaryDialog::setCurrentPanel(DictionaryPanel* panel) {
    current_ = panel;
    for (DictionaryPanel* p : panels_)
        p->setVisible(p == panel);
    updateSearchRow();
}

// Clears the search row first, then opens the current panel on QDir::currentPath() and shows it,
// since setCurrentPanel may have hidden it.
void DictionaryDialog::prepare() {
    beginsWith_->setChecked(false);
    searchEdit_->clear();
    if (current_) {
        current_->open(QDir::currentPath());
        current_->show();
    }
    updateSearchRow();
}

// Closes every panel, hidden ones included, so no panel keeps a row being written.
void DictionaryDialog::release() {
    for (DictionaryPanel* p : panels_)
        p->close();
}

void DictionaryDialog::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as a restore, so prepare runs only for
    // show() or exec() and not on every restore.
    if (!event->spontaneous()) {
        prepare();
        // A dialog opened from another covers it whole: a strip of the one below (its status bar cut in half)
        // would read as part of this one.
        if (auto* below = qobject_cast<DictionaryDialog*>(parentWidget()); below && below->isVisible()) {
            // expandedTo takes the larger of each dimension. For example, 400x300 over a 500x250
            // dialog becomes 500x300.
            resize(size().expandedTo(below->size()));
            WindowPlacement::centreOver(this, below);
        } else if (QWidget* owner = WindowPlacement::ownerWindow(); !parentWidget() && owner && owner != this) {
            WindowPlacement::centreOver(this, owner); // made once without a parent: over the screen it serves
        }
    }
    QDialog::showEvent(event);
}

// release runs before QDialog::done, so pending rows are dropped before exec() returns, for
// accept, reject and close alike.
void DictionaryDialog::done(int result) {
    release();
    QDialog::done(result);
}

bool DictionaryDialog::event(QEvent* event) {
    // The long hint of the control under the mouse; where it has none, the dialog's own.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Returning true stops QDialog's own handling of the tip.
        hint_->setText(tip.isEmpty() ? statusTip() : tip);
        return true;
    }
    return QDialog::event(event);
}

void DictionaryDialog::runSearch() {
    if (current_)
        current_->search(searchEdit_->text(), beginsWith_->isChecked());
}

void DictionaryDialog::updateSearchRow() {
    // Only the edit and the button are switched; the begins-with box stays enabled.
    const bool available = current_ && !current_->inScriere();
    searchEdit_->setEnabled(available);
    searchButton_->setEnabled(available);
}
