/*
 * Moves an old archive into a data directory of this system, either from Paradox or dBase tables
 * (run) or from an existing data directory that is moved onto an archive server (moveToServer);
 * both paths go through runJob. runJob checks both directories and sorts the old folder's tables
 * into catalogue tables, transient tables, station tables and unknown tables. It then refuses to
 * mix another laboratory's archive in, makes or checks the new directory and upgrades its schema.
 * Importer then takes the tables one by one, in catalogue order: mapFields ties each layout field
 * to an old column, and convertRow checks and converts every row. Keyed tables gain only the rows
 * whose key is absent, while whole tables are compared with what is there and replaced only under
 * set conditions. Every table ends as one entry of the ImportReport, which is also written into
 * the new directory together with the outcome of the access password.
 */
#include "ArchiveImporter.h"

#include "DataDirTable.h"
#include "KeyedRowWriter.h"
#include "domain/ActivityTable.h"
#include "domain/Cnp.h"
#include "domain/DataDirSettings.h"
#include "domain/DateValue.h"
#include "domain/ManualTestFiles.h"
#include "domain/PasswordFile.h"
#include "domain/PasswordHash.h"
#include "init/DataDirInitializer.h"
#include "layouts/DataDirSchema.h"
#include "layouts/Layouts.h"
#include "rtf/CodePage1250.h"
#include "tables/DataFileMode.h"
#include "tables/DatabaseError.h"
#include "tables/FieldValue.h"
#include "tables/ServerArchive.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

// Name of the report file that runJob writes into the new directory as its last step, after every
// table has been imported.
const QString ArchiveImporter::ReportFile = QStringLiteral("import-report.txt");

namespace {

// Dates the archive can hold: the empty date (day 0) or a day of 1900 to 2099.
const QDate FirstDate(1900, 1, 1);
// Both bounds are inclusive: convertRow refuses only a nonzero date strictly before FirstDate or
// after LastDate, and only for tables that are not trusted.
const QDate LastDate(2099, 12, 31);

// Which old column types can feed each new field type: numbers and logicals can go into integer or
// float fields, dates and timestamps into date fields, and text only into text. Every other
// pairing is a mismatch that mapFields reports.
bool fits(LegacyType from, FieldType to) {
    switch (to) {
    case FieldType::Text:
        return from == LegacyType::Text;
    case FieldType::Integer:
    case FieldType::Float:
        return from == LegacyType::Number || from == LegacyType::Logical;
    case FieldType::Date:
        return from == LegacyType::Date || from == LegacyType::Timestamp;
    }
    return false;
}

// The Romanian type name used in the mismatch message of mapFields; empty for a value outside the
// switch.
QString typeText(FieldType t) {
    switch (t) {
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::Integer:
        return QStringLiteral("intreg");
    case FieldType::Float:
        return QStringLiteral("numar");
    case FieldType::Date:
        return QStringLiteral("data");
    }
    return {};
}

// A table's key is a list of field names separated by semicolons: "A;B" gives A and B, while an
// empty key or ";;" gives none, so no key is checked.
QStringList keyFields(const ImportTable& t) {
    return t.key.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Only plain files whose suffix is db or dbf, in any case, sorted by name; subfolders are ignored.
// This name order is the starting order that the stable sort in runJob keeps among tables of equal
// rank.
QStringList tableFiles(const QString& dir) {
    QStringList files;
    for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name)) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (suffix == QLatin1String("db") || suffix == QLatin1String("dbf"))
            files << name;
    }
    return files;
}

// A data directory's tables are read through DataDirTable, the old archive's through
// LegacyTable::open.
std::unique_ptr<LegacyTable> openOld(ArchiveImporter::Source source, const QString& path) {
    if (source == ArchiveImporter::Source::DataDir)
        return std::make_unique<DataDirTable>(path);
    return LegacyTable::open(path);
}

// The first field of a row as text: the laboratory code of CodLaborator.db.
QString firstText(const std::vector<LegacyValue>& row) {
    // Empty when the row is empty or its first value is not text; otherwise the text without
    // surrounding blanks.
    return row.empty() || row[0].kind != LegacyValue::Kind::Text ? QString() : row[0].text.trimmed();
}

// The first field of the first readable row. nullopt when the table cannot be opened, is damaged
// or has no readable row, and callers skip the laboratory check on nullopt. An empty string comes
// back when that first field is not text.
std::optional<QString> oldLaboratory(ArchiveImporter::Source source, const QString& oldDir, const QString& file) {
    try {
        auto t = openOld(source, QDir(oldDir).filePath(file));
        std::vector<LegacyValue> row;
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->read(i, row))
                return firstText(row);
    } catch (const LegacyTableError&) {
    }
    return std::nullopt;
}

// The new directory's laboratory code: field 0 of the first row of its codLaborator table, or
// empty when that table has no rows. Errors from opening are not caught here; runJob catches
// DatabaseError around its calls.
QString newLaboratory(const QString& newDir) {
    Table lab(newDir, Layouts::codLaborator().fileName);
    lab.open();
    lab.first();
    return lab.eof() ? QString() : lab.asString(0).trimmed();
}

// Used with the initializer's default code to tell a directory that no examination has reached
// yet.
bool archiveEmpty(const QString& newDir) {
    Table pilot(newDir, Layouts::pilotSoferi().fileName);
    pilot.open();
    return pilot.isEmpty();
}

using Rows = std::vector<std::vector<QVariant>>;

// Whether the table holds exactly these rows (one value per field of `fields`), in this order, as stored.
bool holds(Table& t, const Rows& rows, const FieldList& fields) {
    // The counts are compared first, so a table with one row more or less fails without any row
    // being read. The cursor is left wherever the walk stopped.
    if (t.recordCount() != int(rows.size()))
        return false;
    t.first();
    for (const auto& row : rows) {
        for (size_t p = 0; p < row.size(); ++p) {
            const FieldDef& f = fields[p];
            // Each given value goes through FieldValue::toStored, so it is compared in the form
            // the table keeps, not in the form it came in.
            const QVariant stored = FieldValue::toStored(row[p], f, t.fileName());
            // Any type that is neither Text nor Integer, dates included, is compared through
            // asFloat.
            const bool same = f.type == FieldType::Text      ? t.asString(int(p)) == stored.toString()
                              : f.type == FieldType::Integer ? t.asInteger(int(p)) == stored.toLongLong()
                                                             : t.asFloat(int(p)) == stored.toDouble();
            if (!same)
                return false;
        }
        t.next();
    }
    return true;
}

// What the initializer writes into the tables it fills (the laboratory, dictionaries, norms), made once in a private
// folder and read from there: a server table that holds them has nothing of the laboratory's own yet.
class InitializerDefaults {
public:
    // The default rows of the table, in the order of `fields` (by name); none for a table it leaves empty.
    Rows rows(const QString& fileName, const FieldList& fields) {
        // The scratch folder is filled once per Importer, and only when a whole table needs the
        // defaults check. Durable writes are set through a static call, so they are restored on
        // success and on any exception before it is rethrown; otherwise the import's later writes
        // would run with them off.
        if (!made_) {
            made_ = true;
            const bool durable = TableSession::durableWrites();
            TableSession::setDurableWrites(false);
            try {
                DataDirInitializer::createTables(dir_.path());
                DataDirInitializer::writeLaboratory(dir_.path());
                DataDirInitializer::writeDictionaries(dir_.path());
                DataDirInitializer::writeNorms(dir_.path());
            } catch (...) {
                TableSession::setDurableWrites(durable);
                throw;
            }
            TableSession::setDurableWrites(durable);
        }
        Rows rows;
        // A table the initializer does not make gives no rows. In writeWhole, holds against no
        // rows is then false for any table that has rows, so a nonempty server table of that kind
        // is kept.
        if (!TableFiles::exists(dir_.path(), fileName))
            return rows;
        Table t(dir_.path(), fileName);
        t.open();
        // from[p] is the scratch table's column whose name matches field p without regard to case
        // (the first match), or -1 when it has none.
        std::vector<int> from(fields.size(), -1);
        for (size_t p = 0; p < fields.size(); ++p)
            for (int i = 0; i < t.fieldCount() && from[p] < 0; ++i)
                if (t.field(i).name.compare(fields[p].name, Qt::CaseInsensitive) == 0)
                    from[p] = i;
        for (t.first(); !t.eof(); t.next()) {
            std::vector<QVariant> row;
            for (size_t p = 0; p < fields.size(); ++p) {
                const int i = from[p];
                // A field the scratch table lacks stays a null value; dates and other non-text,
                // non-integer fields are read through asFloat.
                if (i < 0)
                    row.emplace_back();
                else if (fields[p].type == FieldType::Text)
                    row.emplace_back(t.asString(i));
                else if (fields[p].type == FieldType::Integer)
                    row.emplace_back(t.asInteger(i));
                else
                    row.emplace_back(t.asFloat(i));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // The scratch folder goes away with this object, as QTemporaryDir removes its folder by
    // default.
    QTemporaryDir dir_;
    bool made_ = false;
};

// One Importer serves a whole run and keeps references to the options, the progress callback and
// the report, which runJob keeps alive for as long as the Importer is in use.
class Importer {
public:
    Importer(const ArchiveImporter::Options& o, ArchiveImporter::Source source, const ArchiveImporter::Progress& p,
             ImportReport& r, bool archiveMadeNow)
        : o_(o), source_(source), progress_(p), report_(r), archiveMadeNow_(archiveMadeNow) {}

    // Each call appends exactly one result to the report. A damaged old table or a failed write to
    // the new one becomes the result's failure, with written and alreadyPresent set to zero; other
    // exceptions leave runJob.
    void importTable(const QString& file, const ImportTable& table) {
        ImportReport::TableResult result;
        result.file = file;
        try {
            run(file, table, result);
        } catch (const LegacyTableError& e) {
            result.failure = QStringLiteral("tabel deteriorat: %1").arg(e.message());
            result.written = result.alreadyPresent = 0;
        } catch (const DatabaseError& e) {
            result.failure = QStringLiteral("nu a putut fi scris in %1: %2").arg(e.file(), e.message());
            result.written = result.alreadyPresent = 0;
        }
        report_.tables.push_back(result);
    }

private:
    // The progress callback is optional: an empty one means the import runs silently.
    void tell(const QString& file, int done, int total) {
        if (progress_)
            progress_(file, done, total);
    }

    // A table described by its own fields (ownLayout) takes the fields of the destination table
    // when one already exists, so a table that an earlier run made is matched against the columns
    // it really has.
    void run(const QString& file, const ImportTable& given, ImportReport::TableResult& result) {
        auto old = openOld(source_, QDir(o_.oldDir).filePath(file));
        ImportTable table = given;
        if (table.ownLayout && TableFiles::exists(o_.newDir, table.layout.fileName)) {
            Table existing(o_.newDir, table.layout.fileName);
            existing.open();
            table.layout.fields = existing.fields();
        }
        // A mismatch ends the table before anything is created, so the new directory keeps no
        // trace of it.
        const ArchiveImporter::Mapping mapping = ArchiveImporter::mapFields(old->fields(), table);
        if (!mapping.mismatch.isEmpty()) {
            result.failure = QStringLiteral("structura nu corespunde: %1").arg(mapping.mismatch);
            return;
        }
        const int total = old->rowCount();
        tell(file, 0, total);

        // A missing destination table is made from the layout; a protected layout gets the table
        // password that runJob registered with the session.
        if (!TableFiles::exists(o_.newDir, table.layout.fileName))
            TableFiles::create(o_.newDir, table.layout.fileName, table.layout.fields,
                               table.layout.isProtected ? std::optional<QString>(Layouts::TablePassword)
                                                        : std::nullopt);
        Table t(o_.newDir, table.layout.fileName);
        t.open();
        // Rows are written by position: the directory's table must have the layout's fields.
        bool sameFields = t.fieldCount() >= int(table.layout.fields.size());
        // Only types are compared, and only for the layout's fields, so names may differ and extra
        // trailing columns are accepted: a layout of 5 fields fits a table of 7 columns whose
        // first 5 have the same types.
        for (size_t p = 0; sameFields && p < table.layout.fields.size(); ++p)
            sameFields = t.field(int(p)).type == table.layout.fields[p].type;
        if (!sameFields) {
            result.failure = QStringLiteral("tabelul %1 din directorul de date are alta structura decat cea a "
                                            "sistemului")
                                 .arg(table.layout.fileName);
            return;
        }

        // Whole tables hold installation data that other rows refer to by place; keyed tables hold
        // the archive's examinations.
        if (table.kind == ImportTable::Kind::Whole)
            writeWhole(*old, t, table, mapping, result);
        else
            writeKeyed(file, *old, t, table, mapping, result);
        tell(file, total, total);
    }

    // Null values are skipped, so their columns stay as the newly appended row has them.
    static void setRow(Table& t, const std::vector<QVariant>& row) {
        for (size_t p = 0; p < row.size(); ++p)
            if (!row[p].isNull())
                t.setValue(int(p), row[p]);
    }

    // Rows are read, checked and written in one transaction: a table found damaged halfway keeps nothing of
    // this run, and the whole table is never held in memory.
    void writeKeyed(const QString& file, LegacyTable& old, Table& t, const ImportTable& table,
                    const ArchiveImporter::Mapping& mapping, ImportReport::TableResult& result) {
        // The counts are local and reach the result only after the transaction returns; if it
        // throws, importTable reports zeros and no refusals.
        const int total = old.rowCount();
        int read = 0, written = 0, present = 0;
        std::vector<ImportReport::Refusal> refusals;
        std::vector<LegacyValue> values;
        std::vector<QVariant> row;
        t.inTransaction([&] {
            // A table this import made (one the initializer does not) gets the look-up indexes of the schema, so
            // finding each row's key stays a look-up.
            for (const QString& sql :
                 DataDirSchema::indexStatements(t.connection(), QStringLiteral("main"), t.tableName(), t.fields()))
                t.connection().exec(sql);
            // Each converted row is added only when no row with the same key values is already in
            // the table.
            KeyedRowWriter writer(t, table.layout, table.key);
            for (int i = 0; i < total; ++i) {
                // Progress is reported every 2000 rows: at i = 1999 the callback hears 2000 of
                // total.
                if ((i + 1) % 2000 == 0)
                    tell(file, i + 1, total);
                // A row the old table cannot read is skipped without being counted as read or as
                // refused.
                if (!old.read(i, values))
                    continue;
                ++read;
                // Refused rows are numbered from 1, as a person counts them in the old table.
                if (const auto refusal = ArchiveImporter::convertRow(values, table, mapping, row)) {
                    refusals.push_back({i + 1, *refusal});
                    continue;
                }
                // On a second run over the same archive every row finds its key and is counted as
                // already present, none as written.
                if (writer.addIfAbsent(row))
                    ++written;
                else
                    ++present;
            }
        });
        result.read = read;
        result.written = written;
        result.alreadyPresent = present;
        result.refusals = std::move(refusals);
    }

    // Installation data is small: read whole, compared with what the directory holds, then written whole.
    void writeWhole(LegacyTable& old, Table& t, const ImportTable& table, const ArchiveImporter::Mapping& mapping,
                    ImportReport::TableResult& result) {
        Rows rows;
        std::vector<LegacyValue> values;
        std::vector<QVariant> out;
        for (int i = 0; i < old.rowCount(); ++i) {
            if (!old.read(i, values))
                continue;
            // The read count is kept on the result directly, so it stays in the report even when
            // the table ends in a failure below.
            ++result.read;
            if (const auto refusal = ArchiveImporter::convertRow(values, table, mapping, out))
                result.refusals.push_back({i + 1, *refusal});
            else
                rows.push_back(out);
        }
        if (!result.refusals.empty()) {
            // Other tables refer to these rows by their place: with a row missing every later one would move.
            result.failure = QStringLiteral("are randuri refuzate; tabelul din directorul de date a ramas neschimbat");
            return;
        }
        // With --merge the destination's whole table is kept even when it differs from the old
        // one.
        if (o_.merge) {
            result.note = QStringLiteral("pastrat tabelul directorului de date (--merge)");
            return;
        }
        // The same rows already there (a second run): nothing to do.
        if (holds(t, rows, table.layout.fields)) {
            result.alreadyPresent = int(rows.size());
            return;
        }
        // On the archive server other stations may have changed it: only a table with nothing of the laboratory's
        // own is replaced.
        if (source_ == ArchiveImporter::Source::DataDir && !archiveMadeNow_ && !t.isEmpty() &&
            !holds(t, defaults_.rows(table.layout.fileName, table.layout.fields), table.layout.fields)) {
            result.failure = QStringLiteral("serverul tine deja alt continut decat directorul vechi si decat cel "
                                            "implicit; a ramas cel de pe server");
            return;
        }
        // The earlier row count only feeds the note: 12 default rows replaced by 15 give written
        // 15 and a note that names 12.
        const int before = t.recordCount();
        // Emptying and refilling happen in one transaction, so a failed write does not leave the
        // table half filled.
        t.inTransaction([&] {
            t.emptyTable();
            for (const auto& row : rows) {
                t.append();
                setRow(t, row);
                t.post();
            }
        });
        result.written = int(rows.size());
        result.note = QStringLiteral("a inlocuit continutul anterior al tabelului (%1 randuri)").arg(before);
    }

    // References to runJob's options and progress callback; the Importer must not outlive them.
    const ArchiveImporter::Options& o_;
    ArchiveImporter::Source source_;
    const ArchiveImporter::Progress& progress_;
    ImportReport& report_;
    // True only when this run made the server's archive itself rather than joining one that
    // already existed; writeWhole then may replace whole tables that are not empty.
    bool archiveMadeNow_;
    // Built on first use and at most once, in its own scratch folder.
    InitializerDefaults defaults_;
};

// The result tables of the manually entered tests, named by the old DenumireManual.db: the subject's five fields,
// then the test's own values as the old table has them (the entry program takes them from the table). Their entry
// tables ("Temp" + name) are made anew by the entry program.
void addManualTables(const QString& oldDir, const QString& namesFile,
                     std::vector<std::pair<QString, ImportTable>>& known, ImportReport& r) {
    // The names are the values of the first readable row of the names table; each text value among
    // them names one manually entered test.
    std::vector<LegacyValue> names;
    try {
        auto t = LegacyTable::open(QDir(oldDir).filePath(namesFile));
        bool read = false;
        for (int i = 0; i < t->rowCount() && !read; ++i)
            read = t->read(i, names);
    } catch (const LegacyTableError&) {
        return; // the table itself is reported damaged when it is imported
    }
    // Removes a file from the unknown tables, comparing without regard to case, and gives back its
    // name as listed, or empty when it is not there. A file is therefore claimed at most once.
    const auto take = [&r](const QString& file) {
        for (qsizetype i = 0; i < r.unknownTables.size(); ++i)
            if (r.unknownTables[i].compare(file, Qt::CaseInsensitive) == 0)
                return r.unknownTables.takeAt(i);
        return QString();
    };
    for (const LegacyValue& name : names) {
        if (name.kind != LegacyValue::Kind::Text || name.text.trimmed().isEmpty())
            continue;
        const auto files = ManualTestFiles::forName(name.text);
        if (!files)
            continue;
        // The test's entry table is listed as transient instead of unknown.
        if (const QString entry = take(files->entry); !entry.isEmpty())
            r.transientTables << entry;
        // Only a results table found in the old folder is imported; a named test without one is
        // skipped.
        const QString file = take(files->results);
        if (file.isEmpty())
            continue;
        FieldList values;
        try {
            auto t = LegacyTable::open(QDir(oldDir).filePath(file));
            // The fields after the first five become the test's own values: text keeps its width,
            // dates and timestamps become dates, logicals become integers, and anything else
            // becomes a float.
            for (size_t f = 5; f < t->fields().size(); ++f) {
                const LegacyField& lf = t->fields()[f];
                switch (lf.type) {
                case LegacyType::Text:
                    values.push_back(textField(lf.name, lf.width));
                    break;
                case LegacyType::Date:
                case LegacyType::Timestamp:
                    values.push_back(dateField(lf.name));
                    break;
                case LegacyType::Logical:
                    values.push_back(intField(lf.name));
                    break;
                default:
                    values.push_back(floatField(lf.name));
                    break; // a type that fits none is refused there
                }
            }
        } catch (const LegacyTableError&) {
            // Imported with the subject's fields alone, where it is reported damaged.
        }
        // The results table is keyed by Layouts::ClassKey.
        known.emplace_back(file, ImportTable{Layouts::manualTest(name.text, values), ImportTable::Kind::Keyed,
                                             Layouts::ClassKey, true});
    }
}

// The old access password, deciphered (single-byte text). The old console wrote the cipher as the file's only
// line, and the cipher can hold line-end bytes itself: the whole file up to its final line end is the cipher, where
// reading its first line would cut such a password short.
std::optional<QString> oldAccessPassword(const QString& oldDir) {
    QFile f(PasswordFile::path(oldDir));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Exactly one final line end is removed: "\n", "\r\n" or "\r". A cipher ending in "\r\n\r\n"
    // keeps its first "\r\n" as part of the password.
    QByteArray cipher = f.readAll();
    if (cipher.endsWith('\n'))
        cipher.chop(1);
    if (cipher.endsWith('\r'))
        cipher.chop(1);
    if (cipher.isEmpty() || PasswordHash::isHash(QString::fromLatin1(cipher)))
        return std::nullopt; // nothing, or a hash this system wrote: no password to carry
    // The cipher bytes are deciphered line by line by PasswordFile, then read as single-byte text
    // through code page 1250.
    return CodePage1250::decode(PasswordFile::decodeLine(cipher));
}

} // namespace

// source[p] is the old column that feeds layout field p, or -1 when none does. A field is matched
// by name first, then by position; the position is used only when the old field at that place has
// a name the layout does not use. With a layout [A, B, C] and old fields [A, X, C], B takes X.
// With old fields [A, C], B stays unfed, because C is a layout name.
ArchiveImporter::Mapping ArchiveImporter::mapFields(const std::vector<LegacyField>& old, const ImportTable& table) {
    Mapping m;
    const FieldList& fields = table.layout.fields;
    m.source.assign(fields.size(), -1);
    const auto oldNamed = [&old](const QString& name) {
        for (size_t i = 0; i < old.size(); ++i)
            if (old[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    const auto layoutNamed = [&fields](const QString& name) {
        for (const FieldDef& f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (size_t p = 0; p < fields.size(); ++p) {
        int s = oldNamed(fields[p].name);
        // By position where the old field's name is none of the layout's (the programs read those by position).
        if (s < 0 && p < old.size() && !layoutNamed(old[p].name))
            s = int(p);
        m.source[p] = s;
    }
    // A psychologist's password field is marked for hashing, and the psychologist's password kept
    // in each examination row is marked for dropping; convertRow acts on these marks only when
    // they are not negative.
    if (table.layout.fileName == Layouts::codPsiholog().fileName)
        m.passwordField = table.layout.indexOf(QStringLiteral("Parola"));
    else if (table.layout.fileName == Layouts::pilotSoferi().fileName)
        m.droppedField = table.layout.indexOf(QStringLiteral("ParolaPsiholog"));
    // Each key field must be in the layout and fed by an old column. The first one missing is
    // reported; keyPos keeps the key's order.
    for (const QString& k : keyFields(table)) {
        const int p = table.layout.indexOf(k);
        m.keyPos.push_back(p);
        if (p < 0 || m.source[size_t(p)] < 0) {
            m.mismatch = QStringLiteral("lipseste campul cheie %1").arg(k);
            return m;
        }
    }
    // Only fed fields are type-checked, and the first misfit is reported with its position in the
    // old table.
    for (size_t p = 0; p < fields.size(); ++p) {
        const int s = m.source[p];
        if (s >= 0 && !fits(old[size_t(s)].type, fields[p].type)) {
            m.mismatch = QStringLiteral("campul %1 (pozitia %2) este de tipul %3, se astepta %4")
                             .arg(old[size_t(s)].name)
                             .arg(s)
                             .arg(old[size_t(s)].typeName, typeText(fields[p].type));
            return m;
        }
    }
    return m;
}

std::optional<QString> ArchiveImporter::convertRow(const std::vector<LegacyValue>& row, const ImportTable& table,
                                                   const Mapping& mapping, std::vector<QVariant>& out) {
    const FieldList& fields = table.layout.fields;
    // out is reset to nulls on every call, so no value of a previous row can leak into this one.
    out.assign(fields.size(), QVariant());
    for (size_t p = 0; p < fields.size(); ++p) {
        const int s = mapping.source[p];
        // An unfed field, or one whose old column lies past the end of a short row, stays null.
        if (s < 0 || size_t(s) >= row.size())
            continue;
        const LegacyValue& v = row[size_t(s)];
        const FieldDef& f = fields[p];
        switch (v.kind) {
        case LegacyValue::Kind::Null:
            break;
        // A bad date is refused even in a trusted table.
        case LegacyValue::Kind::BadDate:
            return QStringLiteral("data invalida in campul %1 (%2)").arg(f.name, v.text);
        case LegacyValue::Kind::Text:
            // Text goes only into a text field. The width is checked only when it is positive: 14
            // characters in a field 13 wide are refused.
            if (f.type != FieldType::Text)
                return QStringLiteral("campul %1 tine un text (\"%2\") in locul unui numar").arg(f.name, v.text);
            if (f.width > 0 && v.text.size() > f.width)
                return QStringLiteral("campul %1 nu incape: %2 caractere, latimea este %3")
                    .arg(f.name)
                    .arg(v.text.size())
                    .arg(f.width);
            out[p] = v.text;
            break;
        case LegacyValue::Kind::Number:
            // An integer field takes only finite whole numbers within the bound: 3.0 becomes 3,
            // while 3.5 or an infinity is refused.
            if (f.type == FieldType::Integer) {
                if (!std::isfinite(v.number) || v.number != std::trunc(v.number) || std::fabs(v.number) > 9.0e15)
                    return QStringLiteral("campul %1 nu incape: %2 nu este un numar intreg").arg(f.name).arg(v.number);
                out[p] = qint64(v.number);
            } else {
                if (!std::isfinite(v.number))
                    return QStringLiteral("campul %1 nu incape: valoare nenumerica").arg(f.name);
                out[p] = v.number;
            }
            break;
        case LegacyValue::Kind::Date: {
            // The date is kept as the old day number, not as a QDate. Day 0, the empty date,
            // always passes, and the range is checked only for tables that are not trusted.
            const QDate d = DateValue::toDate(v.number);
            if (!table.trusted && v.number != 0 && (d < FirstDate || d > LastDate))
                return QStringLiteral("data in afara intervalului in campul %1 (%2)")
                    .arg(f.name, d.toString(QStringLiteral("d/M/yyyy")));
            out[p] = v.number;
            break;
        }
        }
    }
    // The key: the person's code as the battery checks it, a real date.
    for (int p : table.trusted ? std::vector<int>() : mapping.keyPos) {
        const FieldDef& f = fields[size_t(p)];
        if (f.type == FieldType::Date) {
            if (out[size_t(p)].isNull() || out[size_t(p)].toDouble() == 0)
                return QStringLiteral("data lipsa in campul cheie %1").arg(f.name);
        }
    }
    // The person's code is taken from the first key field and must be both well formed and pass
    // Cnp::check as Valid.
    if (table.cnpKeyed && !table.trusted) {
        const QString cnp = out[size_t(mapping.keyPos.front())].toString();
        if (!Cnp::isWellFormed(cnp) || Cnp::check(cnp) != Cnp::Check::Valid)
            return QStringLiteral("CNP invalid: \"%1\"").arg(cnp);
    }
    // Passwords are never carried in clear: a psychologist's becomes the hash the battery keeps, the copy each
    // examination row held is dropped (nothing reads it).
    if (mapping.passwordField >= 0) {
        const QString clear = out[size_t(mapping.passwordField)].toString();
        if (!clear.isEmpty() && !PasswordHash::isHash(clear))
            out[size_t(mapping.passwordField)] = PasswordHash::hash(clear);
    }
    if (mapping.droppedField >= 0)
        out[size_t(mapping.droppedField)] = QVariant();
    return std::nullopt;
}

namespace {

// One run: the options, where the old tables come from and, for a data directory, the server it moves onto.
struct Job {
    // The options of the run: for moveToServer only the two directories are set.
    ArchiveImporter::Options o;
    ArchiveImporter::Source source = ArchiveImporter::Source::OldTables;
    QString server;
};

// Every refusal returns the outcome with ok false, an error and the report as far as it got;
// nothing below the refusal is written.
ArchiveImporter::Outcome runJob(const Job& job, const ArchiveImporter::Progress& progress) {
    using Outcome = ArchiveImporter::Outcome;
    using Source = ArchiveImporter::Source;
    const ArchiveImporter::Options& o = job.o;
    Outcome outcome;
    ImportReport& r = outcome.report;
    r.oldDir = QDir::toNativeSeparators(QFileInfo(o.oldDir).absoluteFilePath());
    r.newDir = QDir::toNativeSeparators(QFileInfo(o.newDir).absoluteFilePath());
    // Sets the report's failure fields and returns the outcome by value.
    const auto refuse = [&outcome, &r](const QString& why) {
        r.ok = false;
        r.error = why;
        return outcome;
    };
    const bool local = job.source == Source::DataDir;

    if (!QFileInfo(o.oldDir).isDir())
        return refuse(QStringLiteral("%1 nu este un director").arg(r.oldDir));
    // Registered before any table is opened, so protected tables of both directories can be read
    // and written.
    TableSession::addPassword(Layouts::TablePassword);
    std::vector<std::pair<QString, ImportTable>> known;
    if (local) {
        if (job.server.isEmpty())
            return refuse(QStringLiteral("nu s-a dat serverul arhivei pe care se muta %1").arg(r.oldDir));
        // The new directory is built beside its place and takes the old one's files: neither may hold the other.
        const QString from = QFileInfo(o.oldDir).canonicalFilePath();
        const QString to = QFileInfo::exists(o.newDir) ? QFileInfo(o.newDir).canonicalFilePath()
                                                       : QDir::cleanPath(QFileInfo(o.newDir).absoluteFilePath());
        if (to == from || to.startsWith(from + QLatin1Char('/')) || from.startsWith(to + QLatin1Char('/')))
            return refuse(
                QStringLiteral("%1 si %2 sunt acelasi director sau unul se afla in celalalt").arg(r.oldDir, r.newDir));
        // An old directory that already names a server has nothing to move.
        if (const QString there = DataDirSettings(o.oldDir).serverAddress(); !there.isEmpty())
            return refuse(
                QStringLiteral("%1 isi tine deja arhiva pe serverul %2: nu are ce muta").arg(r.oldDir, there));
        // A data directory of this system: its archive and laboratory are tables of the engine.
        for (const TableLayout& needed : {Layouts::pilotSoferi(), Layouts::codLaborator()}) {
            const QString file = TableFiles::resolve(o.oldDir, needed.fileName);
            QString why = QStringLiteral("lipseste %1").arg(needed.fileName);
            if (!file.isEmpty()) {
                try {
                    DataDirTable probe(file);
                    continue;
                } catch (const LegacyTableError& e) {
                    why = e.message();
                }
            }
            return refuse(QStringLiteral("%1 nu este un director de date al acestui sistem (%2); o arhiva veche de "
                                         "tabele Paradox sau dBase se muta cu varden-import")
                              .arg(r.oldDir, why));
        }
    }
    QStringList manualEntries; // DataDir: the entry tables of the manually entered tests, made anew by Heron
    if (local) {
        if (const QString names = TableFiles::resolve(o.oldDir, Layouts::denumireManual().fileName); !names.isEmpty()) {
            try {
                DataDirTable t(names);
                std::vector<LegacyValue> row;
                // Any text value of any readable row that names a manual test marks that test's
                // entry table, so it is not imported.
                for (int i = 0; i < t.rowCount(); ++i)
                    if (t.read(i, row))
                        for (const LegacyValue& v : row)
                            if (const auto f = ManualTestFiles::forName(v.text); v.kind == LegacyValue::Kind::Text && f)
                                manualEntries << f->entry;
            } catch (const LegacyTableError&) {
                // the table itself is reported damaged when it is moved
            }
        }
    }
    const auto isManualEntry = [&manualEntries](const QString& file) {
        for (const QString& e : manualEntries)
            if (e.compare(file, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The first matching class wins: station table (data directory only), catalogue table,
    // transient or manual entry table, table described by its own fields (data directory only),
    // and otherwise unknown.
    for (const QString& file : tableFiles(o.oldDir)) {
        if (local && ServerArchive::isStationTable(file)) {
            r.stationTables << file;
        } else if (auto t = ImportCatalog::find(file)) {
            // Catalogue tables coming from a data directory of this system are trusted, so
            // convertRow skips its range, key and CNP checks for them.
            t->trusted = local;
            known.emplace_back(file, *t);
        } else if (ImportCatalog::isTransient(file) || (local && isManualEntry(file))) {
            r.transientTables << file;
        } else if (local) {
            // A table the catalogue does not name (a manually entered test's results, a profile): by its own fields,
            // keyed by the person's code and the examination's date where it has them, else whole.
            try {
                DataDirTable t(QDir(o.oldDir).filePath(file));
                ImportTable it;
                it.layout = TableLayout{file, t.engineFields(), false};
                it.trusted = true;
                it.ownLayout = true;
                it.kind = ImportTable::Kind::Whole;
                // The first of the three keys whose two parts both name fields of the table makes
                // it keyed. The key is rebuilt with the table's own spelling of those field names.
                for (const QString& key : {Layouts::ArchiveKey, Layouts::ClassKey, Layouts::DetailKey}) {
                    const int cnp = it.layout.indexOf(key.section(QLatin1Char(';'), 0, 0));
                    const int date = it.layout.indexOf(key.section(QLatin1Char(';'), 1));
                    if (it.kind == ImportTable::Kind::Whole && cnp >= 0 && date >= 0) {
                        it.kind = ImportTable::Kind::Keyed;
                        it.key =
                            it.layout.fields[size_t(cnp)].name + QLatin1Char(';') + it.layout.fields[size_t(date)].name;
                    }
                }
                known.emplace_back(file, it);
            } catch (const LegacyTableError& e) {
                ImportReport::TableResult failed;
                failed.file = file;
                failed.failure = QStringLiteral("tabel deteriorat: %1").arg(e.message());
                r.tables.push_back(failed);
            }
        } else {
            r.unknownTables << file;
        }
    }
    // An old folder with no table to import is refused before the new directory is touched.
    if (known.empty())
        return refuse(QStringLiteral("%1 nu contine niciunul din tabelele arhivei").arg(r.oldDir));
    // The old file name of the manual test names table, if the catalogue found one (the last match
    // wins).
    QString manualNames;
    for (const auto& [file, t] : known)
        if (t.layout.fileName == Layouts::denumireManual().fileName)
            manualNames = file;
    if (!manualNames.isEmpty() && !local)
        addManualTables(o.oldDir, manualNames, known, r); // adds to `known`: not while walking it
    // In the order the catalogue gives; the manually entered tests' results with the other results, before the
    // archive's row pair.
    const std::vector<ImportTable> order = ImportCatalog::tables();
    // A catalogue table ranks 2i by its place in the catalogue. Every other table ranks 2a-1,
    // where a is the place of testEfSoferi (or the catalogue's size when it is absent): with
    // testEfSoferi at 7, a manual results table ranks 13, between places 6 (12) and 7 (14). Equal
    // ranks keep name order.
    std::stable_sort(known.begin(), known.end(), [&order](const auto& a, const auto& b) {
        const auto rank = [&order](const ImportTable& t) {
            size_t archive = order.size();
            for (size_t i = 0; i < order.size(); ++i) {
                if (order[i].layout.fileName == t.layout.fileName)
                    return 2 * i;
                if (order[i].layout.fileName == Layouts::testEfSoferi().fileName)
                    archive = i;
            }
            return 2 * archive - 1;
        };
        return rank(a.second) < rank(b.second);
    });

    QString oldCode;
    std::optional<QString> oldPassword;
    // A data directory's laboratory code is read now, for the server check; an old archive's is
    // read after the new directory exists, and only old archives carry an access password.
    if (local) {
        for (const auto& [file, t] : known)
            if (t.layout.fileName == Layouts::codLaborator().fileName)
                oldCode = oldLaboratory(job.source, o.oldDir, file).value_or(QString());
    } else {
        oldPassword = oldAccessPassword(o.oldDir);
    }

    // Another laboratory's archive is not mixed in unasked. A directory just made by the initializer (its default
    // code, no examination yet) belongs to nobody.
    const auto otherLaboratory = [&](const QString& dir, const QString& shown) -> std::optional<QString> {
        const QString newCode = newLaboratory(dir);
        const bool unclaimed =
            newCode.isEmpty() || (newCode == DataDirInitializer::LaboratoryCode && archiveEmpty(dir));
        if (oldCode != newCode && !unclaimed && !o.merge)
            return QStringLiteral("%1 tine arhiva laboratorului %2, iar %3 pe a laboratorului %4%5")
                .arg(shown, newCode, r.oldDir, oldCode,
                     local ? QStringLiteral("; arhiva altui laborator nu se amesteca")
                           : QStringLiteral("; pentru a le uni dati --merge"));
        return std::nullopt;
    };

    const QDir newDir(o.newDir);
    // Fresh means missing, or with no entries at all, hidden ones included.
    const bool fresh = !newDir.exists() || newDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    bool archiveMadeNow = false;
    if (local && fresh) {
        // The server's laboratory is asked before anything is written, through a folder that only names the server.
        try {
            // The probe folder holds only the server's address, so the server's laboratory is
            // checked before the initializer writes anything.
            QTemporaryDir probe;
            DataDirSettings settings(probe.path());
            settings.setServerAddress(job.server);
            QString reason;
            if (!probe.isValid() || !settings.save(&reason))
                return refuse(QStringLiteral("serverul arhivei nu poate fi intrebat: %1").arg(reason));
            if (DataDirSchema::serverHoldsArchive(probe.path()))
                if (const auto other = otherLaboratory(probe.path(), QStringLiteral("serverul %1").arg(job.server)))
                    return refuse(*other);
        } catch (const DatabaseError& e) {
            return refuse(QStringLiteral("serverul arhivei nu poate fi citit: %1").arg(e.message()));
        }
        DataDirInitializer::Options init;
        init.dir = o.newDir;
        init.server = job.server;
        init.stationFrom = o.oldDir;
        // The initializer either makes the archive on the server or joins the archive already
        // there, and takes the station's files from the old directory.
        const DataDirInitializer::Result made = DataDirInitializer::run(init);
        if (!made.ok)
            return refuse(QStringLiteral("directorul de date nu a putut fi creat: %1").arg(made.message));
        outcome.generatedPassword = made.generatedPassword;
        outcome.madeDir = true;
        // A joined archive may hold other stations' changes, so whole tables there are replaced
        // only under writeWhole's stricter check.
        archiveMadeNow = !made.joinedServer;
        r.passwordFile = made.generatedPassword.isEmpty()
                             ? QStringLiteral("CitesteSoferi.txt copiat din directorul vechi")
                             : QStringLiteral("directorul vechi nu avea CitesteSoferi.txt; s-a generat o parola noua");
    } else if (local) {
        // A directory an earlier run made (or varden-init --server): a station of the same server.
        if (ServerArchive::address(o.newDir) != job.server)
            return refuse(
                QStringLiteral("%1 nu este un director de date al serverului %2; dati un director gol sau unul "
                               "facut pentru acest server")
                    .arg(r.newDir, job.server));
        r.passwordFile = QStringLiteral("pastrat CitesteSoferi.txt al directorului de date");
    } else if (fresh) {
        DataDirInitializer::Options init;
        init.dir = o.newDir;
        // An empty password when the old archive has none to carry.
        init.password = oldPassword.value_or(QString());
        const DataDirInitializer::Result made = DataDirInitializer::run(init);
        if (!made.ok)
            return refuse(QStringLiteral("directorul de date nu a putut fi creat: %1").arg(made.message));
        outcome.generatedPassword = made.generatedPassword;
        outcome.madeDir = true;
    }
    try {
        // Also reached for an old archive given a directory that is neither fresh nor a data
        // directory of this system.
        if (!TableFiles::exists(o.newDir, Layouts::pilotSoferi().fileName) ||
            !TableFiles::exists(o.newDir, Layouts::codLaborator().fileName))
            return refuse(QStringLiteral("%1 nu este un director de date (lipsesc %2 sau %3); dati un director gol sau "
                                         "unul facut de varden-init")
                              .arg(r.newDir, Layouts::pilotSoferi().fileName, Layouts::codLaborator().fileName));
    } catch (const DatabaseError& e) {
        return refuse(QStringLiteral("serverul arhivei nu poate fi citit: %1").arg(e.message()));
    }
    // The schema is brought up to date before any table is compared with its layout.
    if (const DataDirSchema::Outcome up = DataDirSchema::upgrade(o.newDir); !up.ok)
        return refuse(
            QStringLiteral("directorul de date nu a putut fi adus la zi (%1: %2)").arg(up.failedFile, up.reason));

    try {
        if (local) {
            if (const auto other = otherLaboratory(o.newDir, r.newDir))
                return refuse(*other);
        } else {
            for (const auto& [file, t] : known) {
                if (t.layout.fileName != Layouts::codLaborator().fileName)
                    continue;
                // For an old archive the laboratory check runs only when its codLaborator table
                // can be read.
                if (const auto code = oldLaboratory(job.source, o.oldDir, file)) {
                    oldCode = *code;
                    if (const auto other = otherLaboratory(o.newDir, r.newDir))
                        return refuse(*other);
                }
            }
        }
    } catch (const DatabaseError& e) {
        return refuse(QStringLiteral("tabelul %1 nu poate fi citit: %2").arg(e.file(), e.message()));
    }

    // Tables are imported in the sorted order; each adds one result to the report, failed or not.
    Importer importer(o, job.source, progress, r, archiveMadeNow);
    bool activitiesKnown = false;
    for (const auto& [file, t] : known) {
        importer.importTable(file, t);
        // Set when the archive has the activitati table at all, whatever its import result was.
        activitiesKnown = activitiesKnown || t.layout.fileName == Layouts::activitati().fileName;
    }
    // The activity codes in force follow the activity types: an archive that brings its types without the codes
    // table gets it rebuilt, as the activity types dialog rebuilds it.
    const auto types = std::find_if(r.tables.begin(), r.tables.end(), [](const ImportReport::TableResult& t) {
        return t.file.compare(Layouts::tipActivitate().fileName, Qt::CaseInsensitive) == 0;
    });
    // Rebuilt only when the activity types table wrote at least one row in this run; a failed
    // rebuild marks that table's result.
    if (!activitiesKnown && types != r.tables.end() && types->written > 0) {
        try {
            ActivityTable::rebuild(o.newDir);
            types->note += QStringLiteral("; %1 refacut din el").arg(Layouts::activitati().fileName);
        } catch (const DatabaseError& e) {
            types->failure = QStringLiteral("%1 nu a putut fi refacut: %2").arg(e.file(), e.message());
        }
    }

    if (oldPassword) {
        // The same password already in place is kept; with --merge an existing password file is
        // kept; otherwise the old password is written as a salted hash.
        const auto line = PasswordFile::firstLine(o.newDir);
        if (line && PasswordFile::matches(*line, *oldPassword))
            r.passwordFile = QStringLiteral("CitesteSoferi.txt exista deja cu aceeasi parola");
        else if (line && o.merge)
            r.passwordFile = QStringLiteral("pastrata parola directorului de date (--merge)");
        else if (PasswordFile::writeHash(o.newDir, *oldPassword))
            r.passwordFile = QStringLiteral("preluata din CitesteSoferi.txt, pastrata ca hash cu sare");
        else
            r.passwordFile = QStringLiteral("CitesteSoferi.txt nu a putut fi scris");
    } else if (!local && PasswordFile::exists(o.oldDir)) {
        // The old file exists, but oldAccessPassword found nothing to carry.
        r.passwordFile = QStringLiteral("CitesteSoferi.txt din arhiva veche este gol, necitibil sau tine deja un hash; "
                                        "neimportat");
    }

    QString error;
    // A failure to write the report is noted only in the returned report, since the file itself
    // could not be written.
    if (!DataFileMode::writeWhole(newDir.filePath(ArchiveImporter::ReportFile), r.text().toUtf8(), &error))
        r.passwordFile += QStringLiteral(" (raportul nu a putut fi scris: %1)").arg(error);
    return outcome;
}

} // namespace

ArchiveImporter::Outcome ArchiveImporter::run(const Options& o, const Progress& progress) {
    // An old archive of tables, with no server.
    return runJob(Job{o, Source::OldTables, QString()}, progress);
}

ArchiveImporter::Outcome ArchiveImporter::moveToServer(const QString& oldDir, const QString& newDir,
                                                       const QString& server, const Progress& progress) {
    Job job;
    job.o.oldDir = oldDir;
    job.o.newDir = newDir;
    job.source = Source::DataDir;
    job.server = server;
    // Other options keep their defaults.
    return runJob(job, progress);
}
