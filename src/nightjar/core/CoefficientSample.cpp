#include "core/CoefficientSample.h"

#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "tables/Query.h"
#include "tables/SqlConnection.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

namespace CoefficientSample {

std::vector<double> read(const QString& dir, const NormCoefficient& c, const SampleFilter& filter) {
    const QString coef = TableFiles::baseName(c.coefficientTable());
    const QString cls = TableFiles::baseName(c.classTable());
    const QString column = QStringLiteral("T%1").arg(c.test);
    // EXISTS rather than joins: a key written twice in a class table or the archive does not count a value twice.
    QString sql = QStringLiteral("SELECT c.%1 FROM %2 c WHERE c.%1 IS NOT NULL AND c.Data_ex >= :de_la "
                                 "AND c.Data_ex < :pana_la AND EXISTS (SELECT 1 FROM %3 k WHERE k.CNP = c.CNP "
                                 "AND k.Data_ex = c.Data_ex AND k.%1 > 0)")
                      .arg(column, coef, cls);
    if (filter.group == SampleFilter::Group::Reason)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM PilotSoferi p WHERE p.CNP = c.CNP AND "
                              "p.Data_examinarii = c.Data_ex AND (p.Motivul1 = :grup OR p.Motivul2 = :grup))");
    else if (filter.group == SampleFilter::Group::Activity)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM PilotSoferi p WHERE p.CNP = c.CNP AND "
                              "p.Data_examinarii = c.Data_ex AND p.TipActivitate LIKE :grup)");
    Query q(dir, sql);
    // Dates are day counts: the last day counts whole, whatever time of day a row carries.
    q.setParam(QStringLiteral("de_la"), filter.from.isValid() ? DateValue::fromDate(filter.from) : -1e9);
    q.setParam(QStringLiteral("pana_la"), filter.to.isValid() ? DateValue::fromDate(filter.to) + 1 : 1e9);
    if (filter.group == SampleFilter::Group::Reason)
        q.setParam(QStringLiteral("grup"), filter.value);
    else if (filter.group == SampleFilter::Group::Activity)
        // Activity codes are single capitals and digits, never a pattern's own characters.
        q.setParam(QStringLiteral("grup"), QStringLiteral("%") + filter.value + QStringLiteral("%"));
    std::vector<double> values;
    q.forEachRow([&values](const SqlStatement& row) { values.push_back(row.column(0).toDouble()); });
    return values;
}

QStringList reasons(const QString& dir) {
    // As the archive holds them (cut to its fields' widths), so that a chosen reason finds its examinations.
    Query q(dir, QStringLiteral("SELECT Motivul1 FROM PilotSoferi UNION SELECT Motivul2 FROM PilotSoferi"));
    QStringList list;
    q.forEachRow([&list](const SqlStatement& row) {
        if (const QString r = row.columnText(0); !r.trimmed().isEmpty())
            list << r;
    });
    list.sort();
    return list;
}

QList<Activity> activities(const QString& dir) {
    QList<Activity> list;
    Table t(dir, Layouts::activitati().fileName);
    t.open();
    for (t.first(); !t.eof(); t.next())
        if (const QString code = t.asString(0).trimmed(); !code.isEmpty())
            list.push_back({code, t.asString(1).trimmed()});
    return list;
}

} // namespace CoefficientSample
