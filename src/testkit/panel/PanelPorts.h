#pragma once

#include <QString>

#include <memory>

class PanelPort;

// Chooses the panel backend from VARDEN_PANEL, which the console passes on to the programs it starts:
//   parport:/dev/parportN   the laboratory's panel on a parallel port (the default: /dev/parport0)
//   keyboard                PC keys stand in for the panel
//   script:FILE             plays back a panel script (relative to the working directory)
namespace PanelPorts {

constexpr const char* EnvironmentVariable = "VARDEN_PANEL";

std::unique_ptr<PanelPort> fromSetting(const QString& setting);
std::unique_ptr<PanelPort> fromEnvironment();

} // namespace PanelPorts
