#pragma once

#include "panel/PanelPort.h"

// The laboratory's panel on a real parallel port, through the Linux ppdev driver: the data port is the port's data
// register, the status port its status register. The port is claimed while open, so no other driver writes to it
// during a test.
class ParportPanel final : public PanelPort {
public:
    static constexpr const char* DefaultDevice = "/dev/parport0";

    explicit ParportPanel(QString device = QString::fromLatin1(DefaultDevice));
    ~ParportPanel() override;
    ParportPanel(const ParportPanel&) = delete;
    ParportPanel& operator=(const ParportPanel&) = delete;

    bool open() override;
    void close() override;
    bool isOpen() const override {
        const std::lock_guard lock(mutex());
        return fd_ >= 0;
    }
    void write(int port, quint8 value) override;
    quint8 read(int port) override;
    QString description() const override { return QStringLiteral("parport:") + device_; }
    QString errorString() const override {
        const std::lock_guard lock(mutex());
        return error_;
    }

    const QString& device() const { return device_; }

private:
    void fail(const char* what);

    QString device_;
    int fd_ = -1;
    QString error_;
};
