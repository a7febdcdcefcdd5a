#pragma once

#include "tables/FieldDef.h"

#include <QString>
#include <QStringList>

// What a manually entered test may be called and what its value columns may be, told in the words the
// psychologist reads. Each check answers the first thing wrong, or an empty text when all is in order.
namespace ManualTestRules {

constexpr int MaxNameLength = 25;
constexpr int MaxColumnNameLength = 25;
constexpr int MaxTextWidth = 255;

// The test's name becomes the file name "<name>.dbf" on every station: no separators, no "..", no control
// characters, none of the characters or device names another system refuses, no blank or dot at either end.
QString nameProblem(const QString& name);

// A value column: a plain identifier (a letter, then letters, digits or "_"), not one of the five columns that
// identify the subject, not a second column of the same name (ignoring letter case), a text width in range.
QString columnProblem(const FieldDef& column, const FieldList& otherColumns);

// A whole set of value columns for a new test: at least one, each as columnProblem wants.
QString columnsProblem(const FieldList& columns);

// The five columns every results table starts with.
QStringList subjectColumns();

// How the window names a column's type ("numar", "numar intreg", "text", "data").
QString typeName(FieldType type);

} // namespace ManualTestRules
