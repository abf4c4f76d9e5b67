#pragma once
// For the tests of the first-run keyword and competitor steps: result pages whose apps carry names
// (namedPage), and a hold that keeps one store answer back until the test lets it go.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QuorvelCore/Search/SearchService.h"
#include "support/FakeSearchService.h"

namespace quorvel::testing {

// Holds the calling (store) thread while `held` is set, for at most five seconds.
inline void holdWhile(const std::atomic<bool>& held) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (held && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace quorvel::testing
