#pragma once
// What the change watch reads: the views the page keeps on screen, in a fixed order. Each screen's
// group puts its presenter into its slot; the change watch runs the filled slots in slot order under
// observation tracking and throws the views away, keeping only the record of what was read.
//
// Views the page asks for only on demand (search results, history sheets, counters, icons, the
// hello payload) have no slot: changes that only they would show cause no event.
#include <array>
#include <cstddef>
#include <functional>

namespace quorvel {

class ServerSession;

enum class WatchedRead {
    root,
    onboarding,
    sidebar,
    toolbar,
    overview,
    nameWatch,
    keywords,
    keyword,
    market,
    competitors,
    settings,
    notices,
    nextSteps,
    storeHistory,
    ideas,
    reviews,
    proposer,
    theirKeywords,
    apps,
    localWords,
    niche,
    launchPlan,
    planSheet,
    alerts,
};

inline constexpr size_t watchedReadCount = static_cast<size_t>(WatchedRead::alerts) + 1;

class WatchedReads {
  public:
    using Read = std::function<void(ServerSession&)>;

    // Fills the slot, replacing what it held.
    void set(WatchedRead slot, Read read);
    // Runs every filled slot, in slot order; a slot filled in `instead` runs that read in its place.
    void runAll(ServerSession& session) const;
    void runAll(ServerSession& session, const std::array<Read, watchedReadCount>& instead) const;

  private:
    std::array<Read, watchedReadCount> reads_{};
};

}  // namespace quorvel
