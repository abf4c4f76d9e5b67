/*
 * Holds one observation per app, phrase and sample number and answers from that map alone. needing
 * looks up each app of a slot with find, and dueDate takes the apps needing returns and works out
 * the earliest instant that suits them all. A failed observation is treated as work still to do,
 * both for its own sample and for the one after it.
 */
#include "QuorvelCore/Measurement/SampleBook.h"

#include <algorithm>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

bool isFailed(const RankObservation& observation) {
    return observation.status.get<ObservationStatus::Failed>() != nullptr;
}

}  // namespace

size_t SampleBook::KeyHash::operator()(const Key& key) const noexcept {
    return hashFields(key.app, key.phrase, key.sample);
}

SampleBook::SampleBook(const std::vector<RankObservation>& observations) {
    for (const RankObservation& observation : observations)
        add(observation);
}

void SampleBook::add(const RankObservation& observation) {
    if (observation.sample < 0)
        return;
    // Overwriting lets a retry take the place of the failure it repeats, so the order of adding
    // decides which one counts.
    rows.insert_or_assign(Key{observation.appID, observation.phraseID, observation.sample}, observation);
}

// The pointer leads into the map: adding the same key again changes the observation behind it.
const RankObservation* SampleBook::find(int64_t app, int64_t phrase, int64_t sample) const {
    auto found = rows.find(Key{app, phrase, sample});
    return found == rows.end() ? nullptr : &found->second;
}

std::vector<TrackedApp> SampleBook::needing(const Slot& slot) const {
    std::vector<TrackedApp> apps;
    if (!slot.phrase.id)
        return apps;
    for (const TrackedApp& app : slot.apps) {
        if (!app.id)
            continue;
        const RankObservation* held = find(*app.id, *slot.phrase.id, slot.sample);
        if (!held || isFailed(*held))
            apps.push_back(app);
    }
    return apps;
}

std::optional<Instant> SampleBook::dueDate(const Slot& slot, double spacing, double retryDelay) const {
    const std::vector<TrackedApp> apps = needing(slot);
    if (!slot.phrase.id || apps.empty())
        return std::nullopt;
    // Stays at the minimum for sample 0 without a failure, which makes the slot due at once.
    Instant due = Instant::min();
    for (const TrackedApp& app : apps) {
        // needing has dropped the apps with a good observation, so one found here is a failure.
        if (const RankObservation* failed = find(*app.id, *slot.phrase.id, slot.sample))
            due = std::max(due, failed->measuredAt + secondsToDuration(retryDelay));
        if (slot.sample > 0) {
            // A later sample waits until the earlier one succeeded.
            const RankObservation* previous = find(*app.id, *slot.phrase.id, slot.sample - 1);
            // One app without a good earlier sample holds back the whole slot, not just itself.
            if (!previous || isFailed(*previous))
                return std::nullopt;
            // With the previous sample at 10:00, a spacing of 3600, a failure at 10:50 and a
            // retryDelay of 900, the slot is due at 11:05, the later of 11:00 and 11:05.
            due = std::max(due, previous->measuredAt + secondsToDuration(spacing));
        }
    }
    return due;
}

}  // namespace quorvel
