#pragma once

#include <QDate>
#include <QString>

class QTextCursor;
class QTextDocument;
struct ArchiveSelection;

// The personal result card of the manually entered apparatus tests: a heading, then one result block per test.
namespace ResultCard {

// Clears the document and writes the heading of the chosen person and examination.
void writeHeading(QTextDocument& document, const ArchiveSelection& selection);

// Appends the results of the manually entered test at a TestEfSoferi.db position (29 to 43) for the chosen
// examination. A missing row or table is said in a message and adds nothing; returns whether a block was added.
bool appendResults(QTextCursor& cursor, const QString& dir, const ArchiveSelection& selection, int position);

// The file a card is saved to in dir: the person's name and the date in the short date format, path separators
// turned into "-".
QString fileName(const QString& name, const QDate& date);

} // namespace ResultCard
