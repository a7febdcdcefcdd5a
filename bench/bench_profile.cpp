// Egret's profile build (src/profile/core ProfileBuilder) for one examination against the large archive
// (ArchiveFixture.h: 100,000 examinations, each with a row in every one of the 21 category class tables). Each run
// hands a different examination over through TemporarSoferi.db as the archive screen does (PROFILUL PSIHOLOGIC),
// then times the build: reading the subject, the tests taken, the personality scores and the 21 class tables, and
// writing each category's value and weight sum (positions 33 and 34) into the examination's row. Every run checks
// those two positions in all 21 tables afterwards, so a failing build cannot look fast. Works on a copy of the
// archive; prints the median and the slowest run and the process's peak memory.
//
//     bench_profile [--runs N]      N builds (10 without it)
//
// On the shared 2-core machine, 15 runs at a load of 2.8: the build's median 401 ms, slowest 542, its own processor
// time 87 ms; peak memory 23 MB. The rest of the wall time is waiting on the disk: each of the 21 category writes
// is its own transaction, about 90 fdatasync calls a build (strace -c). At a load of 6.5 the median was 492 ms
// (cpu 95), at a quieter moment 244 (cpu 82).
//
// Since the 21 writes are stored together (two table groups, 11 and 10 files, each one commit, the second group's
// transaction around the first's), eight runs of 15 or 21 builds taken turn about with the former build, at loads of
// 2.4 to 3.6: the build's median 84 to 282 ms (median of the eight 114), the former build's 95 to 392 (187) in the
// same minutes; its own processor time 68 to 97 ms either way. Grouping does not save syncs: SQLite still syncs each
// file's journal (twice, synchronous=FULL) and the file itself, and adds the super-journal's, about 96 fdatasync
// calls a build against 92 (strace -c), and a journal is still deleted for each file. The time saved is in the 21
// connections opened and closed and the 21 commit rounds become two, not in syncs; the rest of the wall time is
// those syncs, which the other programs' writes on the shared disk make slow, and the processor time is the 21
// locates, each a scan of 100,000 rows. Peak memory 66 MB: the 21 tables are open at once, each with its page cache.
//
// With the data directory's schema version 2 the 21 locates go through each table's (CNP, Data_ex) index: 10 builds at
// a load of 3.7, the build's median 27.8 ms (slowest 37.4), its own processor time 10.2 ms; peak memory 25.5 MB.

#include "ArchiveFixture.h"
#include "BenchSupport.h"
#include "archive/ArchiveHandOffs.h"
#include "archive/ArchiveSelection.h"
#include "core/ProfileBuilder.h"
#include "core/ProfileCategories.h"
#include "domain/Categories.h"

#include <QCoreApplication>
#include <QDirIterator>

#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

using BenchSupport::cpuMs;
using BenchSupport::peakKb;
using BenchSupport::Steady;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_profile: %s\n", qPrintable(what));
    std::exit(1);
}

// Positions 33 and 34 of the examination's row in every category table hold what the build says it wrote.
void checkWritten(const QString& dir, const Profile& p) {
    if (p.categories.size() != size_t(Categories::codes().size()))
        fail(QStringLiteral("the profile has %1 categories").arg(p.categories.size()));
    for (const ProfileCategories::Category& c : ProfileCategories::all()) {
        const CategoryResult& r = p.categories[size_t(c.number - 1)];
        if (!r.written)
            fail(QStringLiteral("%1: the examination's row was not written").arg(c.code));
        Table t(dir, c.tableName());
        t.open();
        if (!t.locate(Layouts::ClassKey, p.key.values()))
            fail(QStringLiteral("%1: no row for the examination").arg(c.code));
        const QVariant value = t.value(Layouts::ClassProfileValueField);
        const QVariant weight = t.value(Layouts::ClassProfileWeightField);
        if (value.isNull() || weight.isNull() || std::abs(value.toDouble() - r.value) > 1e-9 ||
            std::abs(weight.toDouble() - r.weightSum) > 1e-9)
            fail(QStringLiteral("%1: positions 33 and 34 hold %2 and %3, the build gave %4 and %5")
                     .arg(c.code, value.toString(), weight.toString())
                     .arg(r.value)
                     .arg(r.weightSum));
    }
    // Plover's test (5) is taken at every examination and counts in B2 and B5 with weight 1.
    for (const QString& code : {QStringLiteral("B2"), QStringLiteral("B5")})
        if (p.category(code).weightSum < 1.0 || p.category(code).value <= 0)
            fail(QStringLiteral("%1 holds no class of the taken test (W %2, value %3)")
                     .arg(code)
                     .arg(p.category(code).weightSum)
                     .arg(p.category(code).value));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = BenchSupport::runsArgument(argc, argv, 10);

    const ArchiveFixture::Archive archive = ArchiveFixture::ready();
    // The build writes into the class tables: the runs work on a copy.
    const ArchiveFixture::WorkingCopy work(archive.dir);
    if (!work.error().isEmpty())
        fail(work.error());
    const QString dir = work.path();
    const long peakBefore = peakKb();

    const std::vector<int> order = ArchiveFixture::examinationOrder(ArchiveFixture::PerDay);
    std::vector<double> handOffMs, buildMs, buildCpuMs;
    QStringList messages;
    for (int r = 0; r < runs; ++r) {
        // Examinations spread over the archive: early, middle and late rows of every table.
        const int i = int((1234 + qint64(r) * 9973) % ArchiveFixture::Examinations);
        const int s = order[size_t(i)];
        ArchiveSelection sel;
        sel.CNPCurent = ArchiveFixture::subjectCnp(s);
        sel.NumeCurent = ArchiveFixture::subjectName(s);
        sel.DataExCurenta = ArchiveFixture::examinationDate(i);

        const auto h0 = Steady::now();
        if (ArchiveHandOffs::writeTemporarSoferi(dir, sel) != ArchiveHandOffs::Written::Written)
            fail(QStringLiteral("TemporarSoferi.db was not written"));
        handOffMs.push_back(BenchSupport::msBetween(h0, Steady::now()));

        ProfileBuilder builder(dir, [&messages](const QString& text) { messages << text; });
        const auto t0 = Steady::now();
        const double c0 = cpuMs();
        const std::optional<Profile> p = builder.build();
        buildMs.push_back(BenchSupport::msBetween(t0, Steady::now()));
        buildCpuMs.push_back(cpuMs() - c0);

        if (!messages.isEmpty())
            fail(QStringLiteral("the build said \"%1\"").arg(messages.last()));
        if (!p)
            fail(QStringLiteral("no profile for examination %1").arg(i));
        if (p->key.cnp != sel.CNPCurent || p->key.date != sel.DataExCurenta || p->name != sel.NumeCurent)
            fail(QStringLiteral("the build read another examination than the one handed over"));
        checkWritten(dir, *p);
    }

    std::printf("Egret profile build on %d examinations (21 category tables of %d rows), %d runs, times in ms\n",
                ArchiveFixture::Examinations, ArchiveFixture::Examinations, runs);
    std::printf("%-44s %9s %9s %9s\n", "step", "median", "slowest", "cpu med.");
    std::printf("%-44s %9.1f %9.1f %9s\n", "hand-off (TemporarSoferi.db written)",
                BenchSupport::percentile(handOffMs, 50), *std::max_element(handOffMs.begin(), handOffMs.end()), "");
    std::printf("%-44s %9.1f %9.1f %9.1f\n", "profile build (21 categories written)",
                BenchSupport::percentile(buildMs, 50), *std::max_element(buildMs.begin(), buildMs.end()),
                BenchSupport::percentile(buildCpuMs, 50));
    std::printf("peak memory: %.1f MB (%.1f MB before the first build)\n", double(peakKb()) / 1024.0,
                double(peakBefore) / 1024.0);
    return 0;
}
