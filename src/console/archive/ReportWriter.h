#pragma once

#include <QDate>
#include <QString>

// Writes the activity report of a period, without any screen: the period into TempDataR.db, the examinations of
// the period (those with a tests row) into the month's protected report table, and the same rows into the
// unprotected copy the printed list and the workbook are made from.
//
// Each table is filled by one statement: a table that fails is left empty, never half filled.
class ReportWriter {
public:
    enum class Outcome {
        Written,           // rows in the report table and in the copy
        NoRows,            // both tables made, the period holds no examination
        ReportTableFailed, // the month's table could not be made or written
        ArchiveFailed,     // the archive could not be read; both tables left empty
        CopyFailed,        // the report table is written, the copy could not be
    };

    struct Result {
        Outcome outcome = Outcome::ReportTableFailed;
        int rows = 0;
        bool periodSaved = false; // TempDataR.db holds the period
        QString reportFile;       // the month's table's file name
    };

    // The period is from `from` to `to`, both days included; the month of `from` names the table.
    static Result write(const QString& dir, const QString& laboratoryCode, const QDate& from, const QDate& to);

    // The message for an outcome other than Written; empty for Written.
    static QString message(Outcome outcome);

    static inline const QString PeriodTableText = QStringLiteral(
        "Tabelul nou generat pentru memorarea intervalului de raportare nu poate fi deschis, deci sinteza "
        "activitatii nu o veti putea vizualiza");
    static inline const QString ReportTableText =
        QStringLiteral("Nu se poate deschide pentru scriere tabelul de raportat");
    static inline const QString CopyText =
        QStringLiteral("Nu se poate deschide pentru scriere tabelul RaportDecriptat.db");
    static inline const QString ArchiveText = QStringLiteral("Arhiva de date nu poate fi deschisa");
};
