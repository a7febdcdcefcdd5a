/*
 * Builds a program data directory. It creates the tables of every installation layout, fills the
 * laboratory, dictionary and norm tables, and optionally adds demonstration examinations. It then
 * brings the schema up to date and writes the documents, pictures, test data files and password
 * file. run drives this order: when the target is missing or empty, it builds in a sibling
 * directory named after the process id and renames it into place at the end, so a failure removes
 * the partial work. With a server address, it first asks whether the server already holds the
 * archive and, if so, only adds the station's tables; a separate mode writes just the password
 * file.
 */
#include "DataDirInitializer.h"

#include "domain/DataDirSettings.h"
#include "tables/ServerArchive.h"

#include "DefaultDictionaries.h"
#include "DefaultPictures.h"
#include "EgretData.h"
#include "KestrelData.h"
#include "ListingData.h"
#include "MerlinData.h"
#include "NoticeData.h"
#include "OspreyData.h"
#include "StationFiles.h"
#include "domain/ActivityCodes.h"
#include "domain/Categories.h"
#include "domain/ClassScale.h"
#include "domain/Cnp.h"
#include "domain/DataDirSettings.h"
#include "domain/PasswordFile.h"
#include "domain/PasswordHash.h"
#include "domain/TestColumns.h"
#include "domain/TestSlots.h"
#include "layouts/DataDirSchema.h"
#include "layouts/Layouts.h"
#include "rtf/CodePage1250.h"
#include "tables/DataFileMode.h"
#include "tables/DatabaseError.h"
#include "tables/ServerArchive.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTextStream>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

// Resources of a static library are registered by hand.
static void registerDataResources() {
    Q_INIT_RESOURCE(data);
}

// Written into the laboratory table and into every demonstration examination row.
const QString DataDirInitializer::LaboratoryCode = QStringLiteral("L7");
// Hashed into the demonstration psychologist's row.
const QString DataDirInitializer::DemoPsychologistPassword = QStringLiteral("demo");

namespace {

// A directory made here is open to its owner and group only; one that is given keeps its own mode.
constexpr unsigned NewDirectoryMode = 0750;

using Norms = QMap<QString, QMap<int, ClassScale::Thresholds>>; // code -> norm column -> thresholds

// Reads the built-in norms resource, skipping blank lines, lines starting with # and the header
// line starting with code,. Every other line needs exactly six comma-separated parts (a known
// category code, a norm column and four thresholds), or the whole load throws. For example,
// X,3,1,2,3,4 with X a valid code sets norms[X][3] to {1,2,3,4}. A later line with the same code
// and column replaces the earlier one, and unreadable numbers become 0.
Norms loadNorms() {
    registerDataResources();
    QFile f(QStringLiteral(":/data/norms/demo-norms.csv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DatabaseError(QStringLiteral("demo-norms.csv"), QStringLiteral("the built-in norms are missing"));
    Norms norms;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("code,")))
            continue;
        const QStringList p = line.split(QLatin1Char(','));
        if (p.size() != 6 || !Categories::isCode(p[0]))
            throw DatabaseError(QStringLiteral("demo-norms.csv"), QStringLiteral("bad line: %1").arg(line));
        ClassScale::Thresholds t{};
        for (int i = 0; i < 4; ++i)
            t[size_t(i)] = p[i + 2].toDouble();
        norms[p[0]][p[1].toInt()] = t;
    }
    return norms;
}

// Appends one row per name, numbered from 1 in list order. Field 0 holds the n-th activity code
// when it is a text field and n itself otherwise; field 1 holds the name.
void appendNamed(const QString& dir, const TableLayout& layout, const QStringList& names) {
    Table t(dir, layout.fileName);
    t.open();
    int n = 0;
    for (const QString& name : names) {
        t.append();
        ++n;
        if (layout.fields[0].type == FieldType::Text)
            t.setString(0, ActivityCodes::codeAt(n));
        else
            t.setInteger(0, n);
        t.setString(1, name);
        t.post();
    }
}

// The directory a fresh data directory is built in. It takes the mode and group of the directory it will replace,
// when one was given, and is opened to that group only once it has it.
bool makeBuildDirectory(const QString& work, const QString& given, QString& reason) {
    // Missing folders above it follow the umask, but none is ever open to others' writing: whoever could rename
    // in them could put a directory of their own in the data directory's place.
    QStringList missing;
    // Collects the missing ancestors from the nearest one upward, prepending each, so they are
    // created outermost first. For work /a/b/c.init-7 with only /a present, just /a/b is made.
    for (QString up = QFileInfo(work).absolutePath(); !QFileInfo::exists(up); up = QFileInfo(up).absolutePath())
        missing.prepend(up);
    for (const QString& folder : missing)
        if (::mkdir(QFile::encodeName(folder).constData(), 0755) != 0 && errno != EEXIST) {
            reason = qt_error_string(errno);
            return false;
        }
    // The directory starts at 0700, so no one else can enter it before its group and mode are
    // settled below.
    if (!DataFileMode::makeDirectory(work, 0700, &reason))
        return false;
    const QByteArray name = QFile::encodeName(work);
    unsigned mode = NewDirectoryMode;
    if (!given.isEmpty()) {
        struct stat own {};
        struct stat st {};
        // Both directories are read before anything changes. The group is changed only when it
        // differs, and uid -1 leaves the owner as it is; any failure reports errno.
        if (::stat(name.constData(), &own) != 0 || ::stat(QFile::encodeName(given).constData(), &st) != 0 ||
            (st.st_gid != own.st_gid && ::chown(name.constData(), uid_t(-1), st.st_gid) != 0)) {
            reason = qt_error_string(errno);
            return false;
        }
        // The mask keeps the permission bits together with the set-id and sticky bits of the
        // directory being replaced.
        mode = st.st_mode & 07777;
    }
    // A file system that refuses modes leaves it closed to all but its owner, which is safe.
    ::chmod(name.constData(), mode_t(mode));
    return true;
}

// Latin-1 strings of one demonstration subject, converted with QString::fromLatin1 wherever they
// are written.
struct DemoSubject {
    const char* name;
    const char* cnp;
    const char* locality;
    const char* studies;
    const char* function;
};

} // namespace

// Two case-sensitive listings, one for lower-case and one for upper-case extensions. A mixed-case
// name such as x.Db is in neither, and no name can be in both.
QStringList DataDirInitializer::existingTables(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.db"), QStringLiteral("*.dbf")}, QDir::Files | QDir::CaseSensitive) +
           QDir(dir).entryList({QStringLiteral("*.DB"), QStringLiteral("*.DBF")}, QDir::Files | QDir::CaseSensitive);
}

// Every installation layout gets its file, protected ones with the shared table password; the
// Egret tables come after them.
void DataDirInitializer::createTables(const QString& dir) {
    for (const TableLayout& layout : Layouts::installationTables())
        TableFiles::create(dir, layout.fileName, layout.fields,
                           layout.isProtected ? std::optional<QString>(Layouts::TablePassword) : std::nullopt);
    EgretData::createTables(dir);
}

// Like createTables, but only for layouts ServerArchive counts as station tables, and without the
// Egret tables.
void DataDirInitializer::createStationTables(const QString& dir) {
    for (const TableLayout& layout : Layouts::installationTables())
        if (ServerArchive::isStationTable(layout.fileName))
            TableFiles::create(dir, layout.fileName, layout.fields,
                               layout.isProtected ? std::optional<QString>(Layouts::TablePassword) : std::nullopt);
}

void DataDirInitializer::writeLaboratory(const QString& dir) {
    Table lab(dir, Layouts::codLaborator().fileName);
    lab.open();
    lab.append();
    lab.setString(0, LaboratoryCode);
    lab.setString(1, QStringLiteral("LABORATOR DE PSIHOLOGIA TRANSPORTURILOR"));
    lab.post();

    // The manually entered tests have no names until the laboratory gives them.
    Table manual(dir, Layouts::denumireManual().fileName);
    // writeDemoArchive later fills this same row with the manual test names, so the row has to
    // exist first.
    manual.open();
    manual.append();
    manual.setString(0, QString());
    manual.post();
}

// The activity types fill two tables. Notice types are numbered from 1 in list order, with their
// wording and activity field.
void DataDirInitializer::writeDictionaries(const QString& dir) {
    appendNamed(dir, Layouts::motivEx(), DefaultDictionaries::reasons());
    appendNamed(dir, Layouts::tipActivitate(), DefaultDictionaries::activityTypes());
    appendNamed(dir, Layouts::activitati(), DefaultDictionaries::activityTypes());
    appendNamed(dir, Layouts::locMunca(), DefaultDictionaries::workplaces());
    appendNamed(dir, Layouts::motivExamen(), DefaultDictionaries::selectionReasons());
    appendNamed(dir, Layouts::functii(), DefaultDictionaries::functions());

    Table aviz(dir, Layouts::aviz().fileName);
    aviz.open();
    int n = 0;
    for (const auto& [wording, withActivity] : DefaultDictionaries::noticeTypes()) {
        aviz.append();
        aviz.setInteger(0, ++n);
        aviz.setString(1, wording);
        aviz.setString(2, withActivity);
        aviz.post();
    }
}

// Stops at the first file that cannot be read or written and returns false; files already written
// stay until run removes the directory.
bool DataDirInitializer::writeDocuments(const QString& dir) {
    registerDataResources();
    // Every text file shipped in the resources' docs folder goes into the data directory as it is.
    const QDir docs(QStringLiteral(":/data/docs"));
    for (const QString& name : docs.entryList(QDir::Files)) {
        QFile page(docs.filePath(name));
        if (!page.open(QIODevice::ReadOnly) || !DataFileMode::writeWhole(QDir(dir).filePath(name), page.readAll()))
            return false;
    }
    return true;
}

// Each category's norm table gets four rows, where row r holds threshold r of every norm column
// and the column number is the field index. With norms[X] = {3: {1,2,3,4}}, field 3 reads 1, 2, 3
// and 4 down the rows. A category without norms still gets four rows with nothing set, and each
// table is written in one transaction.
void DataDirInitializer::writeNorms(const QString& dir) {
    const Norms norms = loadNorms();
    for (const QString& code : Categories::codes()) {
        Table t(dir, Layouts::normTable(code).fileName);
        t.open();
        t.inTransaction([&] {
            for (int row = 0; row < 4; ++row) {
                t.append();
                const auto columns = norms.value(code);
                for (auto it = columns.cbegin(); it != columns.cend(); ++it)
                    t.setFloat(it.key(), it.value()[size_t(row)]);
                t.post();
            }
        });
    }
}

// The subject the archive screen would hand to Heron, so the paper-pencil entry can be tried on the demonstration
// data before the archive starts it.
void DataDirInitializer::writeDemoPaperPencilHandOff(const QString& dir) {
    // Name and CNP are those of the first demonstration subject; the examination day and
    // psychologist code match that subject's first examination in writeDemoArchive.
    const TableLayout layout = Layouts::serieTesteCH();
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table t(dir, layout.fileName);
    t.open();
    t.append();
    t.setString(0, QStringLiteral("POPESCU ION"));
    t.setDate(1, QDate(1975, 6, 12));
    t.setString(2, QStringLiteral("M"));
    t.setDate(5, QDate(2025, 2, 3));
    t.setString(7, QStringLiteral("1750612400011"));
    t.setString(9, QStringLiteral("PS0101"));
    t.post();
}

void DataDirInitializer::writeDemoArchive(const QString& dir) {
    const Norms norms = loadNorms();
    // The fixed seed makes every run produce the same demonstration archive; uniform draws from
    // [lo, hi) with this generator.
    QRandomGenerator rng(20261212);
    const auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * rng.generateDouble(); };

    const QString psychologistCode = QStringLiteral("PS0101");
    {
        // One psychologist, code PS0101, whose password field holds the hash of
        // DemoPsychologistPassword.
        Table p(dir, Layouts::codPsiholog().fileName);
        p.open();
        p.append();
        p.setInteger(0, 1);
        p.setDateValue(1, 0);
        p.setInteger(2, 0);
        p.setString(3, QString());
        p.setString(4, QStringLiteral("MARINESCU"));
        p.setString(5, QStringLiteral("ANA"));
        p.setString(6, PasswordHash::hash(DemoPsychologistPassword));
        p.setString(7, psychologistCode);
        p.post();
    }

    static const DemoSubject subjects[] = {
        {"POPESCU ION", "1750612400011", "PLOIESTI", "liceale", "CONDUCATOR AUTO"},
        {"IONESCU MARIA", "2820304123456", "BRASOV", "superioare", "SOFER"},
        {"GEORGESCU ANDREI", "5010915460023", "BUCURESTI", "sc. profesionala", "TAXIMETRIST"},
        {"DUMITRESCU ELENA", "2690101400017", "CRAIOVA", "10 clase", "SOFER"},
        {"CONSTANTINESCU VASILE-ALEXANDRU", "1601123220031", "IASI", "8 clase", "CONDUCATOR AUTO"},
        // The same name under another code: the archive screen asks which one is meant.
        {"POPESCU ION", "1880720400027", "GALATI", "liceale", "SOFER"},
    };
    // Two tests whose results are typed in by hand, done at some examinations.
    const QStringList manualNames{QStringLiteral("COORDONARE"), QStringLiteral("TREMOMETRU")};
    // Each manual test gets its own table layout from its name and extra fields; the rows written
    // below set fields 0 to 6 only.
    const std::vector<TableLayout> manualTables{
        Layouts::manualTest(manualNames[0], {intField("ERORI"), floatField("TIMP"), textField("MANA", 10)}),
        Layouts::manualTest(manualNames[1], {intField("ATINGERI"), floatField("DURATA")})};
    {
        // Edits the one row writeLaboratory appended, putting name i into field i.
        Table names(dir, Layouts::denumireManual().fileName);
        names.open();
        names.first();
        names.edit();
        for (int i = 0; i < manualNames.size(); ++i)
            names.setString(i, manualNames[i]);
        names.post();
        for (const TableLayout& t : manualTables)
            TableFiles::create(dir, t.fileName, t.fields);
    }
    const QStringList activities = DefaultDictionaries::activityTypes();
    const QStringList reasons = DefaultDictionaries::reasons();
    const QStringList workplaces = DefaultDictionaries::workplaces();
    const QDate firstDay(2025, 2, 3);

    Table pilot(dir, Layouts::pilotSoferi().fileName);
    Table tests(dir, Layouts::testEfSoferi().fileName);
    pilot.open();
    tests.open();
    // Register numbers start at 101, one per examination.
    int registerNo = 100;
    int subjectNo = 0;
    for (const DemoSubject& s : subjects) {
        // Subjects at even positions, counting from 0, get two examinations and the others three.
        const int exams = 2 + subjectNo % 2;
        const QString cnp = QString::fromLatin1(s.cnp);
        const QDate born = Cnp::birthDate(cnp);
        for (int e = 0; e < exams; ++e) {
            // Examinations are 180 days apart, and each subject starts 23 days after the previous
            // one: subject 2's second examination falls 46 + 180 = 226 days after firstDay.
            const QDate date = firstDay.addDays(subjectNo * 23 + e * 180);
            // Activity codes of the first reason, and a second reason with its own for one exam in three.
            QString activityCodes = ActivityCodes::codeAt(1 + (subjectNo + e) % 4) + ActivityCodes::codeAt(11);
            QString secondReason;
            if ((subjectNo + e) % 3 == 2) {
                secondReason = reasons[(subjectNo + 3) % reasons.size()];
                activityCodes += QStringLiteral("-") + ActivityCodes::codeAt(13);
            }
            // Counts the characters that are not dashes; a given notice repeats 1 that many times.
            const int activityCount = int(activityCodes.size() - activityCodes.count(QLatin1Char('-')));
            // The last examination of each subject has no notice: Aviz reads NIMIC and the notice
            // date gets the zero date value.
            const bool noticeGiven = e < exams - 1;
            ++registerNo;

            pilot.append();
            pilot.setInteger("NrRegistru", registerNo);
            pilot.setString("CNP", cnp);
            pilot.setString("NumePrenume", QString::fromLatin1(s.name));
            pilot.setString("Beneficiar", workplaces[subjectNo % workplaces.size()]);
            pilot.setString("Motivul1", reasons[(subjectNo + e) % reasons.size()]);
            pilot.setString("Motivul2", secondReason);
            pilot.setString("TipActivitate", activityCodes);
            pilot.setString("Cod_Laborator", LaboratoryCode);
            pilot.setString("CodPsihologi", psychologistCode);
            pilot.setString("Aviz", noticeGiven ? QString(activityCount, QLatin1Char('1')) : QStringLiteral("NIMIC"));
            pilot.setDate("Data_examinarii", date);
            if (noticeGiven)
                pilot.setDate("Data_Aviz", date);
            else
                pilot.setDateValue(pilot.fieldIndex("Data_Aviz"), 0);
            pilot.setInteger("ModTestare", 1);
            pilot.setString("LocalitNastere", QString::fromLatin1(s.locality));
            pilot.setString("DomiciliuActual", subjectNo % 2 ? QStringLiteral("Rural") : QStringLiteral("Urban"));
            pilot.setString("Functia", QString::fromLatin1(s.function));
            pilot.setString("NivelStudii", QString::fromLatin1(s.studies));
            pilot.setString("ParolaPsiholog", QString());
            // The 1-based position of the workplace chosen for Beneficiar.
            pilot.setInteger("NrCrtSocietate", subjectNo % workplaces.size() + 1);
            pilot.setInteger("NrCrtMotiv", -1);
            pilot.setInteger("NrCrtFunctie", -1);
            pilot.post();

            tests.append();
            tests.setString(0, cnp);
            tests.setDate(1, date);
            // Every flag starts as N, and each apparatus test then sets its own to D.
            for (int pos = 2; pos <= 21; ++pos)
                tests.setString(pos, QStringLiteral("N"));
            for (const ApparatusTestDef& t : TestSlots::apparatusTests()) {
                // Test1 to Test20 land in positions 2 to 21.
                const int flagPos = t.doneField.mid(4).toInt() + 1;
                tests.setString(flagPos, QStringLiteral("D"));
            }
            // Only the first examination of the second subject has STRES done.
            if (subjectNo == 1 && e == 0)
                tests.setString(QStringLiteral("STRES"), QStringLiteral("D"));
            // Manual test k at one examination in two, both at one in four.
            for (int k = 0; k < int(manualTables.size()); ++k) {
                // For subject 1's first examination, test 0 is skipped (1 is odd and not divisible
                // by 4) and test 1 is written (1 + 0 + 1 = 2). Subject 0's first examination
                // writes both, since 0 is divisible by 4.
                if ((subjectNo + e + k) % 2 != 0 && (subjectNo + e) % 4 != 0)
                    continue;
                tests.setString(QStringLiteral("Man%1").arg(k + 1), QStringLiteral("D"));
                // Drawn apart, so the other demonstration values stay as they were.
                QRandomGenerator own{quint32(registerNo * 16 + k)};
                Table m(dir, manualTables[size_t(k)].fileName);
                m.open();
                m.append();
                m.setString(0, cnp);
                m.setString(1, QString::fromLatin1(s.name));
                m.setDate(2, born);
                m.setString(3, Cnp::sex(cnp));
                m.setDate(4, date);
                m.setInteger(5, own.bounded(0, 12));
                // A result between 20 and 90, rounded to two decimals.
                m.setFloat(6, std::round((20 + 70 * own.generateDouble()) * 100) / 100);
                m.post();
            }
            tests.post();

            // Class, coefficient and detail rows of the four apparatus tests.
            for (const ApparatusTestDef& t : TestSlots::apparatusTests()) {
                QMap<QString, double> values;
                // RMC1's values come from whole results, drawn apart so the other tests' values stay as they were.
                std::optional<Rmc1Results> rmc1;
                if (t.program == QLatin1String("Osprey")) {
                    QRandomGenerator own{quint32(registerNo)};
                    rmc1 = OspreyData::demoResults(own);
                }
                for (const CoefficientSlotDef& slot : t.coefficients) {
                    // A code or test without norms gets all-zero thresholds. Values come from a
                    // range extended by one threshold gap below the first and above the last,
                    // rounded to four decimals: thresholds {1,2,3,4} give a range from 0 to 5.
                    const ClassScale::Thresholds th =
                        norms.value(slot.code).value(TestColumns::normColumn(t.test), ClassScale::Thresholds{});
                    const double drawn =
                        std::round(uniform(th[0] - (th[1] - th[0]), th[3] + (th[3] - th[2])) * 1e4) / 1e4;
                    // For Osprey the drawn value is replaced by one from the RMC1 results, but the
                    // draw still happens, so rng advances by the same steps for every test.
                    const double v = rmc1 ? OspreyData::demoValue(*rmc1, slot.code) : drawn;
                    values[slot.code] = v;
                    const int cls = ClassScale::classify(v, th, slot.direction);
                    // The coefficient table takes the value and the class table its class, both in
                    // the row keyed by CNP and examination date, which is created on first use.
                    for (const TableLayout& layout : {Layouts::classTable(slot.code), Layouts::coefTable(slot.code)}) {
                        Table ct(dir, layout.fileName);
                        ct.open();
                        ct.editOrAppend(Layouts::ClassKey, {cnp, date});
                        ct.setFloat(TestColumns::classColumn(t.test),
                                    layout.fileName.startsWith(QLatin1String("Coef")) ? v : double(cls));
                        ct.post();
                    }
                }

                Table d(dir, t.detailTable);
                d.open();
                d.editOrAppend(Layouts::DetailKey, {cnp, date});
                d.setString(0, QString::fromLatin1(s.name));
                // Age is the difference of the years only.
                d.setInteger(2, date.year() - born.year());
                d.setString(3, QString::fromLatin1(s.studies));
                d.setString(4, QString::fromLatin1(s.function));
                d.setInteger(6, registerNo);
                // From field 7 on, a value of this examination under the field's name wins.
                // Otherwise integers not starting with REZ get 0 to 5, floats get 0.2 to 1.0, and
                // any other field is left unset.
                for (int f = 7; f < d.fieldCount(); ++f) {
                    const FieldDef& fd = d.field(f);
                    if (values.contains(fd.name))
                        d.setFloat(f, values[fd.name]);
                    else if (fd.type == FieldType::Integer && !fd.name.startsWith(QLatin1String("REZ")))
                        d.setInteger(f, rng.bounded(0, 6));
                    else if (fd.type == FieldType::Float)
                        d.setFloat(f, std::round(uniform(0.2, 1.0) * 1e4) / 1e4);
                }
                // With anticipated 1, late 2 and omitted 0, CORECTE is 47. PROCNORMAL is 60 to 89
                // and PROCANTIC stays below 100 minus it, so PROCINTARZ is at least 1; with 70 and
                // 20 it is 10. From B2 = 0.35, TRMEDIU is 35 and ABATEREA is 37.8.
                if (t.program == QLatin1String("Plover")) {
                    // The TR counts hang together: 50 stimuli split into correct, anticipated, late and omitted.
                    const int anticipated = rng.bounded(0, 3), late = rng.bounded(0, 3), omitted = rng.bounded(0, 2);
                    const int normal = rng.bounded(60, 90), early = rng.bounded(0, 100 - normal);
                    d.setInteger("NRSTIMULI", 50);
                    d.setInteger("CORECTE", 50 - anticipated - late - omitted);
                    d.setInteger("ANTICIPATE", anticipated);
                    d.setInteger("INTARZIATE", late);
                    d.setInteger("OMISIUNI", omitted);
                    d.setInteger("TRMEDIU", qRound(values["B2"] * 100));
                    d.setInteger("PROCANTIC", early);
                    d.setInteger("PROCNORMAL", normal);
                    d.setInteger("PROCINTARZ", 100 - normal - early);
                    // In hundredths of a second, as the test measures it.
                    d.setFloat("ABATEREA", std::round(values["B2"] * 100 * 1.08 * 100) / 100);
                }
                if (t.program == QLatin1String("Kestrel"))
                    KestrelData::fillDemoDetail(d, values, rng);
                if (t.program == QLatin1String("Merlin"))
                    MerlinData::fillDemoDetail(d, values, rng);
                // The RMC1 results write their own detail fields last, over any random values set
                // above.
                if (rmc1)
                    rmc1->writeDetail(d);
                d.post();
            }
        }
        ++subjectNo;
    }
}

DataDirInitializer::Result DataDirInitializer::run(const Options& o) {
    Result r;
    if (o.dir.isEmpty()) {
        r.message = QStringLiteral("No data directory given.");
        return r;
    }
    QDir dir(o.dir);
    // Uses the given password or, when none was given, ten characters of the alphabet drawn by the
    // system generator; sizeof minus one leaves out the string's terminating zero. Only a
    // generated password goes into the result, for the caller to report.
    const auto choosePassword = [&o, &r] {
        QString password = o.password;
        if (password.isEmpty()) {
            static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
            for (int i = 0; i < 10; ++i)
                password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
            r.generatedPassword = password;
        }
        return password;
    };
    // Only adds the password file to an existing directory that lacks one; no table is touched.
    if (o.passwordOnly) {
        if (!dir.exists()) {
            r.message = QStringLiteral("%1 does not exist.").arg(QDir::toNativeSeparators(o.dir));
            return r;
        }
        if (PasswordFile::exists(o.dir)) {
            r.message = QStringLiteral("%1 already holds %2; nothing was changed.")
                            .arg(QDir::toNativeSeparators(dir.absolutePath()), PasswordFile::FileName);
            return r;
        }
        if (!PasswordFile::writeHash(o.dir, choosePassword())) {
            // The generated password was never stored, so it is not reported.
            r.generatedPassword.clear();
            r.message = QStringLiteral("Cannot write %1.").arg(PasswordFile::FileName);
            return r;
        }
        r.ok = true;
        r.message =
            QStringLiteral("Wrote %1 in %2.").arg(PasswordFile::FileName, QDir::toNativeSeparators(dir.absolutePath()));
        return r;
    }
    // Without --force, a directory holding any table file or a password file is left alone, and
    // the message names at most three tables.
    if (dir.exists() && !o.force) {
        const QStringList tables = existingTables(o.dir);
        if (!tables.isEmpty() || PasswordFile::exists(o.dir)) {
            r.message =
                QStringLiteral("%1 already holds tables (%2%3); nothing was changed. Use --force to "
                               "replace them.")
                    .arg(QDir::toNativeSeparators(dir.absolutePath()), tables.mid(0, 3).join(QStringLiteral(", ")),
                         tables.size() > 3 ? QStringLiteral(", ...") : QString());
            return r;
        }
    }
    // A new directory is built beside its place and moved there whole, so a failure leaves nothing half made.
    const bool given = dir.exists();
    // Fresh means missing, or holding no entries at all, hidden ones included. A non-empty
    // directory reached with --force is written in place, so a failure there leaves whatever was
    // already written.
    const bool fresh = !given || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // A link to the directory stays a link: the directory it leads to is the one filled.
    const QString target = given ? dir.canonicalPath() : QDir::cleanPath(dir.absolutePath());
    // For target /srv/data and process 4321, the work directory is /srv/data.init-4321.
    const QString work = fresh ? target + QStringLiteral(".init-%1").arg(QCoreApplication::applicationPid()) : target;
    if (fresh) {
        // Leftovers of an earlier run under the same process id are removed first.
        QDir(work).removeRecursively();
        QString reason;
        if (!makeBuildDirectory(work, given ? target : QString(), reason)) {
            QDir(work).removeRecursively();
            r.message =
                QStringLiteral("Cannot create the directory %1: %2").arg(QDir::toNativeSeparators(target), reason);
            return r;
        }
    }
    // Every failure from here on goes through fail, which removes the work directory only when it
    // is a fresh build.
    const auto fail = [&](const QString& message) {
        if (fresh)
            QDir(work).removeRecursively();
        r.message = message;
        return r;
    };

    // Chosen before any table is written; the same password reaches the password file near the
    // end.
    const QString password = choosePassword();

    // Registers the table password so the protected tables can be opened while they are filled.
    TableSession::addPassword(Layouts::TablePassword);
    bool join = false;
    if (!o.server.isEmpty()) {
        // The server address is saved in the work directory before serverHoldsArchive is asked
        // about that directory.
        DataDirSettings settings(work);
        settings.setServerAddress(o.server);
        QString reason;
        if (!settings.save(&reason))
            return fail(QStringLiteral("Cannot write %1: %2").arg(QString::fromLatin1(DataDirSettings::FileName), reason));
        try {
            // A server that has the archive already is joined, never replaced: other stations work on it. One whose
            // making was cut short (no schema version yet, written last) is made again.
            join = DataDirSchema::serverHoldsArchive(work);
        } catch (const DatabaseError& e) {
            return fail(e.message());
        }
    }
    r.joinedServer = join;
    // A failed run is thrown away and redone, so the many small writes need not each wait for the disk; the whole
    // directory is flushed once at the end.
    const bool durable = TableSession::durableWrites();
    TableSession::setDurableWrites(false);
    // Restore puts the caller's durable-writes setting back on every return from here, failures
    // and thrown errors included.
    const struct Restore {
        bool durable;
        ~Restore() { TableSession::setDurableWrites(durable); }
    } restore{durable};
    try {
        // Joining adds only the station tables and, for a demo, the hand-off; the archive's tables
        // on the server stay as they are.
        if (join) {
            createStationTables(work);
            if (o.demo)
                writeDemoPaperPencilHandOff(work);
        } else {
            // writeLaboratory runs before writeDemoArchive, which edits the manual names row that
            // writeLaboratory appends.
            createTables(work);
            ListingData::createTables(work);
            writeLaboratory(work);
            writeDictionaries(work);
            writeNorms(work);
            if (o.demo) {
                writeDemoArchive(work);
                ListingData::writeDemoRows(work);
                writeDemoPaperPencilHandOff(work);
                EgretData::writeDemo(work);
            }
        }
    } catch (const DatabaseError& e) {
        return fail(QStringLiteral("Cannot write the table %1: %2").arg(e.file(), e.message()));
    }
    // Born at the current schema: the archive's indexes and the version that says so.
    if (const DataDirSchema::Outcome up = DataDirSchema::upgrade(work); !up.ok)
        return fail(QStringLiteral("Cannot bring the tables up to date (%1: %2).").arg(up.failedFile, up.reason));
    if (!writeDocuments(work))
        return fail(QStringLiteral("Cannot write the documentation pages."));
    if (!DefaultPictures::writeTitlePicture(QDir(work).filePath(QStringLiteral("PrimaForma.png"))))
        return fail(QStringLiteral("Cannot write the title picture."));
    if (!DefaultPictures::writeTrPictures(work))
        return fail(QStringLiteral("Cannot write the pictures of the TR test."));
    if (!KestrelData::writePictures(work) || !KestrelData::writeTexts(work))
        return fail(QStringLiteral("Cannot write the pictures and texts of the RNE1 test."));
    if (!OspreyData::writeFiles(work))
        return fail(QStringLiteral("Cannot write the data files of the RMC1 test."));
    if (!MerlinData::writeFiles(work))
        return fail(QStringLiteral("Cannot write the data files of the CIRCULATIE test."));
    if (o.demo && !NoticeData::writeLetterhead(work))
        return fail(QStringLiteral("Cannot write the letterhead."));
    if (!PasswordFile::writeHash(work, password))
        return fail(QStringLiteral("Cannot write %1.").arg(PasswordFile::FileName));
    // Files of an existing station are copied in after everything else is written, and a failure
    // is reported with the copier's reason.
    if (!o.stationFrom.isEmpty()) {
        QString reason;
        if (!StationFiles::copy(o.stationFrom, work, &reason))
            return fail(reason);
        // The old station's password is the laboratory's: a generated one was never in force.
        if (PasswordFile::exists(o.stationFrom))
            r.generatedPassword.clear();
    }
    ::sync();
    // rename() puts the new directory in the place of an empty one in one step.
    if (fresh && ::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QStringLiteral("Cannot move the new data directory into %1: %2")
                        .arg(QDir::toNativeSeparators(target), qt_error_string(errno)));
    // The target, whether it was filled in place or received the renamed work directory.
    const QString path = target;
    r.ok = true;
    r.message = QStringLiteral("Data directory ready: %1").arg(QDir::toNativeSeparators(path));
    // With a server, the message tells whether the archive was joined or made there.
    if (!o.server.isEmpty())
        r.message += join ? QStringLiteral(" (joined the archive already on the server)")
                          : QStringLiteral(" (its archive made on the server)");
    return r;
}
