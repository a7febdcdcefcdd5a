// Nightjar's AFISEAZA on the large archive (ArchiveFixture.h: 100,000 examinations, each with Plover's class and
// coefficient rows): the values of Plover's simple reaction time (B2, test 5) read from CoefB2.db with their class in
// B2.db, then the proposed fifths and the reclassing of every value, for five choices: the whole archive and its last
// year for everyone, the same two for one reason (the archive row's second reason, one examination in three, looked
// up in PilotSoferi.db), and the whole archive for one activity type (every examination has it). Each run checks that
// values came back and that the proposal is in order, so a failing read cannot look fast. Only reads: it works on the
// archive itself. Prints each choice's median and slowest run, its own processor time, the number of values and the
// process's peak memory.
//
//     bench_nightjar [--runs N]      N runs of each choice (10 without it)
//
// Release build, three rounds of 15 runs on the shared 2-core machine at a load of 4.5 to 5: the whole archive for
// everyone 136 to 177 ms median (its own processor time 130 to 141 ms); its last year 17 to 23 ms; the whole archive
// for one reason 270 to 311 ms; its last year 26 to 37 ms; the whole archive for one activity 283 to 333 ms; peak
// memory 30 MB. The class and the group are each looked up by the examination's key (EXISTS over the (CNP, date)
// indexes); reading a group's keys once as a set (row-value IN) was slower here: 382 ms for one reason, 902 for one
// activity.

#include "ArchiveFixture.h"
#include "BenchSupport.h"
#include "core/CoefficientSample.h"
#include "core/NormProposal.h"
#include "core/NormTable.h"
#include "tables/DatabaseError.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using BenchSupport::cpuMs;
using BenchSupport::Steady;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_nightjar: %s\n", qPrintable(what));
    std::exit(1);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = BenchSupport::runsArgument(argc, argv, 10);
    const ArchiveFixture::Archive archive = ArchiveFixture::ready();
    const QString dir = archive.dir;
    // A group is looked up in the archive, a protected table, as Nightjar's main opens it.
    TableSession::addPassword(Layouts::TablePassword);

    NormCoefficient b2;
    for (const NormCoefficient& c : NormCoefficients::all())
        if (c.program == QLatin1String("Plover") && c.code == QLatin1String("B2"))
            b2 = c;
    const QDate last = ArchiveFixture::examinationDate(ArchiveFixture::Examinations - 1);
    struct Choice {
        const char* name;
        SampleFilter filter;
    };
    const std::vector<Choice> choices{
        {"whole archive, everyone", {}},
        {"last year, everyone", {last.addYears(-1), last, SampleFilter::Group::All, {}}},
        {"whole archive, one reason", {{}, {}, SampleFilter::Group::Reason, QStringLiteral("PERIODIC")}},
        {"last year, one reason", {last.addYears(-1), last, SampleFilter::Group::Reason, QStringLiteral("PERIODIC")}},
        {"whole archive, one activity", {{}, {}, SampleFilter::Group::Activity, QStringLiteral("C")}},
    };

    std::printf("%-28s %8s %10s %10s %10s\n", "AFISEAZA, Plover B2", "values", "median ms", "slowest", "cpu ms");
    for (const Choice& choice : choices) {
        std::vector<double> wall, cpu;
        size_t count = 0;
        for (int r = 0; r < runs; ++r)
            try {
                const auto t0 = Steady::now();
                const double c0 = cpuMs();
                const ClassScale::Thresholds current = NormTable::read(dir, b2.normTable(), b2.normColumn());
                const std::vector<double> values = CoefficientSample::read(dir, b2, choice.filter);
                const std::optional<ClassScale::Thresholds> proposed = NormProposal::propose(values);
                if (!proposed || !NormProposal::isAscending(*proposed))
                    fail(QStringLiteral("%1: %2 values, no proposal")
                             .arg(QString::fromLatin1(choice.name))
                             .arg(values.size()));
                const NormProposal::Reclassing moves = NormProposal::reclass(values, current, *proposed, b2.direction);
                wall.push_back(BenchSupport::msBetween(t0, Steady::now()));
                cpu.push_back(cpuMs() - c0);
                if (moves.changed() < 0 || (count && count != values.size()))
                    fail(QStringLiteral("%1: the runs read different values").arg(QString::fromLatin1(choice.name)));
                count = values.size();
            } catch (const DatabaseError& e) {
                fail(e.text());
            }
        std::printf("%-28s %8zu %10.1f %10.1f %10.1f\n", choice.name, count, BenchSupport::percentile(wall, 50),
                    *std::max_element(wall.begin(), wall.end()), BenchSupport::percentile(cpu, 50));
    }
    std::printf("peak memory %.1f MB\n", BenchSupport::peakKb() / 1024.0);
    return 0;
}
