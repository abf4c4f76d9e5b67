#pragma once
// The outcome of measuring one app on one phrase, for one search or for a whole day: the status of
// every rank observation, of the screens' cells and of the facts handed to the AI service.
//
// A status is one of six cases with their values; equality and hashing take the case and every
// value, so measured(3) differs from measured(3, 2, 5).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"

namespace quorvel {

class ObservationStatus {
  public:
    // Found at `rank` (1 is the first result). One search has no range; a day combined from its
    // samples carries the median as `rank` and the best and worst sample as `min` and `max`.
    struct Measured {
        int64_t rank = 0;
        std::optional<int64_t> min{};
        std::optional<int64_t> max{};
        bool operator==(const Measured&) const = default;
    };
    // Not among the first `cap` results read (the store's result cap).
    struct NotRanked {
        int64_t cap = 0;
        bool operator==(const NotRanked&) const = default;
    };
    // The store searched its own correction `to` of the term; `rank` in that answer, if found.
    struct Corrected {
        std::string to{};
        std::optional<int64_t> rank{};
        bool operator==(const Corrected&) const = default;
    };
    // In doubt because a self-check of the market failed that day ("cross-check", "canary").
    struct Suspect {
        std::string reason{};
        std::optional<int64_t> rank{};
        bool operator==(const Suspect&) const = default;
    };
    struct Failed {
        FailureReason reason = FailureReason::transient;
        bool operator==(const Failed&) const = default;
    };
    struct Skipped {
        SkipReason reason = SkipReason::noRunThatDay;
        bool operator==(const Skipped&) const = default;
    };

    using Case = std::variant<Measured, NotRanked, Corrected, Suspect, Failed, Skipped>;

    // A placeholder for containers and decoding: measured at rank 0. Real statuses come from the
    // named constructors.
    ObservationStatus() : case_(Measured{}) {}

    static ObservationStatus measured(int64_t rank, std::optional<int64_t> min = std::nullopt,
                                      std::optional<int64_t> max = std::nullopt) {
        return ObservationStatus(Measured{rank, min, max});
    }
    static ObservationStatus notRanked(int64_t cap) { return ObservationStatus(NotRanked{cap}); }
    static ObservationStatus corrected(std::string to, std::optional<int64_t> rank = std::nullopt) {
        return ObservationStatus(Corrected{std::move(to), rank});
    }
    static ObservationStatus suspect(std::string reason, std::optional<int64_t> rank = std::nullopt) {
        return ObservationStatus(Suspect{std::move(reason), rank});
    }
    static ObservationStatus failed(FailureReason reason) { return ObservationStatus(Failed{reason}); }
    static ObservationStatus skipped(SkipReason reason) { return ObservationStatus(Skipped{reason}); }

    const Case& value() const { return case_; }
    // The case's values when the status is of case C, else null: `if (auto m = s.get<Measured>())`.
    template <typename C>
    const C* get() const {
        return std::get_if<C>(&case_);
    }

    // "measured", "notRanked", "corrected", "suspect", "failed", "skipped": the key of the JSON form
    // and the status_kind column of stored observations.
    std::string_view caseName() const;

    bool operator==(const ObservationStatus&) const = default;

  private:
    explicit ObservationStatus(Case value) : case_(std::move(value)) {}

    Case case_;
};

// JSON: an object with exactly one member named by the case, holding an object of the case's values:
// {"measured":{"rank":3,"min":2,"max":5}}, {"notRanked":{"cap":250}}, {"corrected":{"to":"x","rank":4}},
// {"suspect":{"reason":"canary"}}, {"failed":{"_0":"offline"}}, {"skipped":{"_0":"noRunThatDay"}}.
// Optional values are left out when absent. Reading ignores members that name no case, needs exactly
// one that does (else DecodingError typeMismatch "Invalid number of keys found, expected one."), needs
// every value that is always written and reads a missing optional one as absent.
void to_json(JSON& json, const ObservationStatus& status);
void from_json(const JSON& json, ObservationStatus& status);

}  // namespace quorvel

template <>
struct std::hash<quorvel::ObservationStatus> {
    size_t operator()(const quorvel::ObservationStatus& status) const noexcept;
};
