/*
 * Keeps the manual tests' names in the first row of the names table and creates, reads and
 * reshapes each test's results table. create checks the rules, makes sure the name is taken
 * nowhere, and makes the results table. Only then does it write the name into the first free
 * field, inside a transaction that reads the row again. If that write fails, the new table is
 * removed, unless another writer named the same test meanwhile. addColumn and removeColumn read
 * the stored columns and row count again themselves, so they do not rely on the caller's earlier
 * checks.
 */
#include "core/ManualTestCatalog.h"

#include "core/ManualTestRules.h"
#include "domain/ManualTestFiles.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QDir>

namespace {

// Value columns start at field index 5; valueColumns skips fields 0 to 4.
constexpr int SubjectColumnCount = 5;

// For example, "Reactie" becomes "Reactie.dbf".
QString resultsFile(const QString& name) {
    return name + QStringLiteral(".dbf");
}

// Compares ignoring surrounding spaces and letter case, so " abc" and "ABC" are the same name.
bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The table a creation cut short left behind (the program stopped after making it, before naming it): under the
// name, named at no position, with a manual test's subject columns and no row. Nothing can have stored into it.
bool isLeftover(const QString& dir, const QString& name, const QStringList& names) {
    // A name held at any position belongs to a real test, never to a leftover.
    for (const QString& other : names)
        if (sameName(other, name))
            return false;
    if (!TableFiles::exists(dir, resultsFile(name)))
        return false;
    try {
        Table t(dir, resultsFile(name));
        t.open();
        // With no value columns, the layout holds only the subject's fields, which the leftover's
        // first fields must match one for one.
        const FieldList subject = Layouts::manualTest(name, {}).fields;
        // It must hold no rows and have at least one field beyond the subject's.
        if (!t.isEmpty() || t.fieldCount() <= int(subject.size()))
            return false;
        for (int i = 0; i < int(subject.size()); ++i)
            if (t.field(i) != subject[size_t(i)])
                return false;
        return true;
    } catch (const DatabaseError&) {
        return false; // a table that cannot be read is never taken for one
    }
}

} // namespace

ManualTestCatalog::ManualTestCatalog(QString dataDir) : dataDir_(std::move(dataDir)) {}

QStringList ManualTestCatalog::names() const {
    // Starts with Positions empty names, so a missing names table reads as all free.
    QStringList names(Positions);
    const QString file = Layouts::denumireManual().fileName;
    if (!TableFiles::exists(dataDir_, file))
        return names;
    Table t(dataDir_, file);
    t.open();
    t.first();
    // Only the first row counts, and field p holds position p. Positions beyond the table's field
    // count, or every position of a table with no row, stay free.
    if (!t.eof())
        for (int p = 0; p < Positions && p < t.fieldCount(); ++p)
            names[p] = t.asString(p).trimmed();
    return names;
}

QString ManualTestCatalog::takenProblem(const QString& name, const QStringList& names) const {
    const QString taken = QStringLiteral("Exista deja un test sau un tabel cu denumirea %1").arg(name);
    const QString temp = QStringLiteral("Temp");
    for (const QString& other : names) {
        // Free positions hold no name to clash with.
        if (other.isEmpty())
            continue;
        if (sameName(other, name))
            return QStringLiteral("Exista deja testul %1").arg(other);
        // Heron keeps each test's entry in "Temp" + its name: that must never be another test's results.
        if (sameName(temp + other, name) || sameName(other, temp + name))
            return QStringLiteral("Denumirea %1 se confunda cu tabelul de introducere al testului %2").arg(name, other);
    }
    // Directories, hidden and system entries are listed too. Each entry is compared by its full
    // name, by its base name, and with its base name against "Temp" + name.
    const QStringList files =
        QDir(dataDir_).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& f : files)
        if (sameName(TableFiles::baseName(f), name) || sameName(f, name) ||
            sameName(TableFiles::baseName(f), temp + name))
            return taken;
    // The installation's own table names cannot be used for a test either.
    for (const TableLayout& layout : Layouts::installationTables())
        if (sameName(TableFiles::baseName(layout.fileName), name))
            return taken;
    // On the archive server the table names are the base names, whatever their letter case.
    if (TableFiles::exists(dataDir_, resultsFile(name)))
        return taken;
    return {};
}

ManualTestCatalog::Outcome ManualTestCatalog::create(const QString& name, const FieldList& columns) {
    if (QString problem = ManualTestRules::nameProblem(name); !problem.isEmpty())
        return {problem};
    if (QString problem = ManualTestRules::columnsProblem(columns); !problem.isEmpty())
        return {problem};
    const QString denumire = Layouts::denumireManual().fileName;
    const QString cannotRead = QStringLiteral("Nu se poate deschide tabelul cu informatia despre testele manuale!");
    QStringList current;
    try {
        current = names();
    } catch (const DatabaseError&) {
        return {cannotRead};
    }
    // Refused before anything is made or removed.
    if (!current.contains(QString()))
        return {QStringLiteral("Nu mai este nici-o pozitie libera: toate cele %1 pozitii au teste").arg(Positions)};
    // A test whose making was cut short is made again, over its empty table.
    if (isLeftover(dataDir_, name, current)) {
        try {
            TableFiles::remove(dataDir_, resultsFile(name));
        } catch (const DatabaseError&) {
            return {QStringLiteral("Nu se poate crea tabelul testului %1; nu s-a modificat nimic").arg(name)};
        }
    }
    if (QString problem = takenProblem(name, current); !problem.isEmpty())
        return {problem};

    const TableLayout layout = Layouts::manualTest(name, columns);
    try {
        // The names table is made on first use, with its layout.
        if (!TableFiles::exists(dataDir_, denumire)) {
            const TableLayout names = Layouts::denumireManual();
            TableFiles::create(dataDir_, names.fileName, names.fields);
        }
        TableFiles::create(dataDir_, layout.fileName, layout.fields);
    } catch (const DatabaseError&) {
        return {QStringLiteral("Nu se poate crea tabelul testului %1; nu s-a modificat nimic").arg(name)};
    }

    // The name comes last: Heron offers a test only once it is named, and then its table is there.
    Outcome done;
    bool namedMeanwhile = false;
    try {
        Table t(dataDir_, denumire);
        t.open();
        // Any DatabaseError thrown inside the transaction, including the deliberate one below,
        // ends it and reaches the catch with done.problem as set.
        t.inTransaction([&] {
            // The row is reread as it is stored now, not as names() returned it earlier.
            t.refresh();
            t.first();
            QStringList now(Positions);
            if (!t.eof())
                for (int p = 0; p < Positions && p < t.fieldCount(); ++p)
                    now[p] = t.asString(p).trimmed();
            // Read again inside the write: another Petrel may have named a test since.
            for (const QString& other : now)
                if (sameName(other, name)) {
                    done.problem = QStringLiteral("Exista deja testul %1").arg(other);
                    namedMeanwhile = true;
                }
            // The first free field at the moment of writing, which may differ from the free
            // position counted earlier.
            const int free = int(now.indexOf(QString()));
            if (done.problem.isEmpty() && free < 0)
                done.problem =
                    QStringLiteral("Nu mai este nici-o pozitie libera: toate cele %1 pozitii au teste").arg(Positions);
            if (!done.problem.isEmpty())
                throw DatabaseError(denumire, QStringLiteral("refused"));
            // A table with no row yet gets its first row; otherwise the single row is edited.
            if (t.eof())
                t.append();
            else
                t.edit();
            t.setString(free, name);
            t.post();
            done.position = free;
        });
        t.close();
    } catch (const DatabaseError&) {
        // A refusal keeps its own message; any other failure gets the generic one.
        if (done.problem.isEmpty())
            done.problem = QStringLiteral("Nu se poate scrie denumirea testului %1 in %2; tabelul lui nu a fost "
                                          "pastrat")
                               .arg(name, denumire);
        done.position = -1;
        // A test of this name named meanwhile by another Petrel owns the table now: it stays.
        try {
            // The table is removed only when no other test now owns this name.
            if (!namedMeanwhile)
                TableFiles::remove(dataDir_, layout.fileName);
        } catch (const DatabaseError&) {
            // A failed cleanup adds the file name for the user to remove by hand.
            done.problem += QStringLiteral(" (stergeti de mana fisierul %1)").arg(layout.fileName);
        }
    }
    return done;
}

FieldList ManualTestCatalog::valueColumns(const QString& name) const {
    const auto files = ManualTestFiles::forName(name);
    // A name that cannot map to files throws, like an unreadable table, so callers handle both in
    // one catch.
    if (!files)
        throw DatabaseError(name, QStringLiteral("not a file name"));
    Table t(dataDir_, files->results);
    t.open();
    FieldList values;
    for (int f = SubjectColumnCount; f < t.fieldCount(); ++f)
        values.push_back(t.field(f));
    return values;
}

int ManualTestCatalog::resultRows(const QString& name) const {
    const auto files = ManualTestFiles::forName(name);
    if (!files)
        throw DatabaseError(name, QStringLiteral("not a file name"));
    Table t(dataDir_, files->results);
    t.open();
    // Every row counts as a stored result.
    return t.recordCount();
}

ManualTestCatalog::Outcome ManualTestCatalog::addColumn(const QString& name, const FieldDef& column) {
    const auto files = ManualTestFiles::forName(name);
    const QString cannotOpen = QStringLiteral("Nu se poate deschide tabelul testului %1").arg(name);
    // Failures come back as an Outcome, never as a thrown DatabaseError.
    if (!files)
        return {cannotOpen};
    FieldList values;
    try {
        values = valueColumns(name);
    } catch (const DatabaseError&) {
        return {cannotOpen};
    }
    // Checked against the columns as stored at this moment.
    if (QString problem = ManualTestRules::columnProblem(column, values); !problem.isEmpty())
        return {problem};
    try {
        TableFiles::addFields(dataDir_, files->results, {column});
    } catch (const DatabaseError&) {
        return {QStringLiteral("Nu s-a putut adauga coloana %1 testului %2; tabelul a ramas cum era")
                    .arg(column.name, name)};
    }
    return {};
}

ManualTestCatalog::Outcome ManualTestCatalog::removeColumn(const QString& name, const QString& column) {
    const auto files = ManualTestFiles::forName(name);
    const QString cannotOpen = QStringLiteral("Nu se poate deschide tabelul testului %1").arg(name);
    if (!files)
        return {cannotOpen};
    FieldList values;
    int rows = 0;
    try {
        values = valueColumns(name);
        rows = resultRows(name);
    } catch (const DatabaseError&) {
        return {cannotOpen};
    }
    // Exact, case-sensitive match on the stored field name.
    const auto it = std::find_if(values.begin(), values.end(), [&](const FieldDef& f) { return f.name == column; });
    if (it == values.end())
        return {QStringLiteral("Testul %1 nu are coloana %2").arg(name, column)};
    // Refusals come in this order: unknown column, stored results, last remaining value column.
    if (rows > 0)
        return {QStringLiteral("Testul %1 are rezultate stocate (%2); coloanele lui nu se pot sterge, se pot doar "
                               "adauga")
                    .arg(name)
                    .arg(rows)};
    if (values.size() == 1)
        return {QStringLiteral("Testul %1 trebuie sa pastreze cel putin o coloana de valori").arg(name)};
    // The remaining value columns make the new layout; Layouts::manualTest puts the subject's
    // columns back in front.
    values.erase(it);
    try {
        // The check is made again in the same transaction as the change: results stored meanwhile stay.
        TableFiles::replaceEmpty(dataDir_, files->results, Layouts::manualTest(name, values).fields);
    } catch (const DatabaseError&) {
        return {
            QStringLiteral("Nu s-a putut sterge coloana %1 a testului %2; tabelul a ramas cum era").arg(column, name)};
    }
    return {};
}
