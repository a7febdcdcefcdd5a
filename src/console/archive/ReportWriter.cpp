#include "ReportWriter.h"

#include "ReportList.h"

#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QStringList>

namespace {

// The report's columns as the archive holds them: the examination's fields, then its tests' flags, the
// personality questionnaire's paper form stored under the report's own name for it.
QString sourceColumns(const TableLayout& report) {
    QStringList columns;
    const int examinationFields = 15;
    for (int i = 0; i < int(report.fields.size()); ++i) {
        const QString name = report.fields[size_t(i)].name;
        if (i < examinationFields)
            columns << QStringLiteral("p.") + TableFiles::quote(name);
        else if (name == QLatin1String("6PFH_CH"))
            columns << QStringLiteral("t.") + TableFiles::quote(QStringLiteral("6PF_CH"));
        else
            columns << QStringLiteral("t.") + TableFiles::quote(name);
    }
    return columns.join(QStringLiteral(", "));
}

QString columnList(const TableLayout& report) {
    QStringList names;
    for (const FieldDef& f : report.fields)
        names << TableFiles::quote(f.name);
    return names.join(QStringLiteral(", "));
}

bool savePeriod(const QString& dir, const QDate& from, const QDate& to) {
    try {
        const TableLayout layout = Layouts::tempDataR();
        TableFiles::create(dir, layout.fileName, layout.fields);
        Table t(dir, layout.fileName);
        t.open();
        t.append();
        t.setDate(0, from);
        t.setDate(1, to);
        t.post();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Whether both archive tables can be read: a later failure of the copying statement is the report table's.
bool archiveReadable(const QString& dir) {
    try {
        Query q(dir, QStringLiteral("SELECT 1 FROM PilotSoferi, TestEfSoferi LIMIT 0"));
        q.open();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

} // namespace

ReportWriter::Result ReportWriter::write(const QString& dir, const QString& laboratoryCode, const QDate& from,
                                         const QDate& to) {
    TableSession::addPassword(Layouts::TablePassword);
    Result result;
    result.periodSaved = savePeriod(dir, from, to);

    const TableLayout report = Layouts::reportTable(laboratoryCode, from.month());
    const TableLayout copy = Layouts::raportDecriptat();
    const QString reportTable = TableFiles::quote(TableFiles::baseName(report.fileName));
    const QString copyTable = TableFiles::quote(TableFiles::baseName(copy.fileName));
    result.reportFile = report.fileName;
    // The copy is made anew at every report, so that after a failure the lists find no rows rather than an older
    // report's.
    auto makeCopy = [&](bool fill) {
        try {
            TableFiles::create(dir, copy.fileName, copy.fields);
            if (fill) {
                Query q(dir, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(copyTable, reportTable));
                q.execute();
            }
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    };

    // The code names a file of the data directory: one that would reach elsewhere makes no table.
    bool made = !laboratoryCode.contains(QLatin1Char('/')) && !laboratoryCode.contains(QChar(0));
    try {
        if (made)
            TableFiles::create(dir, report.fileName, report.fields, Layouts::TablePassword);
    } catch (const DatabaseError&) {
        made = false;
    }
    if (!made) {
        makeCopy(false);
        result.outcome = Outcome::ReportTableFailed;
        return result;
    }

    if (!archiveReadable(dir)) {
        makeCopy(false);
        result.outcome = Outcome::ArchiveFailed;
        return result;
    }
    try {
        // Day values: an examination on the last day counts whatever time of day it carries.
        Query q(dir, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM PilotSoferi p, TestEfSoferi t "
                                    "WHERE p.CNP = t.CNP AND p.Data_examinarii = t.Data_examinarii "
                                    "AND p.Data_examinarii >= :start AND p.Data_examinarii < :after ORDER BY p.rowid")
                         .arg(reportTable, columnList(report), sourceColumns(report)));
        q.setParam(0, DateValue::fromDate(from));
        q.setParam(1, DateValue::fromDate(to) + 1);
        result.rows = q.execute();
    } catch (const DatabaseError&) {
        makeCopy(false);
        result.outcome = Outcome::ReportTableFailed;
        return result;
    }
    if (!makeCopy(result.rows > 0)) {
        result.outcome = Outcome::CopyFailed;
        return result;
    }
    result.outcome = result.rows > 0 ? Outcome::Written : Outcome::NoRows;
    return result;
}

QString ReportWriter::message(Outcome outcome) {
    switch (outcome) {
    case Outcome::Written:
        return {};
    case Outcome::NoRows:
        return ReportList::NoRowsText;
    case Outcome::ReportTableFailed:
        return ReportTableText;
    case Outcome::ArchiveFailed:
        return ArchiveText;
    case Outcome::CopyFailed:
        return CopyText;
    }
    return {};
}
