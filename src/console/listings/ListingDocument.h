#pragma once

#include "domain/ExamKey.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <map>

class QTextCursor;
class QTextDocument;

// What both result listings put in their box: the heading, plain lines, and which tests the examination took.
namespace ListingDocument {

// First-line indent of the lines under the title, in pixels.
constexpr int Indent = 60;

// Clears the document: two empty lines, the centred "FISA PERSONALA" and an empty line, then the name with the
// examination date in the short date format, and `lastLine`.
void writeHeading(QTextDocument& document, const QString& name, const QDate& date, const QString& lastLine);

// Appends one left-aligned line with the listing's indent.
void appendLine(QTextCursor& cursor, const QString& text);

// The TestEfSoferi.db positions from `first` to `last` that hold "D" in the examination's row; none when the row is
// missing. Throws DatabaseError when the table cannot be read.
QSet<int> takenFlags(const QString& dir, const ExamKey& key, int first, int last);

// The same for every examination of a subject at once, by date, read through the code's index. Throws DatabaseError
// when the table cannot be read.
std::map<QDate, QSet<int>> takenFlagsByDate(const QString& dir, const QString& cnp, int first, int last);

} // namespace ListingDocument
