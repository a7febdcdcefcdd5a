#pragma once

#include <QTextEdit>

// A read-only rich-text page with a vertical scroll bar: documentation pages, instructions, saved cards.
// Files are RTF; plain text files of older versions display too (UTF-8, or Windows-1250 when not UTF-8).
// Load and save report failures to the caller, who shows them in the system's own words.
class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);

    // A relative name is taken from the working directory. On failure the view keeps what it showed, unless
    // the file was RTF that could be read only in part: then that part is shown.
    bool loadFile(const QString& fileName);
    // Writes the page as RTF, replacing the file.
    bool saveFile(const QString& fileName);
    QString errorString() const { return error_; }
    // Keeps a strip of this height free above the page (for controls laid over the view's top).
    void setTopMargin(int pixels) { setViewportMargins(0, pixels, 0, 0); }

private:
    QString error_;
};
