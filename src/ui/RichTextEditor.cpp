#include "RichTextEditor.h"

RichTextEditor::RichTextEditor(const QFont& defaultFont, QWidget* parent) : RichTextView(parent) {
    setReadOnly(false);
    setUndoRedoEnabled(true);
    // The widget's font is the document's default font; QTextEdit keeps the two in step.
    setFont(defaultFont);
}
