/*
 * Wraps one SQLite prepared statement: the constructor prepares the UTF-8 text or throws, the
 * destructor finalizes it, and every failing SQLite call becomes a DatabaseError carrying the
 * file, SQLite's message and its code. bind maps a QVariant's type onto SQLite's integer, real,
 * blob or text storage, turning dates into doubles through DateValue, and column maps each stored
 * value back by its own storage type.
 */
#include "Statement.h"

#include "DatabaseError.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

#include "domain/DateValue.h"

Statement::Statement(sqlite3* db, const QString& sql, const QString& file) : db_(db), file_(file) {
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before finalizing; stmt_ may be null here, which sqlite3_finalize
        // accepts.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DatabaseError(file_, msg, rc);
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(stmt_);
}

void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // An invalid or null QVariant binds as NULL whatever its type.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        // A bool binds as the integer 0 or 1.
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QDate:
            rc = sqlite3_bind_double(stmt_, index, DateValue::fromDate(value.toDate()));
            break;
        case QMetaType::QDateTime:
            rc = sqlite3_bind_double(stmt_, index, DateValue::fromDateTime(value.toDateTime()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is destroyed when the case
            // ends.
            rc = sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        // Every other type, QString among them, binds as the UTF-8 text of its toString().
        default: {
            const QByteArray s = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DatabaseError(file_, QString::fromUtf8(sqlite3_errmsg(db_)), rc);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message is taken before the reset, which leaves the statement ready to run again and
    // holding nothing.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_reset(stmt_);
    throw DatabaseError(file_, msg, rc);
}

// Clearing the bindings makes any parameter not bound on the next run NULL instead of its previous
// value.
void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString Statement::columnDeclaredType(int column) const {
    const char* t = sqlite3_column_decltype(stmt_, column);
    return t ? QString::fromUtf8(t) : QString();
}

// sqlite3_column_bytes is called after sqlite3_column_text so the length counts the UTF-8 bytes
// just produced; a NULL column gives a null pointer and thus an empty string.
QString Statement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

// NULL yields an invalid QVariant; integers come back as qint64 even when small, e.g. 5 as
// qint64(5).
QVariant Statement::column(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                          sqlite3_column_bytes(stmt_, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column)));
    default:
        return QVariant();
    }
}
