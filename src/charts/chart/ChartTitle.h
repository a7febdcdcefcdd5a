#pragma once

#include <QStringList>

// A chart title of several lines, each shown on its own line and centred, blanks kept as written.
namespace ChartTitle {
QString html(const QStringList& lines);
}
