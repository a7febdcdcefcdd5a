#pragma once

#include "RichTextView.h"

// The editable variant (the letterhead): text typed where the page has no formatting of its own takes the
// editor's default font.
class RichTextEditor : public RichTextView {
    Q_OBJECT
public:
    explicit RichTextEditor(const QFont& defaultFont, QWidget* parent = nullptr);
};
