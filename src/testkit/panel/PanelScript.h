#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A played-back session on the panel: key presses and releases, and the few things a psychologist does on the
// window (menu choices, Enter, Esc), one event a line, in the order they happen. Each event is placed in real
// milliseconds or in status reads, counted from the start of the script or from the event before it:
//
//     # comment
//     interface absent          (optional) the panel does not answer the signature
//     @500ms   menu FOND        500 ms after the start
//     +30r     down 1 0x08      30 status reads after the event before: key of row 1, bit 0x08 down
//     +12ms    up 1 0x08        12 ms after the event before
//     @900r    key Enter        at the 900th status read
//     +0ms     wait FOND        from then until the entry FOND can be chosen
//
// The README describes the format in full.
struct PanelScript {
    enum class Base { Milliseconds, Reads };
    enum class Action { Down, Up, Menu, Key, Wait };

    struct Event {
        Base base = Base::Milliseconds;
        bool relative = false;
        qint64 amount = 0;
        Action action = Action::Down;
        int row = 0;  // Down, Up
        int bit = 0;  // Down, Up
        QString text; // Menu, Wait: the entry's caption path; Key: the key's name
        int line = 0; // in the file, for messages
    };

    std::vector<Event> events;
    bool interfaceAbsent = false;

    // Parses the text; on a mistake returns nothing and says where in `error`.
    static std::optional<PanelScript> parse(const QString& text, QString* error = nullptr);
    static std::optional<PanelScript> load(const QString& fileName, QString* error = nullptr);
};
