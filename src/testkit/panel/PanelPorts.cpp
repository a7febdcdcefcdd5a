#include "panel/PanelPorts.h"

#include "panel/KeyboardPanel.h"
#include "panel/ParportPanel.h"
#include "panel/ScriptedPanel.h"

namespace {

// A setting that names no backend: the port never opens, and says why.
class UnknownPanel final : public PanelPort {
public:
    explicit UnknownPanel(QString spec) : spec_(std::move(spec)) {}
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    void write(int, quint8) override {}
    quint8 read(int) override { return 0; }
    QString description() const override { return spec_; }
    QString errorString() const override {
        return QStringLiteral("%1=%2 names no panel (parport:DEVICE, keyboard or script:FILE)")
            .arg(QLatin1String(PanelPorts::EnvironmentVariable), spec_);
    }

private:
    QString spec_;
};

} // namespace

namespace PanelPorts {

std::unique_ptr<PanelPort> fromSpec(const QString& raw) {
    const QString spec = raw.trimmed();
    if (spec.isEmpty() || spec == QLatin1String("parport"))
        return std::make_unique<ParportPanel>();
    if (spec.startsWith(QLatin1String("parport:")))
        return std::make_unique<ParportPanel>(spec.mid(8));
    if (spec == QLatin1String("keyboard"))
        return std::make_unique<KeyboardPanel>();
    if (spec.startsWith(QLatin1String("script:")) && spec.size() > 7)
        return std::make_unique<ScriptedPanel>(spec.mid(7));
    return std::make_unique<UnknownPanel>(spec);
}

std::unique_ptr<PanelPort> fromEnvironment() {
    return fromSpec(qEnvironmentVariable(EnvironmentVariable));
}

} // namespace PanelPorts
