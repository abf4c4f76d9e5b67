#pragma once
// How long a test waits for the work or event it is about before it gives up. The limit only ends a
// wait that would never end: it is no measure of speed, and a loaded machine running the sanitizer
// build takes many seconds over what a quiet one does in a fraction of one.
#include <chrono>

namespace quorvel::testing {

inline constexpr std::chrono::seconds waitLimit{60};

}  // namespace quorvel::testing
