#pragma once

// Means and limits of the test programs are rounded to the nearest integer with halves to the even neighbour,
// whatever rounding mode the process happens to be in.
long long roundHalfEven(double value);
