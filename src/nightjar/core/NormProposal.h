#pragma once

#include "domain/ClassScale.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// New thresholds from the values the laboratory has stored, and what they would change.
//
// Quantile of order p of n values sorted ascending x[0] <= ... <= x[n-1]: linear interpolation between order
// statistics, h = (n - 1) p, Q(p) = x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]) (so Q(0) is the
// smallest value and Q(1) the largest).
//
// The proposal is Q(0.2), Q(0.4), Q(0.6), Q(0.8), ascending, so each class holds a fifth of the values. For a
// coefficient where larger is better, class 1 is the lowest fifth (below Q(0.2)) and class 5 the highest (from Q(0.8)
// up). Where smaller is better (times) the same four values are the thresholds and the classes are mirrored: class 5
// is the lowest fifth (below Q(0.2)), class 1 the highest (from Q(0.8) up). A value equal to a threshold falls on the
// side of the larger values, as ClassScale classes it.
namespace NormProposal {

// Fewer values than this give no proposal.
constexpr int MinimumValues = 100;

// Q(p) of values sorted ascending; p in [0, 1]; the values must not be empty.
double quantile(const std::vector<double>& sorted, double p);

// The four thresholds of the fifths; nothing when there are fewer than MinimumValues values. `values` in any order.
std::optional<ClassScale::Thresholds> propose(std::vector<double> values);

// How the values are classed with the current and with the proposed thresholds: moves[a][b] counts the values of
// class a+1 with the current thresholds that get class b+1 with the proposed ones.
struct Reclassing {
    std::array<std::array<int, 5>, 5> moves{};

    int before(int cls) const;  // values in class cls (1 to 5) with the current thresholds
    int after(int cls) const;   // with the proposed ones
    int leaving(int cls) const; // values of class cls that would change class
    int changed() const;        // all values that would change class
};
Reclassing reclass(const std::vector<double>& values, const ClassScale::Thresholds& current,
                   const ClassScale::Thresholds& proposed, ClassScale::Direction direction);

// Whether four thresholds are in ascending order (equal neighbours allowed) and finite.
bool isAscending(const ClassScale::Thresholds& t);

} // namespace NormProposal
