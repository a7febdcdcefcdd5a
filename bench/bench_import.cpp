// varden-import on a large old archive: 100,000 examinations of 30,000 subjects in the old formats, written once with
// pxlib's and shapelib's own writers into /tmp/varden-bench-import (or $VARDEN_BENCH_IMPORT): the laboratory, 30
// activity types and 3 psychologists with passwords in clear, PilotSoferi.db (protected, DOS 852, names with Romanian
// letters), TestEfSoferi.db, the class and coefficient tables of B2 and B5 (Windows-1250) and Plover.dbf (DOS 852),
// 700,034 rows. Each run imports it into a new data directory made by the initializer first, checks that every row
// arrived, then runs the import again on the result (nothing may be added). Prints the times, the rows per second,
// the medians over the runs and the process's peak memory.
//
//     bench_import [--runs N]      N imports (3 without it)
//
// Release build, the shared 2-core machine at a load of 2.7 to 3.1, 5 runs (medians): initializer 0.23 s, import
// 7.72 s, 90,671 rows/s (82,784 to 100,336), 87,690 rows/s with the initializer; the second run, adding nothing,
// 4.10 s; peak memory 94.4 MB, of which 64 MB is the password hash (Argon2id) of the psychologists' passwords. At a
// load of 2.2 (5 runs, medians): import 6.47 s, 108,159 rows/s (103,579 to 109,510), 105,317 with the initializer;
// the second run 3.68 s.
//
// The first version looked each row up and added it with the table's own locate and post, which prepare their
// statement for every row: 27.3 s, 25,612 rows/s. Reading and checking alone take about 0.5 to 1 s per 100,000 rows.

#include "BenchSupport.h"
#include "import/ArchiveImporter.h"
#include "importfixture/LegacyArchiveWriter.h"

#include "domain/Categories.h"
#include "init/DataDirInitializer.h"
#include "layouts/Layouts.h"
#include "tables/Table.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchSupport::msBetween;
using BenchSupport::peakKb;
using BenchSupport::Steady;
using W = LegacyArchiveWriter;

constexpr int Examinations = 100000;
constexpr int Subjects = 30000;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_import: %s\n", qPrintable(what));
    std::exit(1);
}

W::Row rowOf(const TableLayout& layout, std::initializer_list<std::pair<const char*, QVariant>> values) {
    W::Row row(layout.fields.size());
    for (const auto& [name, value] : values)
        row[size_t(layout.indexOf(QString::fromLatin1(name)))] = value;
    return row;
}

QString cnpOf(int subject) {
    const QDate born = QDate(1950, 1, 1).addDays(subject % 18000);
    return QStringLiteral("%1%2%3")
        .arg(subject % 2 ? 1 : 2)
        .arg(born.toString(QStringLiteral("yyMMdd")))
        .arg(subject, 6, 10, QLatin1Char('0'));
}

// Examination k of a subject: k * 1500 days after the subject's first, so a subject's dates never meet.
QDate dateOf(int examination) {
    const int subject = examination % Subjects, k = examination / Subjects;
    return QDate(2005, 1, 1).addDays(k * 1500 + subject % 1000);
}

QString nameOf(int subject) {
    static const QStringList first{QStringLiteral("ŞTEFAN"), QStringLiteral("ŢICU"), QStringLiteral("ANDREEA"),
                                   QStringLiteral("ION"), QStringLiteral("ÎNGRID")};
    static const QStringList last{QStringLiteral("ŞTEFĂNESCU"), QStringLiteral("POPESCU"), QStringLiteral("ŢĂRANU"),
                                  QStringLiteral("IONESCU"), QStringLiteral("BRÂNCOVEANU")};
    return last[subject % 5] + QLatin1Char(' ') + first[(subject / 5) % 5] + QLatin1Char(' ') +
           QString::number(subject);
}

int writeArchive(const QString& dir) {
    QDir().mkpath(dir);
    const auto path = [&dir](const QString& f) { return QDir(dir).filePath(f); };
    int rows = 0;
    const TableLayout lab = Layouts::codLaborator();
    W::writeParadox(path(lab.fileName), W::fieldsOf(lab), {rowOf(lab, {{"Cod_Laborator", "B12"}, {"Antet", "LAB"}})});
    const TableLayout act = Layouts::tipActivitate();
    std::vector<W::Row> activities;
    for (int i = 0; i < 30; ++i)
        activities.push_back(rowOf(act, {{"NrCrt", QString(QLatin1Char("0123456789ABCDEFGHIJKLMNOPRSTU"[i]))},
                                         {"DenumireActivit", QStringLiteral("Activitate %1").arg(i)}}));
    W::writeParadox(path(act.fileName), W::fieldsOf(act), activities, 852);
    const TableLayout psy = Layouts::codPsiholog();
    std::vector<W::Row> psychologists;
    for (int i = 1; i <= 3; ++i)
        psychologists.push_back(rowOf(psy, {{"NrCrt", i},
                                            {"Nume", "POPA"},
                                            {"Prenume", "ANA"},
                                            {"Parola", QStringLiteral("parola%1").arg(i)},
                                            {"Cod_Psiholog", QStringLiteral("PS%1").arg(i)}}));
    W::writeParadox(path(psy.fileName), W::fieldsOf(psy), psychologists);
    rows += 34;

    const TableLayout pilot = Layouts::pilotSoferi(), tests = Layouts::testEfSoferi(), plover = Layouts::ploverDetail();
    W::ParadoxStream pilotOut(path(pilot.fileName), W::fieldsOf(pilot), 852, Layouts::TablePassword);
    W::ParadoxStream testsOut(path(tests.fileName), W::fieldsOf(tests));
    W::DbaseStream ploverOut(path(plover.fileName), W::fieldsOf(plover), 0x64);
    std::vector<std::unique_ptr<W::ParadoxStream>> results;
    std::vector<TableLayout> resultLayouts;
    for (const QString& code : {QStringLiteral("B2"), QStringLiteral("B5")})
        for (const TableLayout& l : {Layouts::classTable(code), Layouts::coefTable(code)}) {
            resultLayouts.push_back(l);
            results.push_back(std::make_unique<W::ParadoxStream>(path(l.fileName), W::fieldsOf(l)));
        }
    for (int i = 0; i < Examinations; ++i) {
        const int s = i % Subjects;
        const QString cnp = cnpOf(s), name = nameOf(s);
        const QDate date = dateOf(i);
        pilotOut.put(rowOf(pilot, {{"NrRegistru", i},
                                   {"CNP", cnp},
                                   {"NumePrenume", name},
                                   {"Beneficiar", QStringLiteral("SC ŢARA %1 SRL").arg(s % 300)},
                                   {"Motivul1", "ANGAJARE"},
                                   {"TipActivitate", "0-1"},
                                   {"Cod_Laborator", "B12"},
                                   {"CodPsihologi", "PS1"},
                                   {"Aviz", "NIMIC"},
                                   {"Data_examinarii", date},
                                   {"LocalitNastere", QStringLiteral("BRAŞOV")},
                                   {"Functia", QStringLiteral("ŞOFER")},
                                   {"NivelStudii", "liceale"},
                                   {"ParolaPsiholog", "parola1"},
                                   {"NrCrtSocietate", -1}}));
        testsOut.put(rowOf(tests, {{"CNP", cnp}, {"Data_examinarii", date}, {"TR", "D"}, {"RNE", "D"}}));
        for (size_t r = 0; r < results.size(); ++r)
            results[r]->put(rowOf(resultLayouts[r], {{"CNP", cnp}, {"Data_ex", date}, {"T5", 3.0 + r}}));
        ploverOut.put(rowOf(plover, {{"NUMEPRENUM", name},
                                     {"CNP", cnp},
                                     {"VARSTA", 40},
                                     {"STUDII", "liceale"},
                                     {"FUNCTIE", QStringLiteral("ŞOFER")},
                                     {"DATAEX", date},
                                     {"NRREGISTRU", i},
                                     {"NRSTIMULI", 50},
                                     {"CORECTE", 45},
                                     {"B2", 0.4512},
                                     {"B5", 0.87}}));
        rows += 7;
    }
    return rows;
}

int rowsIn(const QString& dir, const QString& file) {
    Table t(dir, file);
    t.open();
    return t.recordCount();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = BenchSupport::runsArgument(argc, argv, 3);
    const QString oldDir = qEnvironmentVariable("VARDEN_BENCH_IMPORT", QStringLiteral("/tmp/varden-bench-import"));
    const QString done = QDir(oldDir).filePath(QStringLiteral(".complete"));
    int expected = 7 * Examinations + 34;
    if (!QFileInfo::exists(done)) {
        QDir(oldDir).removeRecursively();
        const auto t0 = Steady::now();
        expected = writeArchive(oldDir);
        QFile mark(done);
        if (!mark.open(QIODevice::WriteOnly))
            fail(QStringLiteral("cannot write %1").arg(done));
        std::printf("old archive written in %.1f s: %s\n", msBetween(t0, Steady::now()) / 1000, qPrintable(oldDir));
    }
    std::printf("%d examinations, %d rows in the old tables\n\n", Examinations, expected);
    std::printf("run   init(s)  import(s)  rows/s   overall rows/s   again(s)\n");

    std::vector<double> initS, importS, rate, overall, againS;
    for (int run = 1; run <= runs; ++run) {
        QTemporaryDir temp;
        const QString newDir = temp.filePath(QStringLiteral("data"));
        const auto t0 = Steady::now();
        DataDirInitializer::Options init;
        init.dir = newDir;
        init.password = QStringLiteral("bench");
        if (!DataDirInitializer::run(init).ok)
            fail(QStringLiteral("the initializer failed"));
        const auto t1 = Steady::now();
        const ImportReport r = ArchiveImporter::run({oldDir, newDir, false}).report;
        const auto t2 = Steady::now();
        if (!r.ok)
            fail(r.error);
        if (r.totalRead() != expected || r.totalWritten() != expected || r.totalRefused() != 0 || r.failedTables())
            fail(QStringLiteral("read %1, written %2, refused %3 of %4 rows")
                     .arg(r.totalRead())
                     .arg(r.totalWritten())
                     .arg(r.totalRefused())
                     .arg(expected));
        if (rowsIn(newDir, QStringLiteral("PilotSoferi.db")) != Examinations ||
            rowsIn(newDir, QStringLiteral("Plover.dbf")) != Examinations)
            fail(QStringLiteral("the archive does not hold every examination"));
        const auto t3 = Steady::now();
        const ImportReport again = ArchiveImporter::run({oldDir, newDir, false}).report;
        const auto t4 = Steady::now();
        if (!again.ok || again.totalWritten() != 0 || again.totalPresent() != expected)
            fail(QStringLiteral("the second run added %1 rows").arg(again.totalWritten()));
        initS.push_back(msBetween(t0, t1) / 1000);
        importS.push_back(msBetween(t1, t2) / 1000);
        rate.push_back(expected / importS.back());
        overall.push_back(expected / (msBetween(t0, t2) / 1000));
        againS.push_back(msBetween(t3, t4) / 1000);
        std::printf("%3d   %7.2f  %9.2f  %7.0f  %15.0f   %8.2f\n", run, initS.back(), importS.back(), rate.back(),
                    overall.back(), againS.back());
        std::fflush(stdout);
    }
    std::printf("median%7.2f  %9.2f  %7.0f  %15.0f   %8.2f\n", BenchSupport::percentile(initS, 50),
                BenchSupport::percentile(importS, 50), BenchSupport::percentile(rate, 50),
                BenchSupport::percentile(overall, 50), BenchSupport::percentile(againS, 50));
    std::printf("peak memory %.1f MB\n", double(peakKb()) / 1024);
    return 0;
}
