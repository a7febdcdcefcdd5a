/*
 * Loads a page into the view as RTF or plain text, saves it as RTF, and records any failure in
 * error_ for errorString(). loadFile picks the format by content, not by file name: RTF when
 * RtfReader recognises it, otherwise text, unless NUL bytes mark it as binary.
 */
#include "RichTextView.h"

#include "rtf/CodePage1250.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QFile>

namespace {

// Text files have no NUL bytes in their first pages; anything with them is some other kind of file.
bool looksBinary(const QByteArray& data) {
    // Only the first 4096 bytes are checked; a NUL further on does not reject the file.
    return data.left(4096).contains('\0');
}

} // namespace

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool RichTextView::loadFile(const QString& fileName) {
    error_.clear();
    RtfReader reader;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Fisierul %1 nu poate fi deschis: %2").arg(fileName, file.errorString());
        return false;
    }
    // The size is checked before reading, so an oversized file is refused without being loaded.
    // The reader's limit applies to text files too.
    if (file.size() > RtfReader::Limits().maxInputBytes) {
        error_ = QStringLiteral("Fisierul %1 este prea mare.").arg(fileName);
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error_ = QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(fileName, file.errorString());
        return false;
    }

    if (RtfReader::isRtf(data)) {
        // Reads into the view's own document, so a failure still leaves the part that was read.
        // The modified flag is reset either way.
        const bool ok = reader.read(data, document());
        if (!ok)
            error_ = QStringLiteral("%1: %2").arg(fileName, reader.errorString());
        document()->setModified(false);
        moveCursor(QTextCursor::Start);
        return ok;
    }
    if (looksBinary(data)) {
        error_ = QStringLiteral("Fisierul %1 nu este un document text.").arg(fileName);
        return false;
    }
    // The decoded text replaces the page, and the page counts as unmodified.
    setPlainText(CodePage1250::decodeText(data));
    document()->setModified(false);
    return true;
}

bool RichTextView::saveFile(const QString& fileName) {
    error_.clear();
    RtfWriter writer;
    if (!writer.writeFile(document(), fileName)) {
        error_ = writer.errorString();
        return false;
    }
    document()->setModified(false);
    return true;
}
