#pragma once

#include <QFont>
#include <QFrame>

class ArchiveControls;
class RichTextView;

// The page last printed, over the whole screen, until "AM TIPARIT".
class PanelTiparire : public QFrame {
    Q_OBJECT

public:
    explicit PanelTiparire(ArchiveControls& controls, QWidget* parent = nullptr);

    RichTextView* buletin() const { return buletin_; }
    // Covers the screen below its top strip and comes to the front.
    void showInFront();

    // The notice's own font: Arial 15 pixels high at 96 pixels to the inch, so a printed page keeps the proportions
    // the screen shows (15 px = 11.25 pt).
    static QFont buletinFont();

private:
    ArchiveControls& controls_;
    RichTextView* buletin_;
};
