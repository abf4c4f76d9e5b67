/*
 * Builds the error for an almost full disk, keeping the exact byte count and rounding it only for
 * the user's text.
 */
#include "QuorvelCore/Measurement/HealthError.h"

#include <algorithm>
#include <string>

#include "QuorvelCore/Strings/Health.h"

namespace quorvel {

HealthError::HealthError(int64_t available)
    : DescribedError("disk almost full: " + std::to_string(available) + " bytes free"),
      available_(available) {}

HealthError HealthError::diskAlmostFull(int64_t available) {
    return HealthError(available);
}

std::string HealthError::plainText() const {
    // Whole megabytes, rounded down: 1,999,999 bytes give 1, 999,999 give 0, and a negative count
    // is raised to 0 first.
    return Strings::Health::diskAlmostFull(std::max<int64_t>(available_, 0) / 1'000'000);
}

}  // namespace quorvel
