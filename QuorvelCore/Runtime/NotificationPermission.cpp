#include "QuorvelCore/Runtime/NotificationPermission.h"

#include <array>

#include "QuorvelCore/Measurement/HealthMarks.h"

namespace quorvel {

namespace {

constexpr std::array<NotificationPermission, 3> allPermissions = {
    NotificationPermission::allowed, NotificationPermission::denied, NotificationPermission::notAsked};

}  // namespace

std::string_view storedValue(NotificationPermission permission) {
    switch (permission) {
        case NotificationPermission::allowed:
            return "allowed";
        case NotificationPermission::denied:
            return "denied";
        case NotificationPermission::notAsked:
            return "notAsked";
    }
    return "notAsked";
}

std::optional<NotificationPermission> parseNotificationPermission(std::string_view text) {
    for (NotificationPermission permission : allPermissions) {
        if (storedValue(permission) == text)
            return permission;
    }
    return std::nullopt;
}

std::optional<NotificationPermission> readNotificationPermission(const HealthMarks& marks) {
    const std::optional<std::string> text = marks.string(notificationPermissionMark);
    return text ? parseNotificationPermission(*text) : std::nullopt;
}

}  // namespace quorvel
