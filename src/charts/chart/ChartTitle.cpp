#include "chart/ChartTitle.h"

namespace ChartTitle {

QString html(const QStringList& lines) {
    QStringList escaped;
    for (const QString& line : lines) {
        // Blanks inside the system's texts are kept as they are ("ss)  in clasa"); HTML would fold them.
        QString text = line.toHtmlEscaped();
        text.replace(QLatin1String("  "), QLatin1String("&nbsp; "));
        escaped << text;
    }
    return QLatin1String("<div align=\"center\">") + escaped.join(QLatin1String("<br>")) + QLatin1String("</div>");
}

} // namespace ChartTitle
