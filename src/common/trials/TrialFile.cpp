#include "trials/TrialFile.h"

#include "tables/DataFileMode.h"

#include <QDir>
#include <QStringList>

namespace {

QString safeCnp(const QString& cnp) {
    QString s;
    for (const QChar c : cnp)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            s += c;
    return s.isEmpty() ? QStringLiteral("fara_cnp") : s;
}

// A field as a spreadsheet reads it: quoted when it holds a separator, a quote or a line end.
QString field(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

template <typename T> QString optionalNumber(const std::optional<T>& value) {
    if (!value)
        return {};
    if constexpr (std::is_floating_point_v<T>)
        return QString::number(*value, 'f', 3); // a point, whatever the locale: the file is for other programs
    else
        return QString::number(*value);
}

} // namespace

QString TrialFile::header() {
    return QStringLiteral("proba,faza,stimul,tact_stimul,raspuns,tact_raspuns,tr_tacte,tr_ms,clasificare");
}

QString TrialFile::path(const QString& dataDir, const QString& cnp, const QDate& examDate, const QString& test) {
    return QDir(dataDir).filePath(
        QStringLiteral("%1/%2_%3_%4.csv")
            .arg(QLatin1String(Folder), safeCnp(cnp), examDate.toString(QStringLiteral("yyyy-MM-dd")), test));
}

bool TrialFile::write(const QString& dataDir, const QString& cnp, const QDate& examDate, const QString& test,
                      const std::vector<Row>& rows, QString* error) {
    const QString fileName = path(dataDir, cnp, examDate, test);
    if (!DataFileMode::makeFolder(dataDir, QLatin1String(Folder))) {
        if (error)
            *error = QStringLiteral("nu se poate crea dosarul %1").arg(QDir(dataDir).filePath(QLatin1String(Folder)));
        return false;
    }
    QString text = header() + QLatin1String("\r\n");
    for (const Row& r : rows) {
        const QStringList fields{QString::number(r.trial),
                                 field(r.phase),
                                 field(r.stimulus),
                                 QString::number(r.onsetTick),
                                 field(r.response),
                                 optionalNumber(r.responseTick),
                                 optionalNumber(r.reactionTicks),
                                 optionalNumber(r.reactionMs),
                                 field(r.classification)};
        text += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    QString reason;
    if (!DataFileMode::writeWhole(fileName, text.toUtf8(), &reason)) {
        if (error)
            *error = fileName + QLatin1String(": ") + reason;
        return false;
    }
    return true;
}

int TrialFile::removeFor(const QString& dataDir, const QString& cnp) {
    QDir folder(QDir(dataDir).filePath(QLatin1String(Folder)));
    int removed = 0;
    for (const QString& name : folder.entryList({safeCnp(cnp) + QLatin1String("_*.csv")}, QDir::Files))
        if (folder.remove(name))
            ++removed;
    return removed;
}
