#pragma once

#include <QString>
#include <QStringList>

// Makes a complete data directory: every table the programs expect, the laboratory's first data, default
// dictionaries, demonstration norms and the access-password file; on request a demonstration archive.
class DataDirInitializer {
public:
    struct Options {
        QString dir;
        bool demo = false;
        bool force = false;
        QString password; // empty: one is generated
        // Only writes the access-password file into an existing directory that lacks one; no table is touched.
        bool passwordOnly = false;
        // The laboratory's archive server (a PostgreSQL address): the archive, dictionaries, norms and results
        // live there. A server that holds them already (another station made them) keeps them: the new directory
        // only joins it, with the station's own tables and files.
        QString server;
        // Another data directory of this system whose station files (pictures, texts, the letterhead, the
        // access-password file, trial files, settings) the new directory takes in place of the defaults; only read.
        QString stationFrom;
    };

    struct Result {
        bool ok = false;
        QString message;           // what went wrong, or what was done
        QString generatedPassword; // set when the password was generated
        bool joinedServer = false; // the server held the laboratory's tables already
    };

    static Result run(const Options& options);

    // The pieces, for tests that need only some of them.
    static void createTables(const QString& dir);
    // Only the station's own tables (those that stay files when the archive is on a server).
    static void createStationTables(const QString& dir);
    static void writeLaboratory(const QString& dir);
    static void writeDictionaries(const QString& dir);
    static void writeNorms(const QString& dir);
    static void writeDemoArchive(const QString& dir);
    static void writeDemoPaperPencilHandOff(const QString& dir);
    // The documentation pages, instruction and help texts.
    static bool writeDocuments(const QString& dir);
    // Files in dir that look like tables (*.db, *.dbf).
    static QStringList existingTables(const QString& dir);

    static const QString LaboratoryCode;
    static const QString DemoPsychologistPassword;
};
