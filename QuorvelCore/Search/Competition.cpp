#include "QuorvelCore/Search/Competition.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

int64_t Competition::difficulty(int64_t medianReviews) {
    if (medianReviews < 2)
        return 0;
    // The epsilon keeps exact powers of ten (log10(1000) = 2.9999…) on their whole step.
    const double scaled = 20.0 * std::log10(static_cast<double>(medianReviews)) + 1e-9;
    return std::min<int64_t>(100, static_cast<int64_t>(std::floor(scaled)));
}

}  // namespace quorvel
