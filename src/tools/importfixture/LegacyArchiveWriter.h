#pragma once

#include "layouts/TableLayout.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// Writes tables in the old formats with the format libraries' own writers (pxlib for Paradox, shapelib for
// dBase), so the import's tests and benchmark read files no program of ours shaped by hand. Not shipped.
class LegacyArchiveWriter {
public:
    enum class Type { Text, Number, Long, Short, Logical, Date, Timestamp, Time };
    struct Field {
        QString name;
        Type type = Type::Text;
        int width = 0; // text width; 0 for the other types
    };
    // A row: one value per field; a null QVariant is an empty field. Texts are QString, numbers double or int,
    // dates QDate, timestamps QDateTime, logicals bool.
    using Row = std::vector<QVariant>;

    // The fields of a layout as the old tables had them: texts of the layout's width (255 where it has none),
    // integers as long (Paradox) or N(10) (dBase), numbers as number or N(19,6), dates as dates.
    static std::vector<Field> fieldsOf(const TableLayout& layout);

    // A Paradox table in `codePage` (its header names it); with a password it is written protected.
    static void writeParadox(const QString& path, const std::vector<Field>& fields, const std::vector<Row>& rows,
                             int codePage = 1250, const QString& password = QString());
    // A dBase table whose language driver byte is `languageDriver` (0x64: DOS 852, 0xC8: Windows-1250).
    static void writeDbase(const QString& path, const std::vector<Field>& fields, const std::vector<Row>& rows,
                           int languageDriver = 0xC8);

    // Streams rows into a Paradox table, for archives too big to hold in memory first.
    class ParadoxStream {
    public:
        ParadoxStream(const QString& path, const std::vector<Field>& fields, int codePage = 1250,
                      const QString& password = QString());
        ~ParadoxStream();
        ParadoxStream(const ParadoxStream&) = delete;
        ParadoxStream& operator=(const ParadoxStream&) = delete;
        void put(const Row& row);

    private:
        struct State;
        std::unique_ptr<State> s_; // closes the file also when the constructor throws
    };
    class DbaseStream {
    public:
        DbaseStream(const QString& path, const std::vector<Field>& fields, int languageDriver = 0xC8);
        ~DbaseStream();
        DbaseStream(const DbaseStream&) = delete;
        DbaseStream& operator=(const DbaseStream&) = delete;
        void put(const Row& row);

    private:
        struct State;
        std::unique_ptr<State> s_; // closes the file also when the constructor throws
    };
};
