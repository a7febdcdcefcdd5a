#pragma once

#include <QString>

class QLabel;
class QPushButton;

// The look the maintenance programs (Oriole, Nightjar, Petrel) share: a large bold title, large bold buttons that
// screen readers name by their caption, and a line naming the data directory the program works in.
namespace MaintenanceLook {

QLabel* title(const QString& text, int pointsLarger);
QPushButton* button(const QString& text, const QString& objectName, int minimumHeight, int pointsLarger);
QLabel* dataDirLabel(const QString& dataDir);

} // namespace MaintenanceLook
