/*
 * Attaches closing and focus behaviour to panels shown over a screen. A PanelCloser is a child of
 * its panel, is recorded in a dynamic property so `of` can find it, and filters the panel's
 * events. Show places the strip and moves the keyboard into the panel, Hide hands it back, Resize
 * re-places the strip, and a bare Esc calls close. withCloseButton adds the cross, an optional
 * caption and the reserved strip. escapeClosesFrontPanel adds a window-level filter that sends Esc
 * reaching the window to the panel that frontPanel finds.
 */
#include "PanelCloser.h"

#include "RichTextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

namespace {

// The property holds the closer as a QObject*, so `of` can recover it with qobject_cast; a panel
// without one yields null.
const char* const CloserProperty = "varden.panelCloser";

class FrontPanelEscape : public QObject {
public:
    // Parented to the window, so the filter is deleted with it.
    explicit FrontPanelEscape(QWidget* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // The key is consumed only when some panel is open; otherwise the window handles Esc
            // as usual.
            if (QWidget* front = PanelCloser::frontPanel(window_)) {
                PanelCloser::of(front)->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

// Only Esc with no modifier counts, so Shift+Esc and the like reach the panel's own widgets.
bool isEscape(QEvent* event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
           static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
}

} // namespace

// The constructor is private, so closers are made only through the factory functions. As the
// panel's child, the closer is deleted with its panel.
PanelCloser::PanelCloser(QWidget* panel, std::function<void()> close)
    : QObject(panel), panel_(panel), close_(std::move(close)) {
    panel->setProperty(CloserProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    panel->installEventFilter(this);
}

PanelCloser* PanelCloser::withCloseButton(QWidget* panel, std::function<void()> close, const QString& caption) {
    auto* closer = new PanelCloser(panel, std::move(close));
    auto* button = new QToolButton(panel);
    button->setObjectName(QStringLiteral("ButonInchide"));
    button->setText(QStringLiteral("X"));
    button->setAccessibleName(QStringLiteral("Inchide"));
    button->setToolTip(QStringLiteral("Inchide (Esc)"));
    button->setAutoRaise(true);
    // Esc is the keyboard's way out: the cross is no Tab stop between the panel's own boxes.
    button->setFocusPolicy(Qt::NoFocus);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // The cross goes through close(), so it does exactly what Esc does.
    connect(button, &QToolButton::clicked, closer, &PanelCloser::close);
    closer->closeButton_ = button;
    if (!caption.isEmpty()) {
        closer->caption_ = new QLabel(caption, panel);
        closer->caption_->setObjectName(QStringLiteral("TitluPanel"));
        closer->caption_->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    }
    // The strip is kept free of the panel's own content.
    if (auto* view = qobject_cast<RichTextView*>(panel)) {
        // A RichTextView reserves the strip through its own top margin. Other panels get
        // stripHeight added to their top contents margin: with a top margin of 9 and a strip of
        // 26, it becomes 35.
        view->setTopMargin(stripHeight());
        view->setAutoFillBackground(true); // the strip is the view's own, not a window onto what lies behind
        // The view's scroll bar runs the panel's whole height: the cross keeps to its left, wherever it comes and goes.
        view->verticalScrollBar()->installEventFilter(closer);
    } else {
        const QMargins m = panel->contentsMargins();
        panel->setContentsMargins(m.left(), m.top() + stripHeight(), m.right(), m.bottom());
    }
    // First placement; later Resize and Show events, and the scroll bar's events, place the strip
    // again.
    closer->placeStrip();
    return closer;
}

PanelCloser* PanelCloser::withEscape(QWidget* panel, std::function<void()> close) {
    return new PanelCloser(panel, std::move(close));
}

PanelCloser* PanelCloser::withButton(QWidget* panel, QAbstractButton* closing) {
    // Esc clicks the panel's own button, so that button's handlers do the closing.
    return new PanelCloser(panel, [closing] { closing->click(); });
}

PanelCloser* PanelCloser::of(const QWidget* panel) {
    // A widget without the property gives a null QObject*, and qobject_cast of null is null.
    return qobject_cast<PanelCloser*>(panel->property(CloserProperty).value<QObject*>());
}

void PanelCloser::escapeClosesFrontPanel(QWidget* window) {
    window->installEventFilter(new FrontPanelEscape(window));
}

QWidget* PanelCloser::frontPanel(QWidget* window) {
    // Later children are painted over earlier ones; a panel open inside a panel is in front of it.
    const QObjectList& children = window->children();
    // Depth-first from the last child: an open panel inside a visible child wins over the child
    // itself. Windows and hidden widgets are skipped together with everything under them.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        if (QWidget* inner = frontPanel(w))
            return inner;
        if (of(w))
            return w;
    }
    return nullptr;
}

int PanelCloser::stripHeight() {
    // The application font's line height plus 12 pixels: a 14-pixel font gives a 26-pixel strip.
    return QFontMetrics(QApplication::font()).height() + 12;
}

void PanelCloser::close() {
    // With no callback the panel is hidden, and its Hide event then gives the keyboard back.
    if (close_)
        close_();
    else
        panel_->hide();
}

void PanelCloser::placeStrip() {
    const int h = stripHeight();
    const QRect frame = panel_->rect();
    // The cross and caption sit within 3 pixels of the panel's edges.
    const int inset = 3; // inside a panel's raised border
    int right = frame.right() - inset;
    // isVisibleTo(view) asks about the scroll bar alone, so this works even before the panel
    // itself is shown.
    if (auto* view = qobject_cast<QAbstractScrollArea*>(panel_); view && view->verticalScrollBar()->isVisibleTo(view))
        right = view->verticalScrollBar()->mapTo(view, QPoint(0, 0)).x() - 1;
    if (closeButton_) {
        // A square of h−2 pixels whose right edge is 2 pixels left of `right`. Example: a
        // 300-pixel panel gives right 296, and with h 26 the cross spans x 271 to 294.
        closeButton_->setGeometry(right - h + 1, frame.top() + inset, h - 2, h - 2);
        closeButton_->raise();
    }
    if (caption_) {
        // The caption starts 9 pixels in and stops 12 pixels short of the cross: with right 296
        // and h 26 its width is 252, ending at x 261.
        caption_->setGeometry(frame.left() + inset + 6, frame.top() + inset, right - frame.left() - 2 * inset - h - 12,
                              h - 2);
        caption_->raise();
    }
}

void PanelCloser::takeFocus() {
    QWidget* focus = QApplication::focusWidget();
    // When the keyboard is already in the panel, nothing moves and focusBefore_ keeps the widget
    // from outside.
    if (focus && (focus == panel_ || panel_->isAncestorOf(focus)))
        return;
    focusBefore_ = focus;
    // The first box of the panel in the keyboard's order, or the panel itself when it has none.
    for (QWidget* w = panel_->nextInFocusChain(); w && w != panel_; w = w->nextInFocusChain()) {
        if (!panel_->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(panel_) && w->isEnabled()) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    panel_->setFocus(Qt::PopupFocusReason);
}

void PanelCloser::giveFocusBack() {
    // focusBefore_ is a QPointer, so a deleted widget reads as null here.
    if (!focusBefore_ || !focusBefore_->isVisible() || !focusBefore_->isEnabled())
        return;
    QWidget* focus = QApplication::focusWidget();
    // The keyboard is moved back only when it is still in the panel, nowhere, or on a hidden
    // widget; if the user has moved it elsewhere, it stays there.
    if (!focus || focus == panel_ || panel_->isAncestorOf(focus) || !focus->isVisible())
        focusBefore_->setFocus(Qt::PopupFocusReason);
    focusBefore_ = nullptr;
}

bool PanelCloser::eventFilter(QObject* watched, QEvent* event) {
    // Any object other than the panel is the view's scroll bar. Its appearing, hiding, moving or
    // resizing shifts where the cross must sit.
    if (watched != panel_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                              event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeStrip(); // the view's scroll bar
    if (watched == panel_) {
        switch (event->type()) {
        case QEvent::Resize:
            placeStrip();
            break;
        case QEvent::Show:
            placeStrip();
            // The strip is placed before the keyboard is taken.
            takeFocus();
            break;
        case QEvent::Hide:
            giveFocusBack();
            break;
        case QEvent::KeyPress:
            if (isEscape(event)) {
                close();
                // Returning true consumes the key, so it goes no further.
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
