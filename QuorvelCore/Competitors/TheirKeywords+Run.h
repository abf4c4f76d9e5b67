#pragma once
// The competitor keyword search: likely terms gathered from the competitor's words, the store's
// suggestions and the tracked searches it showed in, each searched live with both apps' places and
// the search's competition stored right away, then a popularity estimate for the terms it ranks for.
// One run per own app, competitor, country and day: a stopped run resumes where it stopped.
//
// The run blocks its thread while the store answers; every request goes through the search service,
// so the fetcher paces it and its circuit breakers stop it ("blocked"). It checks for cancellation
// before every autocomplete question, search and estimate.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Competitors/TheirKeywords+Target.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class QuorvelDatabase;
class SearchService;

namespace TheirKeywords {

enum class Phase { reading, searching, estimating };

struct Progress {
    Phase phase = Phase::reading;
    int64_t done = 0;  // the index of the item about to start
    int64_t total = 0;
    bool operator==(const Progress&) const = default;
};

enum class Ending {
    finished,      // every candidate searched, every needed estimate tried
    stopped,       // cancelled
    alreadyToday,  // the day's run had finished; nothing done
    offline,       // a search found the computer offline
    unanswered,    // the store blocked the searches, or three searches in a row failed
};

// "ios:123", "android:com.example.app".
std::string targetID(const Target& target);

struct Listing {
    std::string name;
    std::optional<std::string> subtitle;
    bool operator==(const Listing&) const = default;
};
// The competitor's name and subtitle (short description on Google Play) from its newest listing
// snapshot in the market's country, each falling back to the target's.
Listing listing(const Target& target, const Market& market, const QuorvelDatabase& db, Day today);

using Report = std::function<void(const Progress&)>;

// Throws StorageError::corrupt("app without id") for an own app without id, and the database's
// errors; what was stored before a throw stays.
Ending run(const Target& target, const TrackedApp& yours, const Market& market,
           const std::shared_ptr<const QuorvelDatabase>& db,
           const std::shared_ptr<const SearchService>& search, Day today, const std::function<Instant()>& now,
           const Report& progress);

}  // namespace TheirKeywords

}  // namespace quorvel
