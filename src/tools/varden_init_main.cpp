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
    parser.addOption({QStringLiteral("password-file-only"),
                      QStringLiteral("Only write a missing access-password file into an existing directory.")});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: varden-init DIR [--demo] [--password P] [--server URL] "
                             "[--force | --password-file-only]\n");
        return 2;
    }
    DataDirInitializer::Options o;
    o.dir = args.front();
    o.demo = parser.isSet(QStringLiteral("demo"));
    o.force = parser.isSet(QStringLiteral("force"));
    o.password = parser.value(QStringLiteral("password"));
    o.passwordOnly = parser.isSet(QStringLiteral("password-file-only"));
    o.server = parser.value(QStringLiteral("server"));

    const DataDirInitializer::Result r = DataDirInitializer::run(o);
    if (!r.ok) {
        std::fprintf(stderr, "varden-init: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("%s\n", qPrintable(r.message));
    if (!r.generatedPassword.isEmpty())
        std::printf("Access password (shown only now, keep it safe): %s\n", qPrintable(r.generatedPassword));
    if (o.demo && !o.passwordOnly)
        std::printf("Demonstration psychologist: order number 1, password %s\n",
                    qPrintable(DataDirInitializer::DemoPsychologistPassword));
    return 0;
}
