#pragma once

#include "ImportCatalog.h"
#include "ImportReport.h"
#include "LegacyTable.h"

#include <QVariant>

#include <functional>
#include <optional>

// Moves a laboratory's old archive (Paradox and dBase tables, the access-password file) into a data directory,
// through the table engine: each table in one transaction, rows found by their key so that a second run adds
// nothing twice and a run cut short is finished by running it again. The old directory is only read.
//
// The same way a one-computer laboratory's data directory of this system (Source::DataDir) moves onto the
// laboratory's archive server: every table that lives on the server when one is named goes there, in the old
// table's physical order; the new directory becomes a station of that server with the old station's own files.
// Installation data read by position (dictionaries, norms, the laboratory) replaces the server's only where the
// server holds none of its own: the table is empty, holds what the initializer writes, or the archive was made by
// this run; a server table that differs from both the old one and those defaults is kept and reported.
class ArchiveImporter {
public:
    enum class Source {
        OldTables, // Paradox and dBase tables of the earlier programs
        DataDir,   // a data directory of this system whose tables are its own files
    };
    struct Options {
        QString oldDir;
        QString newDir;
        // Adds the archive to a data directory that holds another laboratory's; its installation data (the
        // laboratory, dictionaries, norms, the access password) are then kept.
        bool merge = false;
    };
    // Told of each table as its rows go: the old file's name, rows done, rows in all.
    using Progress = std::function<void(const QString& file, int done, int total)>;

    struct Outcome {
        ImportReport report;
        QString generatedPassword; // set when a new directory was made without an old password file
        bool madeDir = false;      // the new directory was made by this run
    };

    static Outcome run(const Options& options, const Progress& progress = {});
    // Source::DataDir: moves the one-computer data directory `oldDir` onto the archive server `server`. A missing or
    // empty `newDir` is made as one of the server's stations with the old station's own files; an existing one must
    // be a data directory naming that server (a run cut short is finished there).
    static Outcome moveToServer(const QString& oldDir, const QString& newDir, const QString& server,
                                const Progress& progress = {});

    // Which old field feeds each field of the layout (-1: none), by name where the old table has the field's
    // name, else by position; the key fields must be fed and every pair must agree in type. The reason when the
    // old table does not fit the layout.
    struct Mapping {
        std::vector<int> source;
        QString mismatch;
        std::vector<int> keyPos; // the key fields' places in the layout
        int passwordField = -1;  // a password kept as a hash
        int droppedField = -1;   // a password copy not carried over
    };
    static Mapping mapFields(const std::vector<LegacyField>& old, const ImportTable& table);
    // One old row as the layout's values (empty QVariant: empty field), or the reason it is refused.
    static std::optional<QString> convertRow(const std::vector<LegacyValue>& row, const ImportTable& table,
                                             const Mapping& mapping, std::vector<QVariant>& out);

    static const QString ReportFile;
};
