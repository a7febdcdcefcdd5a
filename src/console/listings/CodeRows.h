#pragma once

#include <QDate>
#include <QString>

#include <functional>

class DataSet;

// Every examination of a code in one table keyed by CNP and examination date (the date at position 1), read at once
// through the code's index, in physical order: of two rows of one date only the first, the one a locate by the
// examination's key finds. Throws DatabaseError when the table cannot be read.
void eachExaminationRow(const QString& dir, const QString& file, const QString& cnp,
                        const std::function<void(const QDate&, const DataSet&)>& row);
