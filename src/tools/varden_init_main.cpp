/*
 * Creates or fills a data directory in one of two ways. With --from-local, it checks that no
 * clashing option was given, moves an old one-computer directory onto the server with
 * ArchiveImporter::moveToServer and reports like the import tool, exiting with 3 on a partial
 * move. Otherwise it gathers every option into DataDirInitializer::Options and runs
 * DataDirInitializer::run. On success it prints the result message, any generated password and,
 * for a demo archive, the demonstration psychologist's login. Exit codes are 2 for usage, 1 for
 * failure and 0 for success.
 */
#include "import/ArchiveImporter.h"
#include "import/ProgressPrinter.h"
#include "init/DataDirInitializer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varden-init"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a complete data directory for the laboratory."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("The data directory to create."));
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Add a demonstration archive of examined subjects.")});
    parser.addOption({QStringLiteral("force"), QStringLiteral("Replace the tables of a directory that has some.")});
    parser.addOption({QStringLiteral("password"),
                      QStringLiteral("The access password (otherwise one is generated and shown once)."),
                      QStringLiteral("P")});
    parser.addOption({QStringLiteral("server"),
                      QStringLiteral("The laboratory's archive server (postgresql://...): the archive lives there; a "
                                     "server that holds it already is joined."),
                      QStringLiteral("URL")});
    parser.addOption({QStringLiteral("from-local"),
                      QStringLiteral("Move the archive of a one-computer data directory (only read) onto the server "
                                     "given with --server; DIR becomes a station of it. Run again, it adds nothing "
                                     "twice and finishes a run cut short."),
                      QStringLiteral("OLDDIR")});
    parser.addOption({QStringLiteral("password-file-only"),
                      QStringLiteral("Only write a missing access-password file into an existing directory.")});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // Exactly one positional DIR is accepted; the usage text shows both ways the tool can be
    // called.
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: varden-init DIR [--demo] [--password P] [--server URL] "
                             "[--force | --password-file-only]\n"
                             "       varden-init DIR --server URL --from-local OLDDIR\n");
        return 2;
    }
    DataDirInitializer::Options o;
    o.dir = args.front();
    o.demo = parser.isSet(QStringLiteral("demo"));
    o.force = parser.isSet(QStringLiteral("force"));
    // value() of an option that was not given is an empty string, so an empty password means none
    // was supplied.
    o.password = parser.value(QStringLiteral("password"));
    o.passwordOnly = parser.isSet(QStringLiteral("password-file-only"));
    o.server = parser.value(QStringLiteral("server"));

    // This branch never reaches DataDirInitializer::run: the archive comes from OLDDIR, and DIR
    // only becomes a station of the server.
    if (parser.isSet(QStringLiteral("from-local"))) {
        // Options that would fill, replace or protect the directory's own tables make no sense
        // with a moved archive, so they are refused with exit 2 rather than dropped.
        if (o.server.isEmpty() || o.demo || o.force || o.passwordOnly || !o.password.isEmpty()) {
            std::fprintf(stderr, "varden-init: --from-local needs --server and takes none of --demo, --force, "
                                 "--password, --password-file-only\n");
            return 2;
        }
        ProgressPrinter printer;
        // The arguments are, in order: the old directory (only read), the new station directory,
        // the server URL, and a progress callback that hands each step to the printer.
        const ArchiveImporter::Outcome out = ArchiveImporter::moveToServer(
            parser.value(QStringLiteral("from-local")), o.dir, o.server,
            [&printer](const QString& file, int done, int total) { printer(file, done, total); });
        const ImportReport& r = out.report;
        if (!r.ok) {
            std::fprintf(stderr, "varden-init: %s\n", qPrintable(r.error));
            return 1;
        }
        std::printf("\n%s", r.text().toUtf8().constData());
        if (!out.generatedPassword.isEmpty())
            std::printf("Access password (shown only now, keep it safe): %s\n", qPrintable(out.generatedPassword));
        // A partial move exits with 3 and names the report file, since the move can be run again
        // once the problem is fixed.
        if (r.failedTables() > 0 || r.totalRefused() > 0) {
            std::fprintf(stderr, "varden-init: not everything was moved (see %s); run again once mended\n",
                         qPrintable(ArchiveImporter::ReportFile));
            return 3;
        }
        std::printf("Data directory ready: %s (its archive moved onto the server)\n", qPrintable(r.newDir));
        return 0;
    }
    // The result's message is the single line printed in both cases, on stderr on failure and on
    // stdout on success.
    const DataDirInitializer::Result r = DataDirInitializer::run(o);
    if (!r.ok) {
        std::fprintf(stderr, "varden-init: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("%s\n", qPrintable(r.message));
    if (!r.generatedPassword.isEmpty())
        std::printf("Access password (shown only now, keep it safe): %s\n", qPrintable(r.generatedPassword));
    // The fixed demo password is shown only when a demo archive was requested and
    // --password-file-only was not, since that option only writes a password file.
    if (o.demo && !o.passwordOnly)
        std::printf("Demonstration psychologist: order number 1, password %s\n",
                    qPrintable(DataDirInitializer::DemoPsychologistPassword));
    return 0;
}
