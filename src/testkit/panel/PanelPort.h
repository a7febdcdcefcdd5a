#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <mutex>

// The keys as they are at one moment, for the millisecond timing between ticks (see KeyPressLog).
struct PanelLook {
    // Masked status of rows 1, 2 and 3 (selected by 1, 2 and 4).
    std::array<quint8, 3> rows{0x78, 0x78, 0x78};
    // A backend that is told of each key as it happens (key events) gives the moment each key now down went down,
    // in nanoseconds of the steady clock; 0 where it does not know. By row, then by bit 0x08, 0x10, 0x20, 0x40.
    std::array<std::array<qint64, 4>, 3> downAtNs{};
};

// The response panel as the programs see it: a data port that selects what the status port shows, and a status
// port whose bits 0x08, 0x10, 0x20 and 0x40 read 0 for a key that is down. Every backend (the parallel port, the
// PC keyboard, a script) gives the same bytes, so the tests cannot tell them apart.
//
// The test clock reads the panel on its own thread at each deadline while the window thread may write to it or
// change an emulated panel's keys; an exchange (select a row, read it) holds mutex() throughout, and a backend
// whose state changes outside read() and write() guards that state with the same lock.
class PanelPort {
public:
    static constexpr int DataPort = 888;   // written: the row to read (1, 2 or 4), 16 for the signature
    static constexpr int StatusPort = 889; // read: key state, active low

    virtual ~PanelPort() = default;

    // Opens the driver; false with errorString() when it cannot.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // While closed, writes are ignored and reads give 0, as the original port component did.
    virtual void write(int port, quint8 value) = 0;
    virtual quint8 read(int port) = 0;

    // Which backend this is, for diagnostics ("parport:/dev/parport0", "keyboard", "script:run.panel").
    virtual QString description() const = 0;
    virtual QString errorString() const { return {}; }

    // Every row at once, between the ticks: selects each row in turn, reads it, and selects again the row that was
    // selected, so a program's own exchange is not disturbed. Called on the test clock's thread about once a
    // millisecond while a phase runs; an emulated panel gives its keys without counting a status read.
    virtual PanelLook look();

    std::recursive_mutex& mutex() const { return mutex_; }

private:
    mutable std::recursive_mutex mutex_;
};
