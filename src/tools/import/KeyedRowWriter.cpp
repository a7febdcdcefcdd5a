/*
 * Adds old-table rows to one engine table only when their key is absent. The constructor builds an
 * existence query over the key fields, where text columns are compared as text. On SQLite it also
 * builds an insert of every field. addIfAbsent converts the key values to their stored form and
 * runs the query; when any key part is empty it uses Table::locate instead. It inserts the row
 * only if nothing matched. Positions come from the layout and field definitions from the table at
 * the same index, so the layout's field order must match the table's.
 */
#include "KeyedRowWriter.h"

#include "layouts/TableLayout.h"
#include "tables/FieldValue.h"
#include "tables/SqlConnection.h"
#include "tables/Table.h"

KeyedRowWriter::KeyedRowWriter(Table& table, const TableLayout& layout, const QString& keyFields)
    : table_(table), keyFields_(keyFields), fieldCount_(layout.fields.size()) {
    SqlConnection& db = table.connection();
    name_ = db.qualified(QStringLiteral("main"), table.tableName());
    // The key compared as Table::locate compares it: text byte for byte, as text whatever the column holds.
    QString where;
    // Key names split on ";" with empty parts skipped: "NrCrt;Cod_Psiholog" gives two positions
    // and "NrCrt = ? AND Cod_Psiholog = ?". Text columns without text affinity are cast to TEXT,
    // so a value stored there as a number still compares as text.
    for (const QString& k : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int p = layout.indexOf(k);
        keyPos_.push_back(p);
        const FieldDef& f = table.field(p);
        const QString col = db.quote(f.name);
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += (f.type == FieldType::Text && !f.textAffinity ? QStringLiteral("CAST(%1 AS TEXT) = ?")
                                                               : QStringLiteral("%1 = ?"))
                     .arg(col);
    }
    // Only whether a row exists matters, so the query stops at the first match.
    find_ = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(name_, where), table.fileName());
    QString marks;
    // Columns and placeholders follow layout order: three fields give "?, ?, ?".
    for (size_t p = 0; p < fieldCount_; ++p) {
        columns_ << db.quote(table.field(int(p)).name);
        marks += p ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    // On any other backend insert_ stays empty, and addIfAbsent hands each row to the connection
    // instead.
    if (db.backend() == SqlConnection::Backend::Sqlite)
        insert_ = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(name_, columns_.join(QStringLiteral(", ")), marks),
                             table.fileName());
}

KeyedRowWriter::~KeyedRowWriter() = default;

bool KeyedRowWriter::addIfAbsent(const std::vector<QVariant>& row) {
    // The key counts as empty when any of its parts stores as null or as empty text.
    bool emptyKey = false;
    for (int p : keyPos_) {
        const QVariant v = FieldValue::toStored(row[size_t(p)], table_.field(p), table_.fileName());
        emptyKey = emptyKey || v.isNull() || v.toString().isEmpty();
    }
    bool found = false;
    if (emptyKey) {
        // An empty key value matches an empty or missing one: the engine's own locate knows how.
        QVariantList key;
        for (int p : keyPos_)
            key << row[size_t(p)];
        // Table::locate gets the raw row values, not the stored forms.
        found = table_.locate(keyFields_, key);
    } else {
        for (size_t k = 0; k < keyPos_.size(); ++k) {
            const FieldDef& f = table_.field(keyPos_[k]);
            const QVariant v = FieldValue::toStored(row[size_t(keyPos_[k])], f, table_.fileName());
            // Parameter k+1 is the k-th "?" of the WHERE clause, which was built in the same key
            // order. Text fields are bound as strings to match the TEXT comparison.
            find_->bind(int(k) + 1, f.type == FieldType::Text ? QVariant(v.toString()) : v);
        }
        found = find_->step();
        // Reset after each step so the next call can bind and run the same statement again.
        find_->reset();
    }
    // A row already there is left untouched; false tells the caller it was present.
    if (found)
        return false;
    std::vector<QVariant> values;
    values.reserve(fieldCount_);
    // An empty source value stays null rather than going through the stored-form conversion.
    for (size_t p = 0; p < fieldCount_; ++p)
        values.push_back(row[p].isNull() ? QVariant()
                                         : FieldValue::toStored(row[p], table_.field(int(p)), table_.fileName()));
    if (!insert_) {
        // Without a prepared insert, the connection inserts the row by table name and column list.
        table_.connection().insertRow(name_, columns_, values, -1, table_.fileName());
        return true;
    }
    // Values are bound in column order, parameter p+1 for field p.
    for (size_t p = 0; p < fieldCount_; ++p)
        insert_->bind(int(p) + 1, values[p]);
    insert_->step();
    insert_->reset();
    return true;
}
