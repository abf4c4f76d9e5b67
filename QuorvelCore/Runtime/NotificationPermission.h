#pragma once
// The stored answer about desktop notifications, kept in the health mark "health.notifications".
// Nothing in the system writes it; the first-run flow reads it.
#include <optional>
#include <string_view>

namespace quorvel {

class HealthMarks;

enum class NotificationPermission { allowed, denied, notAsked };

inline constexpr std::string_view notificationPermissionMark = "health.notifications";

// "allowed", "denied", "notAsked".
std::string_view storedValue(NotificationPermission permission);
// Exactly one of the stored values, case-sensitive; nothing for any other text.
std::optional<NotificationPermission> parseNotificationPermission(std::string_view text);

// The stored answer; nothing when the mark is absent or holds another text.
std::optional<NotificationPermission> readNotificationPermission(const HealthMarks& marks);

}  // namespace quorvel
