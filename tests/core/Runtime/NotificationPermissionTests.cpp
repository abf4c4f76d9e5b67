// The stored answer about desktop notifications.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuorvelCore/Runtime/NotificationPermission.h"
#include "support/MemoryHealthMarks.h"

namespace quorvel {
namespace {

// The match is exact: another case, a leading space or an empty text reads as no answer, not as
// notAsked. Callers can therefore tell a stored "notAsked" from a mark that is missing or damaged.
TEST(NotificationPermission, TheMarkReadsAsOneOfItsThreeTextsOrNothing) {
    const struct {
        std::optional<std::string> mark;
        std::optional<NotificationPermission> read;
    } cases[] = {
        {"allowed", NotificationPermission::allowed},
        {"denied", NotificationPermission::denied},
        {"notAsked", NotificationPermission::notAsked},
        {std::nullopt, std::nullopt},
        {"Allowed", std::nullopt},
        {"notasked", std::nullopt},
        {" allowed", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        testing::MemoryHealthMarks marks;
        marks.set(c.mark, "health.notifications");
        EXPECT_EQ(readNotificationPermission(marks), c.read) << c.mark.value_or("(absent)");
    }
}

// Writing and parsing must agree for each value. The list is kept by hand, so a value added to the
// enumeration has to be added here as well.
TEST(NotificationPermission, StoredValuesReadBack) {
    for (NotificationPermission permission :
         {NotificationPermission::allowed, NotificationPermission::denied, NotificationPermission::notAsked})
        EXPECT_EQ(parseNotificationPermission(storedValue(permission)), permission);
}

}  // namespace
}  // namespace quorvel
