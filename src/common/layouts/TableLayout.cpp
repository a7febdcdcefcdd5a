/*
 * Returns a field's position, matching the name without regard to case; -1 when absent.
 */
#include "TableLayout.h"

int TableLayout::indexOf(const QString& fieldName) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
