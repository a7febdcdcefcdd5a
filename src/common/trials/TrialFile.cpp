#include "trials/TrialFile.h"

#include "domain/CsvField.h"
#include "tables/DataFileMode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The code as it stands in a file name: ASCII letters and digits only, so no code can leave the folder or reach
// another name. A code that loses characters to that (or has none) also carries a short hash of itself, so two
// codes never share a file ("12-3" is not "123"); a plain code, every real CNP, keeps its bare name.
QString namePart(const QString& cnp) {
    QString s;
    for (const QChar c : cnp)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            s += c;
    if (!s.isEmpty() && s == cnp)
        return s;
    const QByteArray hash = QCryptographicHash::hash(cnp.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    return (s.isEmpty() ? QStringLiteral("fara-cnp") : s) + QLatin1Char('-') + QString::fromLatin1(hash);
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

QString TrialFile::timedHeader() {
    return header() + QStringLiteral(",ms_stimulus,ms_response,rt_ms");
}

QString TrialFile::path(const QString& dataDir, const QString& cnp, const QDate& examDate, const QString& test) {
    return QDir(dataDir).filePath(
        QStringLiteral("%1/%2_%3_%4.csv")
            .arg(QLatin1String(Folder), namePart(cnp), examDate.toString(QStringLiteral("yyyy-MM-dd")), test));
}

bool TrialFile::write(const QString& dataDir, const QString& cnp, const QDate& examDate, const QString& test,
                      const std::vector<Row>& rows, QString* error) {
    const QString fileName = path(dataDir, cnp, examDate, test);
    if (!DataFileMode::makeFolder(dataDir, QLatin1String(Folder))) {
        if (error)
            *error = QStringLiteral("nu se poate crea dosarul %1").arg(QDir(dataDir).filePath(QLatin1String(Folder)));
        return false;
    }
    const bool timed = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.stimulusMs.has_value(); });
    QString text = (timed ? timedHeader() : header()) + QLatin1String("\r\n");
    for (const Row& r : rows) {
        QStringList fields{QString::number(r.trial),
                           csvField(r.phase),
                           csvField(r.stimulus),
                           QString::number(r.onsetTick),
                           csvField(r.response),
                           optionalNumber(r.responseTick),
                           optionalNumber(r.reactionTicks),
                           optionalNumber(r.reactionMs),
                           csvField(r.classification)};
        if (timed) {
            std::optional<double> rt;
            if (r.stimulusMs && r.responseMs)
                rt = *r.responseMs - *r.stimulusMs;
            fields << optionalNumber(r.stimulusMs) << optionalNumber(r.responseMs) << optionalNumber(rt);
        }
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

int TrialFile::removeFor(const QString& dataDir, const QString& cnp, const QDateTime& madeBefore) {
    QDir folder(QDir(dataDir).filePath(QLatin1String(Folder)));
    // The whole code part, then the date: "123" is not the start of "1234_..." nor of "123-1a2b3c4d_...". A file
    // a crash left half written holds the person's trials too.
    const QRegularExpression own(QStringLiteral("^%1_\\d{4}-\\d{2}-\\d{2}_.+\\.csv(%2[0-9a-z]+)?$")
                                     .arg(QRegularExpression::escape(namePart(cnp)),
                                          QRegularExpression::escape(QLatin1String(DataFileMode::PartMark))));
    int removed = 0;
    for (const QString& name : folder.entryList(QDir::Files))
        if (own.match(name).hasMatch() &&
            (!madeBefore.isValid() || QFileInfo(folder.filePath(name)).lastModified() < madeBefore) &&
            folder.remove(name))
            ++removed;
    return removed;
}

QStringList TrialFile::codes(const QString& dataDir) {
    static const QRegularExpression named(QStringLiteral("^([A-Za-z0-9]+)_\\d{4}-\\d{2}-\\d{2}_"));
    QStringList codes;
    for (const QString& name : QDir(QDir(dataDir).filePath(QLatin1String(Folder))).entryList(QDir::Files))
        if (const QRegularExpressionMatch m = named.match(name); m.hasMatch() && !codes.contains(m.captured(1)))
            codes << m.captured(1);
    return codes;
}
