#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What an import did, table by table, and what it refused and why.
struct ImportReport {
    struct Refusal {
        int row = 0; // 1-based row of the old table; 0 for the whole table
        QString reason;
    };
    struct TableResult {
        QString file;           // the old table's file name
        int read = 0;           // rows read from the old table
        int written = 0;        // rows added (or, for installation data, rows that replaced the new table's)
        int alreadyPresent = 0; // rows whose key the data directory held already
        std::vector<Refusal> refusals;
        QString failure; // the table as a whole could not be read or written: damaged, layout mismatch
        QString note;    // what was done with it besides rows (kept, replaced)
        int refused() const { return int(refusals.size()); }
    };

    QString oldDir;
    QString newDir;
    std::vector<TableResult> tables;
    QStringList unknownTables;   // files that look like tables but are none the import knows
    QStringList transientTables; // hand-off and report tables: known, nothing to carry over
    QStringList stationTables;   // a station's own tables, which stay files of its data directory
    QString passwordFile;        // what became of the access-password file
    bool ok = true;              // false when the import as a whole was refused
    QString error;               // why it was refused

    int totalRead() const;
    int totalWritten() const;
    int totalPresent() const;
    int totalRefused() const;
    int failedTables() const;
    // The report as printed and as written to import-report.txt.
    QString text() const;
};
