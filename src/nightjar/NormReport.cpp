/*
 * Renders a NormReport as HTML into a QTextDocument. The document has a heading with the
 * coefficient, a paragraph with the period, group and number of values, a four-row table of
 * current and proposed thresholds, and a five-row table of class counts under each set of
 * thresholds. Every piece of text goes through toHtmlEscaped before insertion.
 */
#include "NormReport.h"

#include <QLocale>
#include <QTextDocument>

namespace {

// Uses the default locale's decimal separator with four decimals; 0.5 becomes "0.5000" where the
// locale uses a point.
QString number(double v) {
    return QLocale().toString(v, 'f', 4);
}

// Escapes its text, so callers pass plain strings. header selects th in place of td.
QString cell(const QString& text, bool header = false) {
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    return QStringLiteral("<%1>%2</%1>").arg(tag, text.toHtmlEscaped());
}

} // namespace

QString NormReport::title() const {
    // This is plain text for the print job, so it is not escaped.
    return QStringLiteral("Etalonare %1").arg(coefficient);
}

void NormReport::fill(QTextDocument& document) const {
    QString html = QStringLiteral("<html><body style=\"font-family:'Times New Roman'; font-size:12pt\">");
    html += QStringLiteral("<h2>ETALONARE - %1</h2>").arg(coefficient.toHtmlEscaped());
    // The two strings fill %1 and %2, then the count fills %3. Period and group are escaped before
    // insertion, so markup in them prints as text.
    html += QStringLiteral("<p>Perioada: %1<br>Grupul: %2<br>Numarul de valori: %3</p>")
                .arg(period.toHtmlEscaped(), group.toHtmlEscaped())
                .arg(values);

    html += QStringLiteral("<h3>Praguri</h3><table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr>") +
            cell(QStringLiteral("Pragul"), true) + cell(QStringLiteral("Actual"), true) +
            cell(QStringLiteral("Propus"), true) + QStringLiteral("</tr>");
    // Thresholds are numbered 1 to 4 for indexes 0 to 3.
    for (int k = 0; k < 4; ++k)
        html += QStringLiteral("<tr>") + cell(QString::number(k + 1)) + cell(number(current[size_t(k)])) +
                cell(number(proposed[size_t(k)])) + QStringLiteral("</tr>");
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>Reclasarea valorilor din perioada</h3>"
                           "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr>") +
            cell(QStringLiteral("Clasa"), true) + cell(QStringLiteral("Valori cu pragurile actuale"), true) +
            cell(QStringLiteral("Valori cu pragurile propuse"), true) +
            cell(QStringLiteral("Isi schimba clasa"), true) + QStringLiteral("</tr>");
    // Classes are passed to Reclassing as 1-based numbers, 1 to 5.
    for (int c = 1; c <= 5; ++c)
        html += QStringLiteral("<tr>") + cell(QString::number(c)) + cell(QString::number(reclassing.before(c))) +
                cell(QString::number(reclassing.after(c))) + cell(QString::number(reclassing.leaving(c))) +
                QStringLiteral("</tr>");
    // The last line gives the changed values against the same total shown at the top.
    html +=
        QStringLiteral("</table><p>Valori care isi schimba clasa: %1 din %2</p>").arg(reclassing.changed()).arg(values);
    html += QStringLiteral("</body></html>");
    document.setHtml(html);
}
