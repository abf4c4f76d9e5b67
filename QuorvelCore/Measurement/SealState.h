#pragma once
// The day's measurement verdict for one app, as the overview's seal shows it (Seal::state computes
// it, Seal::text words it; QuorvelCore/Measurement/Seal.h).
//
// A bare case (SealState::complete ...) converts to the state of that case with empty values, and a
// state compared with a bare case compares the case alone: readers that only branch on the case
// (the headline) pass and test cases without values.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"

namespace quorvel {

// The values of each case (SealState::Complete and the others).

// Every tracked phrase has its final value for the day and nothing failed.
struct SealComplete {
    int64_t searches = 0;     // searches of the day's runs
    Instant at{};             // the latest final value of the day
    int64_t canaries = 0;     // passed self-checks in the app's markets
    int64_t missingDays = 0;  // days of the last 7 without a run
    bool operator==(const SealComplete&) const = default;
};
// Phrases still waiting (open) or ended failed (failed).
struct SealPartial {
    int64_t open = 0;
    int64_t failed = 0;
    bool operator==(const SealPartial&) const = default;
};
// A self-check of the day failed in these markets ("ios:us"), ascending.
struct SealSuspect {
    std::vector<std::string> markets{};
    bool operator==(const SealSuspect&) const = default;
};
// Measuring of the store stopped for the day.
struct SealInterrupted {
    Store store = Store::appStore;
    FailureReason reason = FailureReason::transient;
    std::optional<std::string> why{};
    bool operator==(const SealInterrupted&) const = default;
};
// The app is not saved yet, or no run took place on the day.
struct SealNoRunToday {
    bool operator==(const SealNoRunToday&) const = default;
};

class SealState {
  public:
    enum class Kind { complete, partial, suspect, interrupted, noRunToday };
    using enum Kind;

    using Complete = SealComplete;
    using Partial = SealPartial;
    using Suspect = SealSuspect;
    using Interrupted = SealInterrupted;
    using NoRunToday = SealNoRunToday;

    using Case = std::variant<Complete, Partial, Suspect, Interrupted, NoRunToday>;

    SealState() : case_(std::in_place_type<NoRunToday>) {}
    SealState(Complete value) : case_(std::in_place_type<Complete>, value) {}
    SealState(Partial value) : case_(std::in_place_type<Partial>, value) {}
    SealState(Suspect value) : case_(std::in_place_type<Suspect>, std::move(value)) {}
    SealState(Interrupted value) : case_(std::in_place_type<Interrupted>, std::move(value)) {}
    SealState(NoRunToday) : case_(std::in_place_type<NoRunToday>) {}
    SealState(Kind kind);

    Kind kind() const { return static_cast<Kind>(case_.index()); }
    const Case& value() const { return case_; }
    // The case's values when the state is of case C, else null.
    template <typename C>
    const C* get() const {
        return std::get_if<C>(&case_);
    }

    // Same case and equal values.
    bool operator==(const SealState&) const = default;
    // Same case, whatever the values.
    bool operator==(Kind other) const { return kind() == other; }

  private:
    Case case_;
};

inline SealState::SealState(Kind kind) : SealState() {
    switch (kind) {
        case Kind::complete:
            case_.emplace<Complete>();
            break;
        case Kind::partial:
            case_.emplace<Partial>();
            break;
        case Kind::suspect:
            case_.emplace<Suspect>();
            break;
        case Kind::interrupted:
            case_.emplace<Interrupted>();
            break;
        case Kind::noRunToday:
            break;
    }
}

}  // namespace quorvel
