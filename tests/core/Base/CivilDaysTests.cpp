// Days since 1970 of a Gregorian date and back, on both sides of 1970 and of year 0.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/CivilDays.h"

namespace quorvel {
namespace {

TEST(CivilDays, CountsTheDaysOfADateAndGivesTheDateBack) {
    struct Case {
        int64_t year, month, day;
        int64_t days;
        // Sunday is 1 and Saturday 7: day 0, a Thursday, gives 5. Day -4 must give 1, so a
        // remainder left negative before 1970 would show here.
        int64_t weekday;
    } cases[] = {
        {1970, 1, 1, 0, 5},     {1969, 12, 31, -1, 4},    {1969, 12, 28, -4, 1},  {2000, 2, 29, 11016, 3},
        {2000, 3, 1, 11017, 4}, {2001, 1, 1, 11323, 2},   {2025, 3, 9, 20156, 1}, {1900, 3, 1, -25508, 5},
        {0, 3, 1, -719468, 4},  {-1, 12, 31, -719529, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(CivilDays::from(c.year, c.month, c.day), c.days);
        const CivilDays::Date back = CivilDays::date(c.days);
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, c.day);
        EXPECT_EQ(CivilDays::weekday(c.days), c.weekday);
    }
    // A shift made equally in both directions would pass this round trip; the table above pins the
    // absolute numbers. The range reaches below day -719529, so years before 0 are walked too.
    for (int64_t days = -800000; days <= 800000; days += 97) {
        const CivilDays::Date date = CivilDays::date(days);
        ASSERT_EQ(CivilDays::from(date.year, date.month, date.day), days);
    }
}

}  // namespace
}  // namespace quorvel
