// The activity report on the large archive (ArchiveFixture.h: 100,000 examinations, 16 a day from January 2009):
// a period holding 20,000 of them, a laboratory's busy stretch, reported as "Raporteaza" does (the period table,
// the month's protected table and its unprotected copy), its printed list to a PDF file, then its Excel list (the
// list read from the copy, ListaRap.dbf and the workbook written). Every run checks the row counts against the
// archive itself and a row's fields, so a failing report cannot look fast. Works on a copy of the archive; prints
// medians, the slowest run and the process's peak memory.
//
//     bench_activity_report [--runs N]      N runs of each step (5 without it)
//
// On the shared 2-core machine, release build, 7 runs at a load of 1.2: report tables median 251 ms (cpu 221),
// printed list 519 ms for 323 pages (cpu 519), ListaRap.dbf with the workbook 348 ms (cpu 344); peak memory 49 MB.
// At busier moments (load 2 to 4) the medians reached 562, 646 and 478 ms. The report's join finds each
// examination's tests row through an index SQLite builds for the statement (the archive's tables carry none), about
// 100 ms of the first step.
//
// With the data directory's schema version 2 (the archive's examination-date index, the tests row found through its
// own (CNP, Data_examinarii) index), 5 runs at a load of 3.3: report tables median 170 ms (cpu 142); printed list
// 554 ms, lists 352 ms; peak memory 51 MB.

#include "ArchiveFixture.h"
#include "BenchSupport.h"
#include "archive/ReportList.h"
#include "archive/ReportWorkbook.h"
#include "archive/ReportWriter.h"
#include "archive/TRaportDecriptatForma.h"
#include "domain/DateValue.h"
#include "tables/Query.h"
#include "ui/PdfPrintService.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchSupport::cpuMs;
using BenchSupport::peakKb;
using BenchSupport::Steady;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_activity_report: %s\n", qPrintable(what));
    std::exit(1);
}

struct Step {
    const char* name;
    std::vector<double> wall;
    std::vector<double> cpu;
};

template <class Fn> void timed(Step& step, Fn&& fn) {
    const auto t0 = Steady::now();
    const double c0 = cpuMs();
    fn();
    step.wall.push_back(BenchSupport::msBetween(t0, Steady::now()));
    step.cpu.push_back(cpuMs() - c0);
}

int countRows(const QString& dir, const QString& sql, const QVariantList& params = {}) {
    Query q(dir, sql);
    for (int i = 0; i < params.size(); ++i)
        q.setParam(i, params[i]);
    q.open();
    return int(q.asInteger(0));
}

} // namespace

int main(int argc, char* argv[]) {
    // The printed list lays out text with the GUI's fonts; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = BenchSupport::runsArgument(argc, argv, 5);

    const ArchiveFixture::Archive archive = ArchiveFixture::ready();
    const ArchiveFixture::WorkingCopy work(archive.dir);
    if (!work.error().isEmpty())
        fail(work.error());
    const QString dir = work.path();
    TableSession::addPassword(Layouts::TablePassword);
    const long peakBefore = peakKb();

    const int first = 40000;
    const int count = 20000;
    const QDate from = ArchiveFixture::examinationDate(first);
    const QDate to = ArchiveFixture::examinationDate(first + count - 1);
    const QString lab = QStringLiteral("L7");
    const int expected = countRows(dir,
                                   QStringLiteral("SELECT COUNT(*) FROM PilotSoferi WHERE Data_examinarii >= :a "
                                                  "AND Data_examinarii <= :b"),
                                   {DateValue::fromDate(from), DateValue::fromDate(to)});
    if (expected != count)
        fail(QStringLiteral("the archive holds %1 examinations in the period, not %2").arg(expected).arg(count));

    Step report{"report tables (period, month, copy)", {}, {}};
    for (int r = 0; r < runs; ++r) {
        ReportWriter::Result result;
        timed(report, [&] { result = ReportWriter::write(dir, lab, from, to); });
        if (result.outcome != ReportWriter::Outcome::Written || result.rows != count)
            fail(QStringLiteral("the report wrote %1 rows (outcome %2)").arg(result.rows).arg(int(result.outcome)));
        for (const QString& table : {result.reportFile, QStringLiteral("RaportDecriptat.db")})
            if (const int n = countRows(dir, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table.chopped(3)));
                n != count)
                fail(QStringLiteral("%1 holds %2 rows").arg(table).arg(n));
        Query check(dir, QStringLiteral("SELECT NumePrenume, Data_examinarii, RCM1 FROM RaportDecriptat "
                                        "ORDER BY Data_examinarii LIMIT 1"));
        check.open();
        if (check.asDate(1) != from || check.asString(0).isEmpty())
            fail(QStringLiteral("the copy's first row is %1 of %2").arg(check.asString(0), check.asString(1)));
    }

    Step printed{"printed list to PDF (read, paint, write)", {}, {}};
    QTemporaryDir pdfDir;
    PdfPrintService pdf(pdfDir.path());
    int pages = 0;
    for (int r = 0; r < runs; ++r) {
        bool done = false;
        timed(printed, [&] {
            const QList<ReportListRow> rows = ReportList::read(dir);
            done = pdf.print(TRaportDecriptatForma::printJob(), [&](QPainter& painter, QPrinter& printer) {
                TRaportDecriptatForma::paintPages(painter, printer, rows, lab, QDate::currentDate());
            });
        });
        if (!done)
            fail(QStringLiteral("the list was not printed"));
        // Every person on the pages: the last running number is printed.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.lastOutputFile(), QStringLiteral("-")});
        if (!text.waitForFinished(120000))
            fail(QStringLiteral("pdftotext did not finish"));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        if (!out.contains(QStringLiteral("\n%1 ").arg(count)) && !out.contains(QStringLiteral(" %1 ").arg(count)))
            fail(QStringLiteral("the list does not reach row %1").arg(count));
        pages = int(out.count(QLatin1Char('\f')));
        QFile::remove(pdf.lastOutputFile());
    }

    Step workbook{"ListaRap.dbf and ListaRap.xlsx", {}, {}};
    const QString workbookPath = QDir(dir).filePath(ReportWorkbook::FileName);
    for (int r = 0; r < runs; ++r) {
        QFile::remove(workbookPath);
        QString failed;
        timed(workbook, [&] {
            const QList<ReportListRow> rows = ReportList::read(dir);
            if (rows.size() != count)
                fail(QStringLiteral("the list read %1 rows").arg(rows.size()));
            ReportWorkbook::writeListTable(dir, rows);
            failed = ReportWorkbook::writeWorkbook(workbookPath, lab, rows);
        });
        if (!failed.isEmpty())
            fail(failed);
        if (const int n = countRows(dir, QStringLiteral("SELECT COUNT(*) FROM ListaRap")); n != count)
            fail(QStringLiteral("ListaRap.dbf holds %1 rows").arg(n));
        QFile book(workbookPath);
        // A zip archive of a few hundred kilobytes: 20,000 rows of seven cells.
        if (!book.open(QIODevice::ReadOnly) || book.read(2) != "PK" || book.size() < 200 * 1024)
            fail(QStringLiteral("the workbook is not whole (%1 bytes)").arg(book.size()));
    }

    std::printf("Activity report of %d examinations among %d (%s to %s), %d runs, times in ms\n", count,
                ArchiveFixture::Examinations, qPrintable(DateValue::text(from)), qPrintable(DateValue::text(to)), runs);
    std::printf("%-44s %9s %9s %9s\n", "step", "median", "slowest", "cpu med.");
    for (const Step* s : {&report, &printed, &workbook})
        std::printf("%-44s %9.1f %9.1f %9.1f\n", s->name, BenchSupport::percentile(s->wall, 50),
                    *std::max_element(s->wall.begin(), s->wall.end()), BenchSupport::percentile(s->cpu, 50));
    std::printf("printed list: %d pages\n", pages);
    std::printf("peak memory: %.1f MB (%.1f MB before the first report)\n", double(peakKb()) / 1024.0,
                double(peakBefore) / 1024.0);
    return 0;
}
