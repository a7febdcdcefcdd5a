#pragma once

#include "panel/PanelPort.h"

#include <QObject>
#include <QString>

#include <map>
#include <vector>

// Stands in for the panel on machines without it: PC keys held down pull the status bits of their panel keys low,
// for whichever rows are selected, exactly as the hardware does. Enter, Esc and every other key are left to the
// program. The keys are watched application-wide while the port is open.
class KeyboardPanel final : public QObject, public PanelPort {
    Q_OBJECT

public:
    struct Mapping {
        int qtKey;
        quint8 row; // 1, 2 or 4
        quint8 bit;
    };
    struct LegendLine {
        QString keys;
        QString meaning;
    };

    explicit KeyboardPanel(QObject* parent = nullptr);
    ~KeyboardPanel() override;

    bool open() override;
    void close() override;
    bool isOpen() const override {
        const std::lock_guard lock(mutex());
        return open_;
    }
    void write(int port, quint8 value) override;
    quint8 read(int port) override;
    // Every row, with the moment each key now down was pressed: when its key event reached the application, on the
    // steady clock (the window thread takes the event; the clock's look only sees it afterwards).
    PanelLook look() override;
    QString description() const override { return QStringLiteral("keyboard"); }

    static const std::vector<Mapping>& keyMap();
    // What the legend shows: the PC keys and the panel key they stand for, in Romanian.
    static const std::vector<LegendLine>& legend();

    // Forgets every held key (the window lost the keyboard, so their releases will never come).
    void releaseAll() {
        const std::lock_guard lock(mutex());
        held_.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool open_ = false;
    quint8 data_ = 0;
    struct Held {
        Mapping key;
        qint64 sinceNs = 0; // steady clock
    };
    std::map<quint64, Held> held_; // by physical key, so a release finds its press whatever the modifiers
};
