#pragma once
// Store answers for the tests of the first-run keyword and competitor steps: result pages whose apps
// carry names, and a hold that keeps one store answer back until the test lets it go.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QuorvelCore/Search/SearchService.h"
#include "support/FakeSearchService.h"

namespace quorvel::testing {

// A result page listing the apps in order, each named as given (an empty name stays unnamed).
inline SearchResult namedPage(const std::vector<std::pair<std::string, std::string>>& apps) {
    SearchPage page;
    for (const auto& [id, name] : apps) {
        page.ids.push_back(id);
        page.top.push_back(SearchEntry{id, name, std::nullopt});
    }
    page.totalCount = static_cast<int64_t>(apps.size());
    return SearchResult::page(std::move(page));
}

// Holds the calling (store) thread while `held` is set, for at most five seconds.
inline void holdWhile(const std::atomic<bool>& held) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (held && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace quorvel::testing
