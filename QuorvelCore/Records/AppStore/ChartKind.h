#pragma once
// The App Store's three top charts.
#include <array>
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

// Declaration order is the order of allChartKinds.
enum class ChartKind { topFree, topPaid, topGrossing };

inline constexpr std::array<ChartKind, 3> allChartKinds = {ChartKind::topFree, ChartKind::topPaid,
                                                           ChartKind::topGrossing};

// The stored and keyed text: "free", "paid", "grossing".
std::string_view storedValue(ChartKind kind);
// Exactly one of the three stored texts; nothing for any other text.
std::optional<ChartKind> parseChartKind(std::string_view text);

// JSON: the stored text. Decoding throws DecodingError: typeMismatch for a value that is not a string,
// dataCorrupted for a text outside the three.
void to_json(JSON& json, ChartKind kind);
void from_json(const JSON& json, ChartKind& kind);

}  // namespace quorvel
