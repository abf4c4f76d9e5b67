#pragma once
// The measuring run's own health texts: the disk that stops it, and a side source failing for days.
#include <cstdint>
#include <string>

#include "QuorvelCore/Web/SideSources.h"

namespace quorvel::Strings::Health {

// "only 199 MB left on the disk".
std::string diskAlmostFull(int64_t megabytes);
// The alert that a side source has failed for `days` days ("days" whatever the number).
std::string sourceFailing(SideSource source, int64_t days);

}  // namespace quorvel::Strings::Health
