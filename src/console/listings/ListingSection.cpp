/*
 * Scans every item of every line. Literal items hold -1, so they never raise the result above 0.
 */
#include "ListingSection.h"

#include <algorithm>

int ListingSection::highestPosition() const {
    int highest = 0;
    for (const ListingLine& l : lines)
        for (const ListingItem& i : l.items)
            highest = std::max(highest, i.position);
    return highest;
}
