#include "QuorvelCore/Measurement/HealthError.h"

#include <string>

namespace quorvel {

HealthError::HealthError(int64_t available)
    : Error("disk almost full: " + std::to_string(available) + " bytes free"), available_(available) {}

HealthError HealthError::diskAlmostFull(int64_t available) {
    return HealthError(available);
}

}  // namespace quorvel
