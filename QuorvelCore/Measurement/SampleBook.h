#pragma once
// What the day already knows of its samples: the latest observation of each app, phrase and sample
// number. The sampling asks it which apps a slot still serves and when the slot falls due.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/Slot.h"

namespace quorvel {

struct SampleBook {
    struct Key {
        int64_t app = 0;
        int64_t phrase = 0;
        int64_t sample = 0;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };

    std::unordered_map<Key, RankObservation, KeyHash> rows{};

    SampleBook() = default;
    // Every numbered sample of the list (finals are left out); a later one wins over an earlier one
    // with the same key.
    explicit SampleBook(const std::vector<RankObservation>& observations);

    // Puts one observation in the book, replacing the one of its key; finals are ignored.
    void add(const RankObservation& observation);
    // The observation of the key, or null.
    const RankObservation* find(int64_t app, int64_t phrase, int64_t sample) const;

    // The slot's apps, in order, that have an id and no observation of the slot's sample, or only a
    // failed one. Nothing when the phrase has no id.
    std::vector<TrackedApp> needing(const Slot& slot) const;
    // When the slot is due: the latest of each needing app's failure plus retryDelay and, above
    // sample 0, its previous sample plus spacing. Nothing when no app needs the slot or an earlier
    // sample of a needing app is missing or failed.
    std::optional<Instant> dueDate(const Slot& slot, double spacing, double retryDelay) const;
};

}  // namespace quorvel
