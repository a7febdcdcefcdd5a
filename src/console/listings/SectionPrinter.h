#pragma once

#include "ListingSection.h"
#include "domain/ExamKey.h"

#include <QDate>
#include <QString>
#include <QStringList>

class DataSet;
class ListingMatrices;
class QTextCursor;

// The person whose sections are printed: the examination key, and the name and birth date the personality tables
// are keyed by.
struct ListingSubject {
    ExamKey exam;
    QString name;
    QDate birthDate;
};

// Prints sections into a listing: finds each section's detail row, writes its title and lines, or says in a
// warning why it cannot.
class SectionPrinter {
public:
    SectionPrinter(QTextCursor& cursor, const QString& dir, const ListingMatrices& matrices, ListingSubject subject);

    // A section whose row is missing or whose table cannot be read prints nothing. Each table is closed before
    // the next section.
    void print(const ListingSection& section);

    // The text of a section's lines for a detail row (none for a section without a table).
    QStringList lines(const ListingSection& section, const DataSet* row) const;

private:
    QTextCursor& cursor_;
    QString dir_;
    const ListingMatrices& matrices_;
    ListingSubject subject_;
};
