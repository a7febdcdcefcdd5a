#pragma once

#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

// What a field of an old table holds, as far as the import cares.
enum class LegacyType { Text, Number, Logical, Date, Timestamp, Other };

struct LegacyField {
    QString name;
    LegacyType type = LegacyType::Other;
    int width = 0;
    QString typeName; // the format's own name of the type, for messages ("N", "alpha", ...)
};

// One value read from an old table. Dates are already the system's day values (days from 30 December 1899, the
// time of day as the fraction); logicals are 1 or 0.
struct LegacyValue {
    enum class Kind { Null, Text, Number, Date, BadDate };
    Kind kind = Kind::Null;
    QString text; // Text; for BadDate the value as stored
    double number = 0;
};

// A table that cannot be read (missing, damaged, not of its format).
class LegacyTableError : public std::runtime_error {
public:
    explicit LegacyTableError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// An old Paradox (.db) or dBase (.dbf) table, opened read-only, read row by row in its physical order. A table file of
// another data directory of this system is read through the same interface (DataDirTable).
class LegacyTable {
public:
    virtual ~LegacyTable() = default;

    // Opens the file by its suffix; throws LegacyTableError.
    static std::unique_ptr<LegacyTable> open(const QString& path);

    const std::vector<LegacyField>& fields() const { return fields_; }
    // The code page its texts are in, as iconv names it ("CP852").
    const QString& codePage() const { return codePage_; }
    virtual int rowCount() const = 0;
    // Reads row `row` (0-based) into `values`, one per field; false when the row is marked deleted. Throws
    // LegacyTableError when the row cannot be read.
    virtual bool read(int row, std::vector<LegacyValue>& values) = 0;

protected:
    std::vector<LegacyField> fields_;
    QString codePage_;
};
