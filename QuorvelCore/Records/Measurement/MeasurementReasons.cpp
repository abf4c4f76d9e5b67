/*
 * Turns failure and skip reasons into their stored texts and back, for the database and for JSON.
 * Both enums share one scheme: a name table indexed by the enum value, a linear search for
 * reading, and JSON functions built on those two. A text outside the table gives nullopt from the
 * parse functions but a DecodingError from the JSON ones.
 */
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// Stored values in declaration order, indexed by the case.
constexpr std::string_view failureNames[] = {"transient",   "blocked", "formatChanged", "invalidResponse",
                                             "appNotFound", "offline", "dayEnded",      "runFailed"};
constexpr std::string_view skipNames[] = {"noRunThatDay", "notTrackedYet", "marketDisabled"};

// Compares lengths only. The order of names, enum cases and case list must be kept in step by
// hand, or a reason is stored under another's text.
static_assert(std::size(failureNames) == allFailureReasons.size());
static_assert(std::size(skipNames) == allSkipReasons.size());

template <typename E, size_t N>
std::optional<E> parseCase(const std::array<E, N>& cases, const std::string_view (&names)[N],
                           std::string_view text) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == text)
            return cases[i];
    }
    return std::nullopt;
}

// The parse argument picks the enum, and typeName only appears in the error text. The callers
// assign the returned value, so a throw leaves their target unchanged.
template <typename E>
E decodeCase(const JSON& json, std::optional<E> (*parse)(std::string_view), const char* typeName) {
    std::string text = decodeString(json);
    auto parsed = parse(text);
    if (!parsed) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, std::string("Cannot initialize ") + typeName +
                                                                    " from invalid String value " + text);
    }
    return *parsed;
}

}  // namespace

std::string_view storedValue(FailureReason reason) {
    return failureNames[static_cast<size_t>(reason)];
}

std::optional<FailureReason> parseFailureReason(std::string_view text) {
    return parseCase(allFailureReasons, failureNames, text);
}

std::string_view storedValue(SkipReason reason) {
    return skipNames[static_cast<size_t>(reason)];
}

std::optional<SkipReason> parseSkipReason(std::string_view text) {
    return parseCase(allSkipReasons, skipNames, text);
}

void to_json(JSON& json, FailureReason reason) {
    json = std::string(storedValue(reason));
}
void from_json(const JSON& json, FailureReason& reason) {
    reason = decodeCase(json, &parseFailureReason, "FailureReason");
}
void to_json(JSON& json, SkipReason reason) {
    json = std::string(storedValue(reason));
}
void from_json(const JSON& json, SkipReason& reason) {
    reason = decodeCase(json, &parseSkipReason, "SkipReason");
}

}  // namespace quorvel
