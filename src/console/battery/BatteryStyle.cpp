/*
 * Gives the battery's panels their shared look. Each helper styles or creates one kind of widget
 * with fixed fonts, colours and heights, and new widgets are returned already parented to
 * `parent`. `label` is built from `caption` and `name`, and `menuButton` from `button`, so a
 * change to `caption` or `button` also reaches those.
 */
#include "BatteryStyle.h"

#include "ui/ColorButton.h"

#include <QFrame>
#include <QLabel>

namespace BatteryStyle {

void panel(QFrame* frame) {
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    // Without auto-fill the frame would not paint its background, and the palette's Window colour
    // below would not show.
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF4));
    frame->setPalette(p);
}

QLabel* title(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"), 16, QFont::Bold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #000080;"));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    return l;
}

QLabel* label(const QString& text, QWidget* control, QWidget* parent) {
    QLabel* l = caption(text, parent);
    l->setBuddy(control);
    name(control, text);
    return l;
}

void name(QWidget* control, const QString& accessibleName) {
    // simplified() trims the ends and turns each run of blanks or line breaks into one space, so a
    // caption written over two lines still gives a one-line accessible name.
    control->setAccessibleName(accessibleName.simplified());
}

ColorButton* button(const QString& text, const QString& objectName, QWidget* parent) {
    auto* b = new ColorButton(text, parent);
    b->setObjectName(objectName);
    b->setColor(QColor(0xC0, 0xD8, 0xF0));
    b->setTextColor(QColor(0x00, 0x00, 0x80));
    b->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    b->setMinimumHeight(30);
    return b;
}

ColorButton* menuButton(const QString& text, const QString& objectName, QWidget* parent) {
    // Starts from the ordinary button, then replaces its colours with navy and white and makes it
    // taller (44 instead of 30).
    auto* b = button(text, objectName, parent);
    b->setColor(QColor(0x00, 0x00, 0x80));
    b->setTextColor(Qt::white);
    b->setMinimumHeight(44);
    return b;
}

} // namespace BatteryStyle
