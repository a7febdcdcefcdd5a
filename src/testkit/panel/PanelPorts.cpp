/*
 * Turns a panel setting into a backend. A blank value or "parport" gives the default parallel
 * port, "parport:DEVICE" a named one, "keyboard" the key emulation and "script:FILE" playback.
 * Anything else gives an UnknownPanel, whose open() fails with a message naming the variable.
 */
#include "panel/PanelPorts.h"

#include "panel/KeyboardPanel.h"
#include "panel/ParportPanel.h"
#include "panel/ScriptedPanel.h"

namespace {

// A setting that names no backend: the port never opens, and says why.
class UnknownPanel final : public PanelPort {
public:
    explicit UnknownPanel(QString setting) : setting_(std::move(setting)) {}
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    void write(int, quint8) override {}
    quint8 read(int) override { return 0; }
    QString description() const override { return setting_; }
    QString errorString() const override {
        return QStringLiteral("%1=%2 names no panel (parport:DEVICE, keyboard or script:FILE)")
            .arg(QLatin1String(PanelPorts::EnvironmentVariable), setting_);
    }

private:
    QString setting_;
};

} // namespace

namespace PanelPorts {

std::unique_ptr<PanelPort> fromSetting(const QString& raw) {
    const QString setting = raw.trimmed();
    // Surrounding blanks are trimmed first. An unset variable reads as empty and so selects the
    // default parallel port.
    if (setting.isEmpty() || setting == QLatin1String("parport"))
        return std::make_unique<ParportPanel>();
    if (setting.startsWith(QLatin1String("parport:")))
        return std::make_unique<ParportPanel>(setting.mid(8));
    if (setting == QLatin1String("keyboard"))
        return std::make_unique<KeyboardPanel>();
    // "script:" with no file name falls through to UnknownPanel.
    if (setting.startsWith(QLatin1String("script:")) && setting.size() > 7)
        return std::make_unique<ScriptedPanel>(setting.mid(7));
    return std::make_unique<UnknownPanel>(setting);
}

std::unique_ptr<PanelPort> fromEnvironment() {
    return fromSetting(qEnvironmentVariable(EnvironmentVariable));
}

} // namespace PanelPorts
