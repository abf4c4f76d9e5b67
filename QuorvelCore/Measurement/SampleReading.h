#pragma once
// One search sample of an app, reduced to what counts when the day's samples are combined into one
// status (SampleAggregator): found at a rank, answered for a corrected term, or not among the results.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

class SampleReading {
  public:
    // Found at `rank` of the results read (1 is the first result).
    struct Ranked {
        int64_t rank = 0;
        bool operator==(const Ranked&) const = default;
    };
    // The store answered for its own correction `to` of the term; `rank` in those results, absent
    // when the app was not found there.
    struct Corrected {
        std::string to{};
        std::optional<int64_t> rank{};
        bool operator==(const Corrected&) const = default;
    };
    // The search answered and the app was not among the results read.
    struct Absent {
        bool operator==(const Absent&) const = default;
    };

    using Case = std::variant<Ranked, Corrected, Absent>;

    // A placeholder for containers and decoding: absent. Real readings come from the named
    // constructors.
    SampleReading() : case_(Absent{}) {}

    static SampleReading ranked(int64_t rank) { return SampleReading(Ranked{rank}); }
    static SampleReading corrected(std::string to, std::optional<int64_t> rank = std::nullopt) {
        return SampleReading(Corrected{std::move(to), rank});
    }
    static SampleReading absent() { return SampleReading(Absent{}); }

    const Case& value() const { return case_; }
    // The case's values when the reading is of case C, else null.
    template <typename C>
    const C* get() const {
        return std::get_if<C>(&case_);
    }

    // Same case and equal values.
    bool operator==(const SampleReading&) const = default;

  private:
    explicit SampleReading(Case value) : case_(std::move(value)) {}

    Case case_;
};

// JSON: an object with exactly one member named by the case, holding an object of its values:
// {"ranked":{"_0":3}}, {"corrected":{"to":"x","rank":4}} ("rank" left out when absent), {"absent":{}}.
// Reading ignores members that name no case and needs exactly one that does (else DecodingError
// typeMismatch "Invalid number of keys found, expected one."); a missing "rank" reads as absent.
void to_json(JSON& json, const SampleReading& reading);
void from_json(const JSON& json, SampleReading& reading);

}  // namespace quorvel
