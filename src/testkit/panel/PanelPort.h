#pragma once

#include <QString>
#include <QtGlobal>

#include <mutex>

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

    std::recursive_mutex& mutex() const { return mutex_; }

private:
    mutable std::recursive_mutex mutex_;
};
