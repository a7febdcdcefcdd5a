/*
 * Reads a table file of another data directory through the LegacyTable interface. The constructor
 * opens it read-only, and when SQLite refuses with a read-only error it copies the file and its
 * journal into a temporary folder and opens that copy writable instead. openAt starts a read
 * transaction, takes the field list from TableFiles::inspect and lists every rowid in order; read
 * then walks one prepared statement forward from a rowid, preparing anew only when asked for a row
 * other than the next. close ends the transaction and drops the statement before the connection.
 */
#include "DataDirTable.h"

#include "tables/Connection.h"
#include "tables/DatabaseError.h"
#include "tables/TableFiles.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

DataDirTable::DataDirTable(const QString& path) : path_(path) {
    if (!QFileInfo(path).isFile())
        throw LegacyTableError(QStringLiteral("%1 lipseste").arg(QFileInfo(path).fileName()));
    try {
        openAt(path, false);
    } catch (const DatabaseError& e) {
        close();
        // The low byte is SQLite's primary result code, so extended read-only codes also lead to
        // the copy; every other failure is reported as it is.
        if ((e.sqliteCode() & 0xff) != SQLITE_READONLY)
            throw LegacyTableError(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), e.message()));
        // A write left unfinished: rolled back on a private copy, never in the directory itself.
        copy_ = std::make_unique<QTemporaryDir>();
        const QString name = QFileInfo(path).fileName();
        const QString copied = copy_->filePath(name);
        // The journal is copied only when it exists beside the file; either copy failing, or the
        // temporary folder not being usable, stops with an error.
        if (!copy_->isValid() || !QFile::copy(path, copied) ||
            (QFileInfo::exists(path + QStringLiteral("-journal")) &&
             !QFile::copy(path + QStringLiteral("-journal"), copied + QStringLiteral("-journal"))))
            throw LegacyTableError(QStringLiteral("%1 are o scriere neterminata si nu a putut fi copiat").arg(name));
        // The copy gets owner read and write so it can be opened in OpenExisting mode even when
        // the original was read-only.
        QFile::setPermissions(copied, QFile::ReadOwner | QFile::WriteOwner);
        try {
            openAt(copied, true);
        } catch (const DatabaseError& again) {
            close();
            throw LegacyTableError(QStringLiteral("%1: %2").arg(name, again.message()));
        }
    }
}

DataDirTable::~DataDirTable() {
    close();
}

void DataDirTable::close() {
    // The statement is released before the connection that prepared it.
    rows_.reset();
    if (db_) {
        try {
            // Ends the read transaction begun in openAt; any engine error from COMMIT is swallowed
            // so close can run from the destructor and from catch blocks.
            db_->exec(QStringLiteral("COMMIT"));
        } catch (const DatabaseError&) {
            // only a read ends here
        }
    }
    db_.reset();
}

void DataDirTable::openAt(const QString& path, bool privateCopy) {
    // The private copy is written: reading it first rolls the unfinished write back.
    db_ = std::make_unique<Connection>(path, privateCopy ? Connection::Mode::OpenExisting : Connection::Mode::ReadOnly);
    // One read transaction for the whole reading: the rows are one state of the table.
    db_->exec(QStringLiteral("BEGIN"));
    // The name, the same for the original and its private copy, is what inspect and prepare are
    // given.
    const QString file = QFileInfo(path_).fileName();
    const TableFiles::Contents c = TableFiles::inspect(*db_, file);
    engineFields_ = c.fields;
    fields_.clear();
    QStringList columns;
    for (const FieldDef& f : c.fields) {
        LegacyField lf;
        lf.name = f.name;
        lf.width = f.width;
        lf.typeName = f.sqlType();
        // Only Text and Date keep their kind; Integer, Float and any other engine type are
        // reported as Number.
        lf.type = f.type == FieldType::Text   ? LegacyType::Text
                  : f.type == FieldType::Date ? LegacyType::Date
                                              : LegacyType::Number;
        fields_.push_back(lf);
        columns << db_->quote(f.name);
    }
    // Text columns come back from the engine as Unicode already, so no code-page conversion
    // applies.
    codePage_ = QStringLiteral("UTF-8");
    rowids_.clear();
    const QString table = db_->qualified(QStringLiteral("main"), c.tableName);
    // Every rowid is listed up front so row numbers are dense from 0: rowids 3, 7 and 9 become
    // rows 0, 1 and 2.
    auto ids = db_->prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table), file);
    while (ids->step())
        rowids_.push_back(ids->column(0).toLongLong());
    // With no fields the statement still selects rowid, so each step still finds its row.
    select_ = QStringLiteral("SELECT %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                  .arg(columns.isEmpty() ? QStringLiteral("rowid") : columns.join(QStringLiteral(", ")), table);
}

bool DataDirTable::read(int row, std::vector<LegacyValue>& values) {
    if (row < 0 || row >= rowCount())
        throw LegacyTableError(QStringLiteral("%1: randul %2 nu exista").arg(QFileInfo(path_).fileName()).arg(row + 1));
    try {
        // Rows are read in order by one statement; another row starts it again from that row.
        if (row != next_) {
            rows_ = db_->prepare(select_, QFileInfo(path_).fileName());
            rows_->bind(1, rowids_[size_t(row)]);
            next_ = row;
        }
        if (!rows_->step())
            throw LegacyTableError(
                QStringLiteral("%1: randul %2 nu poate fi citit").arg(QFileInfo(path_).fileName()).arg(row + 1));
        ++next_;
        // Every value starts empty, and a NULL column leaves it so.
        values.assign(engineFields_.size(), LegacyValue());
        for (size_t i = 0; i < engineFields_.size(); ++i) {
            const QVariant v = rows_->column(int(i));
            LegacyValue& out = values[i];
            if (v.isNull())
                continue;
            switch (engineFields_[i].type) {
            case FieldType::Text:
                out.kind = LegacyValue::Kind::Text;
                out.text = rows_->columnText(int(i));
                break;
            case FieldType::Date:
                out.kind = LegacyValue::Kind::Date;
                out.number = v.toDouble();
                break;
            case FieldType::Integer:
            case FieldType::Float: {
                bool ok = false;
                out.number = v.toDouble(&ok);
                out.kind = ok ? LegacyValue::Kind::Number : LegacyValue::Kind::Text;
                if (!ok)
                    out.text = v.toString(); // a text where a number belongs: refused by the type check
                break;
            }
            }
        }
        return true;
    } catch (const DatabaseError& e) {
        // After an engine error the open statement is not reused: -1 makes the next read prepare
        // it again.
        next_ = -1;
        throw LegacyTableError(QStringLiteral("%1: %2").arg(QFileInfo(path_).fileName(), e.message()));
    }
}
