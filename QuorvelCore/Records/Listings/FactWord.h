#pragma once
// One measured keyword of a facts pack, with the apps of its search, the demand estimate and the raw
// measures behind its French texts. The texts (status, place, competition, basis) are French, the
// language of the AI prompt, whatever the interface language.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"

namespace quorvel {

// One app of a keyword's search.
struct FactRival {
    int64_t rank = 0;  // from 1
    std::string name{};
    std::optional<std::string> subtitle{};
    bool isYou = false;

    bool operator==(const FactRival&) const = default;
};

// The system's own demand estimate: 5 to 95, 5 meaning never suggested, and how it was obtained.
struct FactEstimate {
    int64_t value = 0;
    std::string basis{};

    bool operator==(const FactEstimate&) const = default;
};

// The measures behind the texts, for the system's own screens; never sent to the AI.
struct FactReading {
    std::optional<ObservationStatus> status{};
    std::optional<int64_t> medianReviews{};
    std::optional<PopularityEstimate> estimate{};

    bool operator==(const FactReading&) const = default;
};

struct FactWord {
    int64_t id = 0;  // the tracked phrase's id: the AI cites it as the measure it relies on
    std::string text{};
    std::string concept_{};  // "concept" is a C++ keyword
    std::string status{};
    std::optional<int64_t> rank{};
    int64_t cap = 0;
    std::optional<std::string> day{};
    std::optional<int64_t> move7{};
    std::optional<int64_t> best{};
    std::optional<std::string> bestDay{};
    std::string place{};  // "inconnu" when the country has no listing read
    std::optional<int64_t> popularity{};
    std::optional<std::string> competition{};
    std::vector<FactRival> top{};
    std::optional<std::string> country{};
    std::optional<bool> suggested{};
    std::optional<FactEstimate> estimate{};
    std::optional<int64_t> inDescription{};
    std::optional<FactReading> reading{};

    // The status chip in the interface language: from the reading when there is one, else the stored
    // French text on a French interface, else the rank with its ordinal suffix, or "–".
    std::string statusText() const;
    // The competition level with the median review count, from the reading; without a reading the
    // stored French text on a French interface only.
    std::optional<std::string> competitionText() const;

    bool operator==(const FactWord&) const = default;
};

// Objects keyed by the field names; absent optional fields left out, and read as missing or null.
void to_json(JSON& json, const FactRival& rival);
void from_json(const JSON& json, FactRival& rival);
void to_json(JSON& json, const FactEstimate& estimate);
void from_json(const JSON& json, FactEstimate& estimate);
void to_json(JSON& json, const FactReading& reading);
void from_json(const JSON& json, FactReading& reading);
void to_json(JSON& json, const FactWord& word);
void from_json(const JSON& json, FactWord& word);

}  // namespace quorvel
