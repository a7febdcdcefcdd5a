/*
 * Takes an old archive folder, a data directory and a --merge flag, then runs ArchiveImporter::run
 * with a callback that hands each progress step to a ProgressPrinter. After the run it prints the
 * import report and any generated access password. The exit code tells the caller how it ended: 2
 * for wrong arguments, 1 when the run failed, 3 when some tables failed or some rows were refused,
 * and 0 otherwise.
 */
#include "import/ArchiveImporter.h"
#include "import/ProgressPrinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varden-import"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Moves a laboratory's earlier archive of Paradox and dBase tables into a data directory."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("OLD_DIR"),
                                 QStringLiteral("The folder of the old tables (only read)."));
    parser.addPositionalArgument(QStringLiteral("NEW_DIR"),
                                 QStringLiteral("The data directory (made when missing or empty)."));
    parser.addOption({QStringLiteral("merge"),
                      QStringLiteral("Add the archive to a data directory that holds another laboratory's.")});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // --merge is an option, not a positional argument, so only the two folders count here; none,
    // one or three of them is a usage error.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: varden-import OLD_DIR NEW_DIR [--merge]\n");
        return 2;
    }
    ArchiveImporter::Options o;
    o.oldDir = args[0];
    o.newDir = args[1];
    o.merge = parser.isSet(QStringLiteral("merge"));

    ProgressPrinter printer;
    // The lambda passes each (file, done, total) call to the printer, which lives on this stack
    // for the whole run.
    const ArchiveImporter::Outcome out =
        ArchiveImporter::run(o, [&printer](const QString& file, int done, int total) { printer(file, done, total); });
    const ImportReport& r = out.report;
    if (!r.ok) {
        std::fprintf(stderr, "varden-import: %s\n", qPrintable(r.error));
        return 1;
    }
    std::printf("\n%s", r.text().toUtf8().constData());
    // The password is empty when the run did not generate one, and then nothing is printed.
    if (!out.generatedPassword.isEmpty())
        std::printf("Parola de acces generata (afisata doar acum, pastrati-o): %s\n",
                    qPrintable(out.generatedPassword));
    // Some rows or tables were left out: the report says which; the run may be repeated once they are mended.
    return r.failedTables() > 0 || r.totalRefused() > 0 ? 3 : 0;
}
