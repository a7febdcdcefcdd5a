/*
 * Edits the letterhead file in the current working directory with a rich-text editor. load reads
 * the file into the editor and write saves the editor back to it. loaded_ records whether the
 * editor's content came from the file or went into it. While it is false, write asks before
 * overwriting an existing file; reset hides the panel and clears loaded_.
 */
#include "PanelSiglaAntet.h"

#include "ArchiveStyle.h"
#include "CollegeNotice.h"
#include "ui/ColorButton.h"
#include "ui/Messages.h"
#include "ui/PanelCloser.h"
#include "ui/RichTextEditor.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

PanelSiglaAntet::PanelSiglaAntet(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelSiglaAntet"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    const QString hint = QStringLiteral("Panelul dispare cu click de mouse dreapta");
    setToolTip(hint);
    setStatusTip(hint);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Antet aviz"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    layout->addWidget(caption);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(19 * 72.0 / 96.0); // 19 pixels at 96 to the inch
    font.setBold(true);
    editor_ = new RichTextEditor(font, this);
    editor_->setObjectName(QStringLiteral("Antet"));
    editor_->setAccessibleName(caption->text());
    layout->addWidget(editor_, 1);
    auto* row = new QHBoxLayout;
    auto* view = ArchiveStyle::button(QStringLiteral("Vizualizeaza  antet"), QStringLiteral("ButonAntet"), this);
    auto* save = ArchiveStyle::button(QStringLiteral("Scrie antet"), QStringLiteral("ButonScrieAntet"), this);
    row->addWidget(view);
    row->addWidget(save);
    layout->addLayout(row);
    connect(view, &QPushButton::clicked, this, &PanelSiglaAntet::load);
    connect(save, &QPushButton::clicked, this, &PanelSiglaAntet::write);
    PanelCloser::withCloseButton(this);
    resize(640, 360);
}

void PanelSiglaAntet::showInFront() {
    if (parentWidget()) {
        const QRect area = parentWidget()->rect();
        // The panel fits 40 pixels inside its parent, capped at 720 by 400, and is centred. A 1000
        // by 600 parent gives 720 by 400.
        const QSize size(std::min(area.width() - 40, 720), std::min(area.height() - 40, 400));
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
    show();
    raise();
}

void PanelSiglaAntet::reset() {
    hide();
    loaded_ = false;
}

// A right press hides the panel and is still passed on to QFrame.
void PanelSiglaAntet::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        hide();
    QFrame::mousePressEvent(event);
}

void PanelSiglaAntet::load() {
    // The path is relative to the current directory at the time of the click.
    const QString path = QDir::current().filePath(CollegeNotice::LetterheadFile);
    // A missing file is only reported; loaded_ stays as it was.
    if (!QFileInfo::exists(path)) {
        messages().information(CollegeNotice::NoLetterhead);
        return;
    }
    // On a failed load the editor's own error text is shown, and loaded_ is not set.
    if (!editor_->loadFile(path)) {
        messages().warning(editor_->errorString());
        return;
    }
    loaded_ = true;
}

void PanelSiglaAntet::write() {
    // write uses the same path as load, so a load followed by a write replaces the file it read.
    const QString path = QDir::current().filePath(CollegeNotice::LetterheadFile);
    // A letterhead not looked at since the screen was shown is not replaced unawares: it may carry the logo.
    if (!loaded_ && QFileInfo::exists(path) &&
        !messages().question(QStringLiteral("Fisierul exista! Scrieti peste el?"), Messages::Kind::Information))
        return;
    // On a failed save the editor's error text is shown and loaded_ is left unchanged.
    if (!editor_->saveFile(path)) {
        messages().warning(editor_->errorString());
        return;
    }
    // Once saved, later writes replace the file without asking until reset.
    loaded_ = true;
}
