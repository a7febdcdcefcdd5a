/*
 * Derives fifths thresholds from stored values and counts how switching thresholds would reclass
 * them. propose sorts its own copy and interpolates four quantiles. reclass fills a 5x5 matrix
 * whose row sums are the current class counts and whose column sums are the proposed ones.
 */
#include "core/NormProposal.h"

#include <algorithm>
#include <cmath>

namespace NormProposal {

double quantile(const std::vector<double>& sorted, double p) {
    // With 101 values and p = 0.2, h = 20 and the result is exactly sorted[20]. With 4 values and
    // p = 0.5, h = 1.5 and the result is halfway between sorted[1] and sorted[2].
    const double h = double(sorted.size() - 1) * std::clamp(p, 0.0, 1.0);
    const size_t low = size_t(std::floor(h));
    // Only p = 1 reaches the last index; it has no next value to interpolate toward, so the
    // largest value is returned.
    if (low + 1 >= sorted.size())
        return sorted.back();
    return sorted[low] + (h - double(low)) * (sorted[low + 1] - sorted[low]);
}

std::optional<ClassScale::Thresholds> propose(std::vector<double> values) {
    if (int(values.size()) < MinimumValues)
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // The same four values serve both directions: ClassScale counts the classes from the other end for times.
    return ClassScale::Thresholds{quantile(values, 0.2), quantile(values, 0.4), quantile(values, 0.6),
                                  quantile(values, 0.8)};
}

int Reclassing::before(int cls) const {
    int n = 0;
    for (int b = 0; b < 5; ++b)
        n += moves[size_t(cls - 1)][size_t(b)];
    return n;
}

int Reclassing::after(int cls) const {
    int n = 0;
    for (int a = 0; a < 5; ++a)
        n += moves[size_t(a)][size_t(cls - 1)];
    return n;
}

int Reclassing::leaving(int cls) const {
    // The diagonal entry holds the values that keep their class.
    return before(cls) - moves[size_t(cls - 1)][size_t(cls - 1)];
}

int Reclassing::changed() const {
    int n = 0;
    for (int c = 1; c <= 5; ++c)
        n += leaving(c);
    return n;
}

Reclassing reclass(const std::vector<double>& values, const ClassScale::Thresholds& current,
                   const ClassScale::Thresholds& proposed, ClassScale::Direction direction) {
    Reclassing r;
    for (double v : values) {
        const int a = ClassScale::classify(v, current, direction);
        const int b = ClassScale::classify(v, proposed, direction);
        // The indexing requires classify to return 1 to 5.
        ++r.moves[size_t(a - 1)][size_t(b - 1)];
    }
    return r;
}

bool isAscending(const ClassScale::Thresholds& t) {
    for (size_t k = 0; k < t.size(); ++k)
        if (!std::isfinite(t[k]) || (k > 0 && t[k] < t[k - 1]))
            return false;
    return true;
}

} // namespace NormProposal
