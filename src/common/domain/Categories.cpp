/*
 * Holds the fixed category codes, built once on the first call, and answers membership by an
 * exact, case-sensitive match against them.
 */
#include "Categories.h"

namespace Categories {

const QStringList& codes() {
    static const QStringList list{"A1", "A2", "A3", "A4", "A5", "A6", "B1", "B2", "B4", "B5", "B6",
                                  "B7", "C1", "C2", "C3", "C4", "C5", "C6", "D1", "D2", "D3"};
    return list;
}

bool isCode(const QString& code) { return codes().contains(code); }

} // namespace Categories
