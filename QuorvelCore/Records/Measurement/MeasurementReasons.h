#pragma once
// Why a measurement failed (FailureReason) and why none was attempted (SkipReason).
//
// The stored value of each case is its case name; it is part of the database and of stored JSON, so
// parsing accepts exactly these texts (case-sensitive) and nothing else.
#include <array>
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

enum class FailureReason {
    transient,        // the store did not answer
    blocked,          // the store refused the measurements
    formatChanged,    // the store changed its format
    invalidResponse,  // the store gave an invalid answer
    appNotFound,      // the app is not found in that country
    offline,          // the computer is offline
    dayEnded,         // the day ended without a measurement
    runFailed,        // measuring failed on this computer
};

inline constexpr std::array<FailureReason, 8> allFailureReasons = {
    FailureReason::transient,       FailureReason::blocked,     FailureReason::formatChanged,
    FailureReason::invalidResponse, FailureReason::appNotFound, FailureReason::offline,
    FailureReason::dayEnded,        FailureReason::runFailed,
};

enum class SkipReason {
    noRunThatDay,    // the computer did not measure that day
    notTrackedYet,   // the app was not yet tracked on the phrase that day
    marketDisabled,  // the market (country) is turned off
};

inline constexpr std::array<SkipReason, 3> allSkipReasons = {
    SkipReason::noRunThatDay, SkipReason::notTrackedYet, SkipReason::marketDisabled};

std::string_view storedValue(FailureReason reason);
std::optional<FailureReason> parseFailureReason(std::string_view text);
std::string_view storedValue(SkipReason reason);
std::optional<SkipReason> parseSkipReason(std::string_view text);

// JSON: a plain string holding the stored value. Decoding throws DecodingError (DecodingError.h):
// typeMismatch for a non-string, dataCorrupted for a text outside the list.
void to_json(JSON& json, FailureReason reason);
void from_json(const JSON& json, FailureReason& reason);
void to_json(JSON& json, SkipReason reason);
void from_json(const JSON& json, SkipReason& reason);

}  // namespace quorvel
