#include "ArchiveStyle.h"

#include "ui/ColorButton.h"

ColorButton* ArchiveStyle::button(const QString& text, const QString& objectName, QWidget* parent) {
    auto* b = new ColorButton(text, parent);
    b->setObjectName(objectName);
    b->setColor(QColor(0xc0, 0xdc, 0xc0));
    b->setMinimumHeight(30);
    return b;
}
