#pragma once
// A keyword idea, independent of any market (Concept), and its text in one market (Phrase), the unit
// that is searched and measured.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel {

struct Concept {
    std::optional<int64_t> id{};  // absent until saved
    std::string label{};          // unique among all concepts (exact comparison)

    bool operator==(const Concept&) const = default;
};

struct Phrase {
    std::optional<int64_t> id{};  // absent until saved
    int64_t conceptID = 0;
    Market market{};
    std::string text{};  // the search term as typed into the store; unique within its market

    bool operator==(const Phrase&) const = default;
};

// JSON: {"id", "label"}, "id" only when present. Decoding throws DecodingError.
void to_json(JSON& json, const Concept& idea);
void from_json(const JSON& json, Concept& idea);

// JSON: {"id", "conceptID", "market", "text"}, "id" only when present, "market" the Market object.
void to_json(JSON& json, const Phrase& phrase);
void from_json(const JSON& json, Phrase& phrase);

}  // namespace quorvel

template <>
struct std::hash<quorvel::Concept> {
    size_t operator()(const quorvel::Concept& idea) const noexcept;
};

template <>
struct std::hash<quorvel::Phrase> {
    size_t operator()(const quorvel::Phrase& phrase) const noexcept;
};
