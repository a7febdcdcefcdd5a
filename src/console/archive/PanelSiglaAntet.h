#pragma once

#include <QFrame>

class RichTextEditor;

// The letterhead of the college notice, Antet.rtf: loaded, edited and written here. A right press on the panel
// hides it.
class PanelSiglaAntet : public QFrame {
    Q_OBJECT

public:
    explicit PanelSiglaAntet(QWidget* parent = nullptr);

    RichTextEditor* editor() const { return editor_; }
    void showInFront();
    // The screen was shown again: hidden, and the file counts as not loaded.
    void reset();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void load();
    void write();

    RichTextEditor* editor_;
    bool loaded_ = false; // whether what the editor holds came from the file (or went into it)
};
