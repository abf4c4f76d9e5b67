/*
 * Names the alert topics for storage and sorts alert kinds into them. Parsing compares against
 * storedValue for each listed topic, so the texts stand in one place and a new topic is found only
 * once it is in allAlertTopics.
 */
#include "QuorvelCore/Records/Alerts/AlertTopic.h"

namespace quorvel {

std::string_view storedValue(AlertTopic topic) {
    switch (topic) {
        case AlertTopic::storeProblems:
            return "storeProblems";
        case AlertTopic::dailyMoves:
            return "dailyMoves";
        case AlertTopic::competitorChanges:
            return "competitorChanges";
        case AlertTopic::nameIntruders:
            return "nameIntruders";
        case AlertTopic::betterKeywords:
            return "betterKeywords";
    }
    // Reached only by a value outside the enumerators.
    return "storeProblems";
}

std::optional<AlertTopic> parseAlertTopic(std::string_view text) {
    for (AlertTopic topic : allAlertTopics)
        if (storedValue(topic) == text)
            return topic;
    return std::nullopt;
}

std::optional<AlertTopic> topicOf(AlertKind kind) {
    switch (kind) {
        case AlertKind::formatChanged:
        case AlertKind::hostBlocked:
            return AlertTopic::storeProblems;
        case AlertKind::competitorChanged:
            return AlertTopic::competitorChanges;
        case AlertKind::anotherAppOnName:
            return AlertTopic::nameIntruders;
        // A newly added kind lands here without a compiler warning and so has no topic until it
        // gets a case.
        default:
            return std::nullopt;
    }
}

}  // namespace quorvel
