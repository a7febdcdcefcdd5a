#pragma once

// A large archive for the benchmarks: 100,000 examinations of 30,000 subjects in an installation's data directory
// (or any other size: $VARDEN_BENCH_EXAMINATIONS, with three subjects to ten examinations), written through the
// table engine. It is made once, outside the source tree, and reused while its version file
// matches; one call gives the ready directory:
//
//     const ArchiveFixture::Archive a = ArchiveFixture::ready(); // a.dir, and the subjects worth timing
//
// Each examination has its archive row (PilotSoferi.db), its row of tests done (TestEfSoferi.db) and Plover's class,
// coefficient and detail rows, and a row in each of the other category class tables (A1 ... D3, holding Plover's
// class: every examination has that test), so the 21 tables Egret's profile build reads are full; the two manual tests
// are each done at a fifth of the examinations (their rows, their names in DenumireManual.db and the Man flags). Rows
// lie in date order, so one subject's examinations are scattered through the files as a real archive's are. Some names
// belong to two or three codes; one subject has 60 examinations, each of which also has Kestrel's and Merlin's tests
// (their flags and detail rows) so that its listing holds several sections.
//
// The directory is $VARDEN_BENCH_ARCHIVE, else /tmp/varden-bench-archive (with the size appended when it is not
// 100,000). Delete it (or bump Version) to remake it. Like every program at start, ready() brings it up to the data
// directory's current schema, saying how long that took.

#include "domain/Categories.h"
#include "domain/Cnp.h"
#include "domain/TestColumns.h"
#include "domain/TestSlots.h"
#include "init/DataDirInitializer.h"
#include "layouts/DataDirSchema.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace ArchiveFixture {

// Bump when what is generated changes: an older directory is then made anew.
inline constexpr int Version = 3;
inline const int Examinations = [] {
    const int n = qEnvironmentVariableIntValue("VARDEN_BENCH_EXAMINATIONS");
    return n >= 10000 ? n : 100000;
}();
inline const int Subjects = Examinations * 3 / 10;
inline constexpr int BusySubject = 12345; // the subject with 60 examinations
inline constexpr int BusyExaminations = 60;
// Examinations a day, in the order examinationOrder gives: 16 up to 100,000 (about 17 years), a busier laboratory's
// fifteen years above.
inline const int PerDay = Examinations <= 100000 ? 16 : Examinations / 5500;
inline const QStringList ManualTests{QStringLiteral("COORDONARE"), QStringLiteral("TREMOMETRU")};

struct Archive {
    QString dir;
    QString busyName; // 60 examinations under one code
    QString busyCnp;
    QString sharedName; // one name, three codes
    QString searchPrefix;
    QString accessPassword;
};

inline const char* const Surnames[] = {
    "POPESCU", "IONESCU",  "POPA",       "RADU",     "DUMITRU", "STAN",   "STOICA",  "GHEORGHE", "MATEI",    "CIOBANU",
    "RUSU",    "MUNTEANU", "CONSTANTIN", "MOLDOVAN", "LUPU",    "BALAN",  "TUDOR",   "NEAGU",    "ENACHE",   "DINU",
    "MARIN",   "SERBAN",   "OPREA",      "VOICU",    "MIHAI",   "ILIE",   "FLOREA",  "COSTEA",   "DRAGOMIR", "ANTON",
    "BARBU",   "NISTOR",   "MOCANU",     "CRISTEA",  "TOMA",    "NICA",   "ZAHARIA", "PETRESCU", "SANDU",    "VASILE",
    "BOGDAN",  "OLARU",    "FILIP",      "PAVEL",    "ROMAN",   "SIMION", "STANCIU", "LAZAR",    "ALBU",     "DOBRE"};
inline const char* const FirstNames[] = {
    "ION",    "MARIA",   "ANDREI",  "ELENA",    "VASILE", "ANA",     "GHEORGHE",  "IOANA",   "MIHAI",      "CRISTINA",
    "DAN",    "ADRIANA", "NICOLAE", "GABRIELA", "STEFAN", "MIHAELA", "ALEXANDRU", "DANIELA", "CONSTANTIN", "CARMEN",
    "FLORIN", "LAURA",   "MARIUS",  "ALINA",    "BOGDAN", "RALUCA",  "CATALIN",   "OANA",    "SORIN",      "SIMONA"};
constexpr int SurnameCount = int(sizeof(Surnames) / sizeof(Surnames[0]));
constexpr int FirstNameCount = int(sizeof(FirstNames) / sizeof(FirstNames[0]));

// Names shared by several codes: subject s carries the name of subject s - 1 when s % 50 == 1, and of s - 2 when
// s % 150 == 2, so one name in 150 has three codes and about two in 150 have two.
inline int nameOwner(int s) {
    if (s % 150 == 2)
        return s - 2;
    if (s % 50 == 1)
        return s - 1;
    return s;
}

inline QString subjectName(int s) {
    const int n = nameOwner(s);
    // Distinct for every owner: surname, first name and a second first name where the pair repeats.
    const int pair = n % (SurnameCount * FirstNameCount);
    const int round = n / (SurnameCount * FirstNameCount);
    QString name = QString::fromLatin1(Surnames[pair % SurnameCount]) + QLatin1Char(' ') +
                   QString::fromLatin1(FirstNames[pair / SurnameCount]);
    if (round > 0)
        name += QStringLiteral("-") + QString::fromLatin1(FirstNames[(round - 1) % FirstNameCount]) +
                (round > FirstNameCount ? QString::number(round) : QString());
    return name;
}

inline QString subjectCnp(int s) {
    const QDate born = QDate(1950, 1, 1).addDays((s * 7919) % 18000);
    const int first = (born.year() >= 2000 ? 5 : 1) + s % 2;
    return QStringLiteral("%1%2%3%4%5")
        .arg(first)
        .arg(born.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(born.month(), 2, 10, QLatin1Char('0'))
        .arg(born.day(), 2, 10, QLatin1Char('0'))
        .arg(s, 6, 10, QLatin1Char('0'));
}

inline QString versionFile(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("bench-archive.version"));
}

inline Archive describe(const QString& dir) {
    Archive a;
    a.dir = dir;
    a.busyName = subjectName(BusySubject);
    a.busyCnp = subjectCnp(BusySubject);
    a.sharedName = subjectName(300); // 300, 301 (s % 50 == 1) and 302 (s % 150 == 2)
    a.searchPrefix = subjectName(20000).left(5);
    a.accessPassword = QStringLiteral("bench");
    return a;
}

// Which subject each examination belongs to, in the order they are written: 60 for the busy subject, 3 or 4 for
// every other, shuffled with a fixed seed, no subject twice on one day.
inline std::vector<int> examinationOrder(int perDay) {
    std::vector<int> order;
    order.reserve(Examinations);
    for (int i = 0; i < BusyExaminations; ++i)
        order.push_back(BusySubject);
    const int others = Subjects - 1;
    const int extra = Examinations - BusyExaminations - 3 * others;
    int given = 0;
    for (int s = 0; s < Subjects; ++s) {
        if (s == BusySubject)
            continue;
        const int n = 3 + (given++ < extra ? 1 : 0);
        for (int i = 0; i < n; ++i)
            order.push_back(s);
    }
    std::mt19937 rng(20261213);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<int> lastDay(Subjects, -1);
    for (size_t i = 0; i < order.size(); ++i) {
        const int day = int(i) / perDay;
        for (size_t j = i + 1; lastDay[size_t(order[i])] == day && j < order.size(); ++j)
            if (lastDay[size_t(order[j])] != day)
                std::swap(order[i], order[j]);
        lastDay[size_t(order[i])] = day;
    }
    return order;
}

// The date of the i-th examination written.
inline QDate examinationDate(int i) {
    return QDate(2009, 1, 5).addDays(i / PerDay);
}

inline void generate(const QString& dir) {
    TableSession::addPassword(Layouts::TablePassword);
    TableSession::setDurableWrites(false);
    {
        // The manual tests' names and tables, as the initializer's demonstration makes them.
        Table names(dir, Layouts::denumireManual().fileName);
        names.open();
        names.first();
        names.edit();
        for (int i = 0; i < ManualTests.size(); ++i)
            names.setString(i, ManualTests[i]);
        names.post();
        TableFiles::create(
            dir, ManualTests[0] + QStringLiteral(".dbf"),
            Layouts::manualTest(ManualTests[0], {intField("ERORI"), floatField("TIMP"), textField("MANA", 10)}).fields);
        TableFiles::create(dir, ManualTests[1] + QStringLiteral(".dbf"),
                           Layouts::manualTest(ManualTests[1], {intField("ATINGERI"), floatField("DURATA")}).fields);
    }
    const ApparatusTestDef& plover = TestSlots::byProgram(QStringLiteral("Plover"));
    const int perDay = PerDay;
    const std::vector<int> order = examinationOrder(perDay);
    const QDate firstDay = examinationDate(0);

    Table pilot(dir, Layouts::pilotSoferi().fileName);
    Table tests(dir, Layouts::testEfSoferi().fileName);
    Table detail(dir, plover.detailTable);
    // The busy subject's further apparatus tests: flag position and detail table.
    std::vector<std::pair<int, std::unique_ptr<Table>>> busyTests;
    for (const char* program : {"Kestrel", "Merlin"}) {
        const ApparatusTestDef& d = TestSlots::byProgram(QString::fromLatin1(program));
        busyTests.emplace_back(d.doneField.mid(4).toInt() + 1, std::make_unique<Table>(dir, d.detailTable));
    }
    std::vector<std::unique_ptr<Table>> classTables; // class then coefficient table of each slot
    for (const CoefficientSlotDef& slot : plover.coefficients)
        for (const TableLayout& l : {Layouts::classTable(slot.code), Layouts::coefTable(slot.code)})
            classTables.push_back(std::make_unique<Table>(dir, l.fileName));
    std::vector<std::unique_ptr<Table>> otherCategories; // the category class tables Plover has no slot in
    for (const QString& code : Categories::codes())
        if (std::none_of(plover.coefficients.begin(), plover.coefficients.end(),
                         [&code](const CoefficientSlotDef& slot) { return slot.code == code; }))
            otherCategories.push_back(std::make_unique<Table>(dir, Layouts::classTable(code).fileName));
    std::vector<std::unique_ptr<Table>> manual;
    for (const QString& m : ManualTests)
        manual.push_back(std::make_unique<Table>(dir, m + QStringLiteral(".dbf")));
    std::vector<Table*> all{&pilot, &tests, &detail};
    for (auto& t : classTables)
        all.push_back(t.get());
    for (auto& t : otherCategories)
        all.push_back(t.get());
    for (auto& t : busyTests)
        all.push_back(t.second.get());
    for (auto& t : manual)
        all.push_back(t.get());
    for (Table* t : all)
        t->open();

    std::mt19937 rng(7);
    const auto uniform = [&rng](double lo, double hi) {
        return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(rng);
    };
    const int classColumn = TestColumns::classColumn(plover.test);
    const int doneFlag = plover.doneField.mid(4).toInt() + 1; // Test1 to Test20 at positions 2 to 21
    const int chunk = 5000;
    for (int from = 0; from < Examinations; from += chunk) {
        // One transaction per file and chunk: the many appends share a lock and a journal.
        const auto writeChunk = [&] {
            for (int i = from; i < std::min(Examinations, from + chunk); ++i) {
                const int s = order[size_t(i)];
                const QString cnp = subjectCnp(s);
                const QString name = subjectName(s);
                const QDate date = firstDay.addDays(i / perDay);
                const QDate born = Cnp::birthDate(cnp);

                pilot.append();
                pilot.setInteger("NrRegistru", i + 1);
                pilot.setString("CNP", cnp);
                pilot.setString("NumePrenume", name);
                pilot.setString("Beneficiar", QStringLiteral("SC TRANSPORT %1 SRL").arg(s % 400));
                pilot.setString("Motivul1", QStringLiteral("ANGAJARE"));
                pilot.setString("Motivul2", i % 3 ? QString() : QStringLiteral("PERIODIC"));
                pilot.setString("TipActivitate", QStringLiteral("BC"));
                pilot.setString("Cod_Laborator", DataDirInitializer::LaboratoryCode);
                pilot.setString("CodPsihologi", QStringLiteral("PS0101"));
                pilot.setString("Aviz", QStringLiteral("11"));
                pilot.setDate("Data_examinarii", date);
                pilot.setDate("Data_Aviz", date);
                pilot.setInteger("ModTestare", 1);
                pilot.setString("LocalitNastere", QStringLiteral("BRASOV"));
                pilot.setString("DomiciliuActual", s % 2 ? QStringLiteral("Rural") : QStringLiteral("Urban"));
                pilot.setString("Functia", QStringLiteral("SOFER"));
                pilot.setString("NivelStudii", QStringLiteral("liceale"));
                pilot.setInteger("NrCrtSocietate", s % 400 + 1);
                pilot.setInteger("NrCrtMotiv", -1);
                pilot.setInteger("NrCrtFunctie", -1);
                pilot.post();

                tests.append();
                tests.setString(0, cnp);
                tests.setDate(1, date);
                for (int pos = 2; pos <= 21; ++pos)
                    tests.setString(pos, pos == doneFlag ? QStringLiteral("D") : QStringLiteral("N"));
                if (s == BusySubject)
                    for (auto& [flag, t] : busyTests) {
                        tests.setString(flag, QStringLiteral("D"));
                        t->append();
                        t->setString("NUMEPRENUM", name);
                        t->setString("CNP", cnp);
                        t->setInteger("VARSTA", date.year() - born.year());
                        t->setString("STUDII", QStringLiteral("liceale"));
                        t->setString("FUNCTIE", QStringLiteral("SOFER"));
                        t->setDate("DATAEX", date);
                        t->setInteger("NRREGISTRU", i + 1);
                        t->post();
                    }
                for (int k = 0; k < int(manual.size()); ++k) {
                    if (i % 5 != k)
                        continue;
                    tests.setString(QStringLiteral("Man%1").arg(k + 1), QStringLiteral("D"));
                    Table& m = *manual[size_t(k)];
                    m.append();
                    m.setString(0, cnp);
                    m.setString(1, name);
                    m.setDate(2, born);
                    m.setString(3, Cnp::sex(cnp));
                    m.setDate(4, date);
                    m.setInteger(5, int(uniform(0, 12)));
                    m.setFloat(6, std::round(uniform(20, 90) * 100) / 100);
                    m.post();
                }
                tests.post();

                const double b2 = std::round(uniform(0.3, 0.9) * 1e4) / 1e4;
                const double b5 = std::round(uniform(2, 9) * 1e4) / 1e4;
                for (size_t c = 0; c < classTables.size(); ++c) {
                    const bool coefficient = c % 2 == 1;
                    const double v = c / 2 == 0 ? b2 : b5;
                    Table& t = *classTables[c];
                    t.append();
                    t.setString(0, cnp);
                    t.setDate(1, date);
                    t.setFloat(classColumn, coefficient ? v : double(1 + int(uniform(0, 5))));
                    t.post();
                }

                for (auto& t : otherCategories) {
                    t->append();
                    t->setString(0, cnp);
                    t->setDate(1, date);
                    t->setFloat(classColumn, double(1 + int(uniform(0, 5))));
                    t->post();
                }

                detail.append();
                detail.setString("NUMEPRENUM", name);
                detail.setString("CNP", cnp);
                detail.setInteger("VARSTA", date.year() - born.year());
                detail.setString("STUDII", QStringLiteral("liceale"));
                detail.setString("FUNCTIE", QStringLiteral("SOFER"));
                detail.setDate("DATAEX", date);
                detail.setInteger("NRREGISTRU", i + 1);
                const int anticipated = int(uniform(0, 3)), late = int(uniform(0, 3)), omitted = int(uniform(0, 2));
                detail.setInteger("NRSTIMULI", 50);
                detail.setInteger("CORECTE", 50 - anticipated - late - omitted);
                detail.setInteger("ANTICIPATE", anticipated);
                detail.setInteger("INTARZIATE", late);
                detail.setInteger("OMISIUNI", omitted);
                detail.setInteger("TRMEDIU", qRound(b2 * 100));
                detail.post();
            }
        };
        // Nest one transaction per file around the chunk.
        std::function<void(size_t)> nest = [&](size_t k) {
            if (k == all.size())
                writeChunk();
            else
                all[k]->inTransaction([&] { nest(k + 1); });
        };
        nest(0);
        std::fprintf(stderr, "\r  archive: %d of %d examinations written", std::min(Examinations, from + chunk),
                     Examinations);
    }
    std::fprintf(stderr, "\n");
}

// The ready directory: made on the first call (a few minutes), reused while its version file matches.
inline Archive ready() {
    const char* env = std::getenv("VARDEN_BENCH_ARCHIVE");
    const QString dir = env && *env              ? QString::fromLocal8Bit(env)
                        : Examinations == 100000 ? QStringLiteral("/tmp/varden-bench-archive")
                                                 : QStringLiteral("/tmp/varden-bench-archive-%1").arg(Examinations);
    const Archive a = describe(dir);
    const auto upgraded = [&a] {
        const auto t0 = std::chrono::steady_clock::now();
        const DataDirSchema::Outcome up = DataDirSchema::upgrade(a.dir);
        if (!up.ok) {
            std::fprintf(stderr, "Cannot bring %s up to date: %s: %s\n", qPrintable(a.dir), qPrintable(up.failedFile),
                         qPrintable(up.reason));
            std::exit(1);
        }
        if (up.upgraded)
            std::fprintf(stderr, "Brought %s from schema %d to %d in %.1f s\n", qPrintable(a.dir), up.from,
                         DataDirSchema::Current,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return a;
    };
    QFile version(versionFile(dir));
    if (version.open(QIODevice::ReadOnly) && version.readAll().trimmed() == QByteArray::number(Version))
        return upgraded();
    version.close();
    std::fprintf(stderr, "Making the benchmark archive in %s\n", qPrintable(dir));
    const auto t0 = std::chrono::steady_clock::now();
    QDir(dir).removeRecursively();
    DataDirInitializer::Options o;
    o.dir = dir;
    o.password = a.accessPassword;
    const DataDirInitializer::Result r = DataDirInitializer::run(o);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.message));
        std::exit(1);
    }
    try {
        generate(dir);
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "Cannot write the benchmark archive: %s\n", qPrintable(e.text()));
        std::exit(1);
    }
    if (!version.open(QIODevice::WriteOnly | QIODevice::Truncate) || version.write(QByteArray::number(Version)) < 0) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(versionFile(dir)));
        std::exit(1);
    }
    std::fprintf(stderr, "  made in %.0f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return upgraded();
}

// A copy of the ready archive in a temporary directory, made the current directory, for runs that change the files;
// removed with the object. When it cannot be made, error() says why.
class WorkingCopy {
public:
    explicit WorkingCopy(const QString& from) {
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no temporary directory");
            return;
        }
        QDirIterator it(from, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            if (!QFile::copy(it.filePath(), QDir(dir_.path()).filePath(it.fileName()))) {
                error_ = QStringLiteral("cannot copy %1").arg(it.filePath());
                return;
            }
        }
        QDir::setCurrent(dir_.path());
    }
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    QString path() const { return dir_.path(); }
    const QString& error() const { return error_; }

private:
    QTemporaryDir dir_;
    QString error_;
};

} // namespace ArchiveFixture
