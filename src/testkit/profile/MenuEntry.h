#pragma once

#include <QString>

#include <vector>

// One entry of a test window's main menu: the caption as the program shows it and the object name tests and
// gating find it by. An entry with children opens a sub-menu.
struct MenuEntry {
    QString id;
    QString text;
    std::vector<MenuEntry> children;
};
