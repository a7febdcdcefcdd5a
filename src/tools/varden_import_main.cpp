#include "import/ArchiveImporter.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace {

// A bar redrawn in place on a terminal; elsewhere (a log, a pipe) a plain line at the start, every tenth and the
// end of each table.
class ProgressPrinter {
public:
    ProgressPrinter() : terminal_(::isatty(STDOUT_FILENO) == 1) {}

    void operator()(const QString& file, int done, int total) {
        const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
        if (terminal_) {
            constexpr int Width = 30;
            const int filled = percent * Width / 100;
            std::printf("\r%-22s [%s%s] %3d%% %d/%d", qPrintable(file), QByteArray(filled, '#').constData(),
                        QByteArray(Width - filled, ' ').constData(), percent, done, total);
            if (done >= total)
                std::printf("\n");
            std::fflush(stdout);
            return;
        }
        const int tenth = percent / 10;
        if (file != file_ || tenth != tenth_ || done >= total) {
            if (!(file == file_ && done >= total && lastDone_ >= total))
                std::printf("%s: %d%% (%d/%d)\n", qPrintable(file), percent, done, total);
            std::fflush(stdout);
        }
        file_ = file;
        tenth_ = tenth;
        lastDone_ = done;
    }

private:
    bool terminal_;
    QString file_;
    int tenth_ = -1;
    int lastDone_ = -1;
};

} // namespace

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
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: varden-import OLD_DIR NEW_DIR [--merge]\n");
        return 2;
    }
    ArchiveImporter::Options o;
    o.oldDir = args[0];
    o.newDir = args[1];
    o.merge = parser.isSet(QStringLiteral("merge"));

    ProgressPrinter printer;
    const ArchiveImporter::Outcome out =
        ArchiveImporter::run(o, [&printer](const QString& file, int done, int total) { printer(file, done, total); });
    const ImportReport& r = out.report;
    if (!r.ok) {
        std::fprintf(stderr, "varden-import: %s\n", qPrintable(r.error));
        return 1;
    }
    std::printf("\n%s", r.text().toUtf8().constData());
    if (!out.generatedPassword.isEmpty())
        std::printf("Parola de acces generata (afisata doar acum, pastrati-o): %s\n",
                    qPrintable(out.generatedPassword));
    // Some rows or tables were left out: the report says which; the run may be repeated once they are mended.
    return r.failedTables() > 0 || r.totalRefused() > 0 ? 3 : 0;
}
