#pragma once

#include "profile/CoefficientSlot.h"

#include <vector>

// Classes a slot's value: the direction's class against the slot's thresholds, then the slot's override.
namespace Classing {

// Car omissions A and car errors B: both at most 2 give 4; both at most 1 then give 5.
int rne1Override(int ascendingClass, int carOmissions, int carErrors);
// The four counts after the disturbing factor: all at most 1 give 4; all 0 then give 5.
int rmc1Override(int ascendingClass, const std::vector<int>& counts);

// `overrideCounts` are the counts the slot's override reads (two for RNE1, four for RMC1); a slot with an
// override given the wrong number of counts is a programming mistake and throws std::invalid_argument.
int classify(const CoefficientSlot& slot, double value, const std::vector<int>& overrideCounts = {});

} // namespace Classing
