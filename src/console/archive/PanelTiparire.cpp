/*
 * Shows the printed notice over the area ArchiveControls gives, with a single "AM TIPARIT" button.
 * That button hides the panel and asks the controls to hide the card and view controls. The panel
 * keeps a reference to the controls, so they must outlive it.
 */
#include "PanelTiparire.h"

#include "ArchiveControls.h"
#include "ArchiveStyle.h"
#include "ui/ColorButton.h"
#include "ui/PanelCloser.h"
#include "ui/RichTextView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PanelTiparire::PanelTiparire(ArchiveControls& controls, QWidget* parent) : QFrame(parent), controls_(controls) {
    setObjectName(QStringLiteral("PanelTiparire"));
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    buletin_ = new RichTextView(this);
    buletin_->setObjectName(QStringLiteral("Buletin"));
    buletin_->setAccessibleName(QStringLiteral("Aviz psihologic"));
    buletin_->document()->setDefaultFont(buletinFont());
    layout->addWidget(buletin_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* done = ArchiveStyle::button(QStringLiteral("AM TIPARIT"), QStringLiteral("ButonAmTiparit"), this);
    done->setMinimumSize(200, 34);
    row->addWidget(done);
    layout->addLayout(row);
    // `controls` is captured by reference, the same object as controls_.
    connect(done, &QPushButton::clicked, this, [this, &controls] {
        hide();
        controls.hideControls(ArchiveControls::cardAndView());
    });
    // The panel's close control works through the "AM TIPARIT" button.
    PanelCloser::withButton(this, done);
}

QFont PanelTiparire::buletinFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(15 * 72.0 / 96.0);
    return f;
}

void PanelTiparire::showInFront() {
    // The area is asked for on every showing, so it follows any change in the screen's size.
    setGeometry(controls_.overlayArea());
    show();
    raise();
}
