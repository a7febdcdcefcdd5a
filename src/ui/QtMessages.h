#pragma once

#include "ui/Messages.h"

// Message boxes on the screen: application name as caption, Romanian buttons, modal and centred over the window
// they speak for.
class QtMessages final : public Messages {
public:
    void show(Kind kind, const QString& text) override;
    bool ask(Kind kind, const QString& text) override;
    void beep() override;
};
