/*
 * Shows the notices and yes/no questions of the Messages interface as modal Qt message boxes. show
 * and ask each build a box parented to WindowPlacement::ownerWindow() and pass it through prepare
 * for its icon, caption, text, modality and placement. Each then adds its own buttons and runs the
 * box with exec(), which blocks until the box closes.
 */
#include "ui/QtMessages.h"

#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Confirmation gets the question-mark icon; the return after the switch covers a value outside the
// enumerators.
QMessageBox::Icon iconOf(Messages::Kind kind) {
    switch (kind) {
    case Messages::Kind::Plain:
        return QMessageBox::NoIcon;
    case Messages::Kind::Information:
        return QMessageBox::Information;
    case Messages::Kind::Warning:
        return QMessageBox::Warning;
    case Messages::Kind::Error:
        return QMessageBox::Critical;
    case Messages::Kind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The box belongs to the window it speaks for: it stays above full-screen, frameless screens and opens in the
// middle of that window, not of the screen.
void prepare(QMessageBox& box, Messages::Kind kind, const QString& text) {
    box.setIcon(iconOf(kind));
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    WindowPlacement::keepCentredOver(&box, box.parentWidget());
}

} // namespace

void QtMessages::show(Kind kind, const QString& text) {
    QMessageBox box(WindowPlacement::ownerWindow());
    prepare(box, kind, text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // OK is both the default and the escape button, so Enter and Escape close a notice the same
    // way.
    box.setEscapeButton(ok);
    box.exec();
}

bool QtMessages::ask(Kind kind, const QString& text) {
    QMessageBox box(WindowPlacement::ownerWindow());
    prepare(box, kind, text);
    QPushButton* yes = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nu"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Enter picks Da and Escape picks Nu, so a dismissed question reads as a refusal.
    box.setEscapeButton(no);
    box.exec();
    // Only a click on Da returns true; any other way out gives false.
    return box.clickedButton() == yes;
}

void QtMessages::beep() {
    QApplication::beep();
}
