#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;

// A panel that opens over a screen and goes away again. Esc inside it closes it; when it appears it takes the
// keyboard (its first box) and when it goes it gives the keyboard back where it was. A panel without a closing
// button of its own gets one: a cross at the right of a strip above its content, so that it covers nothing.
class PanelCloser : public QObject {
    Q_OBJECT

public:
    // The panel closes through `close` (hiding it when empty); a caption, if given, sits at the strip's left.
    static PanelCloser* withCloseButton(QWidget* panel, std::function<void()> close = {}, const QString& caption = {});
    // Esc alone: a panel whose own press closes it (a pop-up list), too small for a strip.
    static PanelCloser* withEscape(QWidget* panel, std::function<void()> close = {});
    // The panel has its own way out (a "Renunta", an "AM TERMINAT"): Esc presses it.
    static PanelCloser* withButton(QWidget* panel, QAbstractButton* closing);
    // The closer of a panel; null when it has none.
    static PanelCloser* of(const QWidget* panel);
    // Esc that reaches `window` itself (the keyboard outside every panel) closes the panel in front.
    static void escapeClosesFrontPanel(QWidget* window);
    // The visible panel in front among `window`'s descendants that has a closer; null when none is open.
    static QWidget* frontPanel(QWidget* window);

    // The strip's height: what a panel with a close button keeps free above its content.
    static int stripHeight();

    void close();
    QAbstractButton* closeButton() const { return closeButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelCloser(QWidget* panel, std::function<void()> close);
    void placeStrip();
    void takeFocus();
    void giveFocusBack();

    QWidget* panel_;
    std::function<void()> close_;
    QAbstractButton* closeButton_ = nullptr;
    QLabel* caption_ = nullptr;
    QPointer<QWidget> focusBefore_;
};
