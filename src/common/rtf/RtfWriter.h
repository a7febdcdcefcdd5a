#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Writes a QTextDocument as RTF that RtfReader reads back to the same document and that word processors open
// with the same text and formatting. Text outside ASCII goes out as \uN with a Windows-1250 fallback byte.
class RtfWriter {
public:
    QByteArray write(const QTextDocument* document);
    // Replaces the file whole, or leaves it untouched and returns false with errorString().
    bool writeFile(const QTextDocument* document, const QString& fileName);
    QString errorString() const { return error_; }

private:
    QString error_;
};
