#pragma once
// The five topics the user can switch off, each grouping some alert kinds. Kinds without a topic can
// never be switched off.
#include <array>
#include <optional>
#include <string_view>

#include "QuorvelCore/Records/Alerts/Alert.h"

namespace quorvel {

// Declaration order is the order of allAlertTopics and of the alert settings screen. The stored value
// of each topic is its case name.
enum class AlertTopic { storeProblems, dailyMoves, competitorChanges, nameIntruders, betterKeywords };

inline constexpr std::array<AlertTopic, 5> allAlertTopics = {
    AlertTopic::storeProblems, AlertTopic::dailyMoves,     AlertTopic::competitorChanges,
    AlertTopic::nameIntruders, AlertTopic::betterKeywords,
};

std::string_view storedValue(AlertTopic topic);
// Exactly one of the stored values (case-sensitive); nothing for any other text.
std::optional<AlertTopic> parseAlertTopic(std::string_view text);

// formatChanged and hostBlocked are store problems, competitorChanged a competitor change,
// anotherAppOnName a name intruder; every other kind has no topic. dailyMoves and betterKeywords
// hold no alert kind: they steer the summary and the e-mails.
std::optional<AlertTopic> topicOf(AlertKind kind);

}  // namespace quorvel
