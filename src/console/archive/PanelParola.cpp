/*
 * Collects a password in a masked box and passes the text to the callback given by the latest ask.
 * Pressing Enter in the box clicks the confirm button, so both ways run the same handler. The
 * panel does not hide itself on confirm; that is left to the callback.
 */
#include "PanelParola.h"

#include "ArchiveStyle.h"
#include "ui/ColorButton.h"
#include "ui/PanelCloser.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PanelParola::PanelParola(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelParola"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Parola psihologului examinator"), this);
    layout->addWidget(label);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("EditParola"));
    edit_->setAccessibleName(label->text());
    edit_->setEchoMode(QLineEdit::Password);
    label->setBuddy(edit_);
    layout->addWidget(edit_);
    auto* confirm =
        ArchiveStyle::button(QStringLiteral("Confirma parola"), QStringLiteral("ButonConfirmaParola"), this);
    layout->addWidget(confirm);
    // With no callback set yet, confirming does nothing.
    connect(confirm, &QPushButton::clicked, this, [this] {
        if (onConfirm_)
            onConfirm_(edit_->text());
    });
    connect(edit_, &QLineEdit::returnPressed, confirm, &QPushButton::click);
    PanelCloser::withCloseButton(this);
    resize(300, 130);
}

// Replaces any earlier callback, and empties the box so a password typed for an earlier request is
// not handed on.
void PanelParola::ask(std::function<void(const QString&)> onConfirm) {
    onConfirm_ = std::move(onConfirm);
    edit_->clear();
    show();
    raise();
    edit_->setFocus();
}
