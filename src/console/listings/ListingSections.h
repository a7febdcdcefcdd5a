#pragma once

#include "ListingSection.h"

#include <vector>

// The sections of the result listings, in listing order.
namespace ListingSections {

// The archive's test results listing: every test of the laboratory, apparatus and paper-pencil.
std::vector<ListingSection> testResults();

// The battery's examination listing: the apparatus sections only (flags 2 to 19), with its own few texts.
std::vector<ListingSection> examination();

// The battery's section of manually entered test k (1 to 15), named by DenumireManual.db.
ListingSection manualTest(int k, const QString& name);

} // namespace ListingSections
