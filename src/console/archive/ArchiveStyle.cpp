#include "ArchiveStyle.h"

#include "ui/ColorButton.h"

ColorButton* ArchiveStyle::button(const QString& text, const QString& objectName, QWidget* parent) {
    auto* b = new ColorButton(text, parent);
    b->setObjectName(objectName);
    b->setColor(QColor(0xc0, 0xdc, 0xc0));
    // The screen disables most of its buttons until a person and an examination are chosen: grey and flat, they
    // cannot be taken for ones that act.
    b->setDisabledColor(QColor(0xe4, 0xe4, 0xe4));
    b->setMinimumHeight(30);
    return b;
}
