// Dismissed steps: hidden for two weeks, their stored text read all or nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuorvelCore/ReadModels/NextStepDismissals.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

TEST(NextStepDismissals, UnreadableTextsGiveNoDismissals) {
    // Missing text, a list in place of an object, a number in place of a day and a month without
    // its leading zero are all refused. One bad entry loses the good ones beside it.
    const std::optional<std::string> texts[] = {
        std::nullopt,
        "",
        "[]",
        R"({"a":3})",
        R"({"a":"2025-03-14","b":"2025-02-30"})",  // one day that is no real date spoils all
        R"({"a":"2025-3-14"})",
        "not json",
    };
    // value_or gives the missing text a name in the failure message.
    for (const std::optional<std::string>& text : texts)
        EXPECT_TRUE(NextStepDismissals::decoded(text).dismissedOn.empty()) << text.value_or("(none)");
}

TEST(NextStepDismissals, AStepIsHiddenForFourteenCalendarDays) {
    NextStepDismissals dismissals;
    dismissals.dismiss("a", day("2025-03-14"));
    dismissals.dismiss("year", day("2025-12-25"));
    // The day of dismissal is the first hidden day: 14 March plus 14 is 28 March, the first day
    // the step shows again, so 27 March is the last hidden one.
    EXPECT_TRUE(dismissals.isHidden("a", day("2025-03-14")));
    EXPECT_TRUE(dismissals.isHidden("a", day("2025-03-27")));
    EXPECT_FALSE(dismissals.isHidden("a", day("2025-03-28")));
    EXPECT_EQ(dismissals.back("a"), day("2025-03-28"));
    // The count runs over the end of the year: 25 December plus 14 days is 8 January.
    EXPECT_EQ(dismissals.back("year"), day("2026-01-08"));
    EXPECT_FALSE(dismissals.isHidden("unknown", day("2025-03-14")));
    EXPECT_FALSE(dismissals.back("unknown"));

    dismissals.dismiss("a", day("2025-03-20"));  // again, later: the return day moves
    EXPECT_EQ(dismissals.back("a"), day("2025-04-03"));
}

TEST(NextStepDismissals, PruningDropsTheEntriesWhoseTwoWeeksAreOver) {
    NextStepDismissals dismissals;
    dismissals.dismiss("old", day("2025-03-01"));
    dismissals.dismiss("young", day("2025-03-10"));
    // "old" is due back on 1 March plus 14, exactly the day asked about, and so is dropped;
    // "young" runs until 24 March and stays.
    const NextStepDismissals kept = dismissals.pruned(day("2025-03-15"));
    EXPECT_EQ(kept.dismissedOn.size(), 1u);
    EXPECT_TRUE(kept.dismissedOn.contains("young"));

    const NextStepDismissals before = dismissals;
    // Restoring a step that was never dismissed changes nothing.
    dismissals.restore("unknown");
    EXPECT_EQ(dismissals, before);
    dismissals.restoreAll();
    // No dismissals are stored as an empty object, not as an empty text.
    EXPECT_EQ(dismissals.encoded(), "{}");
}

TEST(NextStepDismissals, TheStoredTextIsSortedAndReadsBackEqual) {
    NextStepDismissals dismissals;
    // Added in reverse order, the entries come out sorted by key, so equal dismissals give equal
    // text. The slash stays as it is and the year keeps four digits.
    dismissals.dismiss("b/step", day("2025-03-14"));
    dismissals.dismiss("a", day("0005-01-02"));
    const std::string text = dismissals.encoded();
    EXPECT_EQ(text, R"({"a":"0005-01-02","b/step":"2025-03-14"})");
    EXPECT_EQ(NextStepDismissals::decoded(text), dismissals);
}

}  // namespace
}  // namespace quorvel
