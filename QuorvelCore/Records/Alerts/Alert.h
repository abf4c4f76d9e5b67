#pragma once
// A stored alert (at most one per day, kind and subject) and the kinds of alert. What raises each
// kind, and its message, belongs to the feature that raises it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

// Declaration order is the order of allAlertKinds. The stored value of each kind is its case name.
enum class AlertKind {
    measureFailed,
    formatChanged,
    hostBlocked,
    canaryFailed,
    bigMove,
    overtaken,
    brandCorrected,
    appNotFound,
    daysMissing,
    measuringFailed,
    sourceFailing,
    sourceStopped,
    dataNotKept,
    competitorChanged,
    anotherAppOnName,
};

inline constexpr std::array<AlertKind, 15> allAlertKinds = {
    AlertKind::measureFailed,   AlertKind::formatChanged,     AlertKind::hostBlocked,
    AlertKind::canaryFailed,    AlertKind::bigMove,           AlertKind::overtaken,
    AlertKind::brandCorrected,  AlertKind::appNotFound,       AlertKind::daysMissing,
    AlertKind::measuringFailed, AlertKind::sourceFailing,     AlertKind::sourceStopped,
    AlertKind::dataNotKept,     AlertKind::competitorChanged, AlertKind::anotherAppOnName,
};

std::string_view storedValue(AlertKind kind);
// Exactly one of the stored values (case-sensitive); nothing for any other text.
std::optional<AlertKind> parseAlertKind(std::string_view text);

// JSON: a string holding the stored value. Decoding throws DecodingError: typeMismatch for a
// non-string, dataCorrupted for a text that is no stored value.
void to_json(JSON& json, AlertKind kind);
void from_json(const JSON& json, AlertKind& kind);

struct Alert {
    std::optional<int64_t> id{};  // absent until saved
    Day day{};                    // the day the alert belongs to
    AlertKind kind = AlertKind::measureFailed;
    std::string subject{};  // what it is about; empty when the kind has no subject
    std::string message{};  // the text shown and sent
    Instant createdAt{};
    bool notified = false;  // delivered

    bool operator==(const Alert&) const = default;
};

}  // namespace quorvel
