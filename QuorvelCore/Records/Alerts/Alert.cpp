/*
 * Translates alert kinds to their stored texts and back, for JSON and other callers. One name
 * table serves both directions: writing indexes it by the enum value, reading searches it and
 * takes the kind at the same position of allAlertKinds. The enum, that array and the table
 * therefore have to keep one order.
 */
#include "QuorvelCore/Records/Alerts/Alert.h"

#include <iterator>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// Stored values in declaration order, indexed by the kind.
constexpr std::string_view kindNames[] = {
    "measureFailed", "formatChanged",  "hostBlocked", "canaryFailed",      "bigMove",
    "overtaken",     "brandCorrected", "appNotFound", "daysMissing",       "measuringFailed",
    "sourceFailing", "sourceStopped",  "dataNotKept", "competitorChanged", "anotherAppOnName",
};
// Compares the counts only; two swapped names would still compile.
static_assert(std::size(kindNames) == allAlertKinds.size());

}  // namespace

std::string_view storedValue(AlertKind kind) {
    // hostBlocked has the value 2 and so gives the third name.
    return kindNames[static_cast<size_t>(kind)];
}

std::optional<AlertKind> parseAlertKind(std::string_view text) {
    for (size_t i = 0; i < allAlertKinds.size(); ++i) {
        if (kindNames[i] == text)
            return allAlertKinds[i];
    }
    return std::nullopt;
}

void to_json(JSON& json, AlertKind kind) {
    json = std::string(storedValue(kind));
}

void from_json(const JSON& json, AlertKind& kind) {
    std::string text = decodeString(json);
    auto parsed = parseAlertKind(text);
    if (!parsed) {
        throw DecodingError(DecodingError::Kind::dataCorrupted,
                            "Cannot initialize AlertKind from invalid String value " + text);
    }
    kind = *parsed;
}

}  // namespace quorvel
