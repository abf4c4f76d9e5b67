/*
 * Converts the top charts to their stored texts and back, for JSON and for keys. Both directions
 * use one table whose positions match the enum values and allChartKinds, so the three orders have
 * to agree.
 */
#include "QuorvelCore/Records/AppStore/ChartKind.h"

#include <iterator>
#include <string>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// These texts differ from the case names: topGrossing, value 2, is "grossing".
constexpr std::string_view chartKindNames[] = {"free", "paid", "grossing"};
static_assert(std::size(chartKindNames) == allChartKinds.size());

}  // namespace

std::string_view storedValue(ChartKind kind) {
    return chartKindNames[static_cast<size_t>(kind)];
}

std::optional<ChartKind> parseChartKind(std::string_view text) {
    for (size_t i = 0; i < allChartKinds.size(); ++i) {
        if (chartKindNames[i] == text)
            return allChartKinds[i];
    }
    return std::nullopt;
}

void to_json(JSON& json, ChartKind kind) {
    json = std::string(storedValue(kind));
}

void from_json(const JSON& json, ChartKind& kind) {
    std::string text = decodeString(json);
    // Matching is exact, so "Free" throws and kind keeps its value.
    std::optional<ChartKind> parsed = parseChartKind(text);
    if (!parsed) {
        throw DecodingError(DecodingError::Kind::dataCorrupted,
                            "Cannot initialize ChartKind from invalid String value " + text);
    }
    kind = *parsed;
}

}  // namespace quorvel
