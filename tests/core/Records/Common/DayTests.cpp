#include "QuorvelCore/Records/Common/Day.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

using namespace quorvel;
using namespace std::chrono;

namespace {

Instant at(int y, unsigned m, unsigned d, int hour, int minute = 0) {
    return Instant(sys_days(year(y) / month(m) / day(d)) + hours(hour) + minutes(minute));
}

}  // namespace

TEST(Day, Parse) {
    struct Case {
        const char* text;
        std::optional<Day> expected;
    };
    const Case cases[] = {
        {"2024-02-29", Day{2024, 2, 29}},  // leap day
        {"2023-02-29", std::nullopt},      // not a leap year: rolls into March
        {"1900-02-29", std::nullopt},
        {"2000-02-29", Day{2000, 2, 29}},
        {"2024-04-31", std::nullopt},
        {"2024-12-31", Day{2024, 12, 31}},
        {"2024-13-01", std::nullopt},  // month 13 rolls into the next year
        {"2024-00-10", std::nullopt},
        {"2024-01-00", std::nullopt},  // day 00 rolls into the previous month
        {"2024-01-32", std::nullopt},
        {"0005-01-02", Day{5, 1, 2}},  // year padded to four digits
        {"0001-01-01", Day{1, 1, 1}},
        {"0000-01-01", std::nullopt},  // there is no year 0
        {"9999-12-31", Day{9999, 12, 31}},
        // Piece lengths.
        {"2024-2-9", std::nullopt},
        {"2024-02-9", std::nullopt},
        {"2024-2-09", std::nullopt},
        {"24-02-09", std::nullopt},
        {"02024-02-09", std::nullopt},
        {"10000-01-01", std::nullopt},
        {"2024-002-09", std::nullopt},
        // Malformed forms.
        {"", std::nullopt},
        {"-", std::nullopt},
        {"--", std::nullopt},
        {"2024-02", std::nullopt},
        {"20240229", std::nullopt},
        {"2024-02-29T10:00", std::nullopt},  // a time after the day
        {"2024-02-29T10:00:00Z", std::nullopt},
        {"2024-02-29-01", std::nullopt},  // a fourth piece
        {"2024-02-29-", std::nullopt},    // an empty fourth piece
        {"2024--2-29", std::nullopt},     // two dashes in a row: an empty piece
        {"2024-02-29 ", std::nullopt},
        {" 2024-02-29", std::nullopt},
        {"2024- 2-29", std::nullopt},
        {"2024-0x-29", std::nullopt},
        {"2024/02/29", std::nullopt},
        {"2024-02-29\n", std::nullopt},
        // Signs: an optional sign before the digits of each piece.
        {"2024-+2-05", Day{2024, 2, 5}},  // a plus sign and one digit read as that month
        {"2024-02-+9", Day{2024, 2, 9}},
        {"+024-01-05", Day{24, 1, 5}},
        {"-024-01-05", std::nullopt},  // a year before year 1 never reads back
        {"2024-+-05", std::nullopt},   // a sign alone is no number
        {"2024-++-05", std::nullopt},
        {"2024-+0-05", std::nullopt},  // month 0
        {"2024-0+-05", std::nullopt},
        // Characters as the user sees them. Each of these has pieces of the right length in bytes or
        // in characters, but not both, and none holds only ASCII digits.
        {"2024-\xC3\xA9-05", std::nullopt},      // "é": one character, two bytes
        {"2024-\xC3\xA9\x31-05", std::nullopt},  // "é1": two characters, three bytes
        {"\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x94-02-05", std::nullopt},  // full-width 2024
        {"2024-0\xD9\xA1-05", std::nullopt},                                       // Arabic-Indic digit one
        {"2024-\xCC\x81\x30\x32-05", std::nullopt},  // a combining accent glued to the dash
        {"2024-02-0\xCC\x81\x35", std::nullopt},     // "0́5": two characters, four bytes
        {"\xF0\x9F\x98\x80-02-05", std::nullopt},    // an emoji: one character, four bytes
        // Bytes that are not UTF-8.
        {"2024-02-\xFF"
         "5",
         std::nullopt},
        {"\xFF\xFF\xFF\xFF-02-05", std::nullopt},
        {"2024-\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF-05", std::nullopt},
        {"2024-02-\xC3", std::nullopt},
        // Dates ICU's Gregorian calendar does not have (the switch from the Julian calendar).
        {"1582-10-10", std::nullopt},
        {"1582-10-15", Day{1582, 10, 15}},
        {"1582-10-04", Day{1582, 10, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Day::parse(c.text), c.expected) << "text: \"" << c.text << "\"";
    }
}

TEST(Day, TextForm) {
    struct Case {
        Day day;
        const char* text;
    };
    const Case cases[] = {
        {Day{2024, 3, 5}, "2024-03-05"},
        {Day{5, 1, 2}, "0005-01-02"},
        {Day{1999, 12, 31}, "1999-12-31"},
        {Day{12345, 6, 7}, "12345-06-07"},  // all digits of a year above 9999
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.day.string(), c.text);
        EXPECT_EQ(c.day.description(), c.text);
    }
    // A year above 9999 prints with five digits and therefore does not parse back.
    EXPECT_EQ(Day::parse(Day{12345, 6, 7}.string()), std::nullopt);
    EXPECT_EQ(Day::parse(Day{5, 1, 2}.string()), (Day{5, 1, 2}));
}

TEST(Day, TextFormSortsLikeDays) {
    std::vector<Day> days = {Day{2024, 10, 1}, Day{999, 1, 1}, Day{2024, 2, 1}, Day{2023, 12, 31},
                             Day{2024, 2, 10}};
    std::vector<std::string> texts;
    for (const Day& d : days)
        texts.push_back(d.string());
    std::sort(days.begin(), days.end());
    std::sort(texts.begin(), texts.end());
    for (size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(days[i].string(), texts[i]);
}

TEST(Day, OrderingAndEquality) {
    const Day a{2024, 2, 29}, b{2024, 3, 1}, c{2025, 1, 1};
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LE(a, a);
    EXPECT_GT(c, a);
    EXPECT_GE(b, b);
    EXPECT_EQ(a, (Day{2024, 2, 29}));
    EXPECT_NE(a, b);
    // By year first, then month, then day.
    EXPECT_LT((Day{2023, 12, 31}), (Day{2024, 1, 1}));
    EXPECT_LT((Day{2024, 1, 31}), (Day{2024, 2, 1}));
}

TEST(Day, Hashing) {
    std::unordered_set<Day> set;
    for (Day d : Day{2024, 1, 1}.through(Day{2024, 12, 31}))
        set.insert(d);
    EXPECT_EQ(set.size(), 366u);
    EXPECT_TRUE(set.count(Day{2024, 2, 29}));
    EXPECT_FALSE(set.count(Day{2023, 2, 28}));
    // Fields in order: swapping month and day gives another hash.
    EXPECT_NE(std::hash<Day>{}(Day{2024, 3, 5}), std::hash<Day>{}(Day{2024, 5, 3}));
}

TEST(Day, Adding) {
    struct Case {
        Day from;
        int64_t days;
        Day expected;
    };
    const Case cases[] = {
        {Day{2023, 12, 31}, 1, Day{2024, 1, 1}},  // into the next year
        {Day{2024, 1, 1}, -1, Day{2023, 12, 31}},
        {Day{2024, 3, 1}, -1, Day{2024, 2, 29}},  // leap year
        {Day{2023, 3, 1}, -1, Day{2023, 2, 28}},
        {Day{2024, 2, 28}, 1, Day{2024, 2, 29}},
        {Day{2024, 2, 29}, 1, Day{2024, 3, 1}},
        {Day{2024, 1, 31}, 1, Day{2024, 2, 1}},  // carries into the next month, never wraps
        {Day{2024, 4, 30}, 1, Day{2024, 5, 1}},
        {Day{2024, 5, 15}, 0, Day{2024, 5, 15}},
        {Day{2024, 1, 1}, 366, Day{2025, 1, 1}},
        {Day{2024, 1, 1}, -365, Day{2023, 1, 1}},
        {Day{2024, 1, 31}, 30, Day{2024, 3, 1}},
        {Day{2000, 1, 1}, 36524, Day{2099, 12, 31}},
        {Day{2024, 3, 30}, 2, Day{2024, 4, 1}},  // across the European change to summer time
    };
    const Calendar calendars[] = {Calendar::utc(), Calendar{"Europe/Paris"}, Calendar{"America/New_York"},
                                  Calendar{"Pacific/Kiritimati"}, Calendar{"Pacific/Pago_Pago"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.from.adding(c.days), c.expected) << c.from << " + " << c.days;
        // The calendar takes no part.
        for (const auto& calendar : calendars) {
            EXPECT_EQ(c.from.adding(c.days, calendar), c.expected) << calendar.timeZoneID;
        }
    }
}

TEST(Day, AddingRoundTrips) {
    const Day start{2019, 6, 15};
    for (int64_t n = -800; n <= 800; n += 7) {
        Day moved = start.adding(n);
        EXPECT_EQ(moved.adding(-n), start) << n;
        EXPECT_EQ(Day::parse(moved.string()), moved);
    }
}

TEST(Day, Through) {
    const Day leap{2024, 2, 29};
    EXPECT_EQ(leap.through(leap), std::vector<Day>{leap});
    EXPECT_TRUE(leap.adding(1).through(leap).empty());
    const std::vector<Day> expected = {Day{2024, 2, 27}, Day{2024, 2, 28}, Day{2024, 2, 29}, Day{2024, 3, 1},
                                       Day{2024, 3, 2}};
    EXPECT_EQ(expected.front().through(expected.back()), expected);
    const std::vector<Day> newYear = {Day{2023, 12, 31}, Day{2024, 1, 1}};
    EXPECT_EQ(newYear.front().through(newYear.back()), newYear);
    const Day first{2023, 1, 1}, last{2023, 12, 31};
    EXPECT_EQ(first.through(last).size(), 365u);
}

TEST(Day, OfInstantInTwoCalendarsStraddlingMidnight) {
    // 23:30 UTC on the 5th is already the 6th in Paris and still the 5th in Los Angeles.
    const Instant instant = at(2024, 3, 5, 23, 30);
    EXPECT_EQ(Day::of(instant, Calendar::utc()), (Day{2024, 3, 5}));
    EXPECT_EQ(Day::of(instant, Calendar{"Europe/Paris"}), (Day{2024, 3, 6}));
    EXPECT_EQ(Day::of(instant, Calendar{"America/Los_Angeles"}), (Day{2024, 3, 5}));

    // 10:30 UTC: the 6th at UTC+14, the 5th at UTC-11.
    const Instant morning = at(2024, 3, 5, 10, 30);
    EXPECT_EQ(Day::of(morning, Calendar{"Pacific/Kiritimati"}), (Day{2024, 3, 6}));
    EXPECT_EQ(Day::of(morning, Calendar{"Pacific/Pago_Pago"}), (Day{2024, 3, 4}));

    // Year ends move too.
    EXPECT_EQ(Day::of(at(2023, 12, 31, 23, 0), Calendar{"Asia/Tokyo"}), (Day{2024, 1, 1}));
    EXPECT_EQ(Day::of(at(2024, 1, 1, 1, 0), Calendar{"America/New_York"}), (Day{2023, 12, 31}));
}

TEST(Day, StartDate) {
    struct Case {
        Day day;
        const char* zone;
        Instant expected;
    };
    const Case cases[] = {
        {Day{2024, 3, 5}, "UTC", at(2024, 3, 5, 0)},
        {Day{2024, 3, 5}, "Europe/Paris", at(2024, 3, 4, 23)},
        {Day{2024, 3, 5}, "America/New_York", at(2024, 3, 5, 5)},
        // The day Paris moves to summer time starts at 00:00 +01:00; the next one at 00:00 +02:00.
        {Day{2024, 3, 31}, "Europe/Paris", at(2024, 3, 30, 23)},
        {Day{2024, 4, 1}, "Europe/Paris", at(2024, 3, 31, 22)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.day.startDate(Calendar{c.zone}), c.expected) << c.day << " " << c.zone;
    // The start of a day is inside that day in the same calendar.
    for (const Calendar& calendar :
         {Calendar::utc(), Calendar{"Asia/Kolkata"}, Calendar{"America/Chicago"}}) {
        const Day d{2024, 11, 3};
        EXPECT_EQ(Day::of(d.startDate(calendar), calendar), d) << calendar.timeZoneID;
        EXPECT_EQ(Day::of(d.startDate(calendar) - milliseconds(1), calendar), d.adding(-1));
    }
}

TEST(Day, JSON) {
    EXPECT_EQ(JSON(Day{2024, 3, 5}), JSON("2024-03-05"));
    EXPECT_EQ(writeJSON(JSON(Day{5, 1, 2})), "\"0005-01-02\"");
    EXPECT_EQ(parseJSON("\"2024-02-29\"").get<Day>(), (Day{2024, 2, 29}));

    const std::vector<Day> days = {Day{2024, 1, 1}, Day{1999, 12, 31}};
    EXPECT_EQ(JSON(days).get<std::vector<Day>>(), days);
    JSON object;
    object["day"] = Day{2024, 6, 1};
    EXPECT_EQ(writeJSON(object), R"({"day":"2024-06-01"})");
}

TEST(Day, JSONDecodingErrors) {
    struct Case {
        const char* document;
        DecodingError::Kind kind;
        const char* description;  // nullptr: not checked
    };
    const Case cases[] = {
        {"\"2024-02-30\"", DecodingError::Kind::dataCorrupted, "not a day: 2024-02-30"},
        {"\"\"", DecodingError::Kind::dataCorrupted, "not a day: "},
        {"\"2024-2-9\"", DecodingError::Kind::dataCorrupted, "not a day: 2024-2-9"},
        {"\"2024-02-\xC3\xA9\"", DecodingError::Kind::dataCorrupted, "not a day: 2024-02-\xC3\xA9"},
        {"20240230", DecodingError::Kind::typeMismatch, nullptr},
        {R"({"year":2024,"month":2,"day":3})", DecodingError::Kind::typeMismatch, nullptr},
        {"null", DecodingError::Kind::valueNotFound, nullptr},
    };
    for (const auto& c : cases) {
        try {
            (void)parseJSON(c.document).get<Day>();
            ADD_FAILURE() << "decoded " << c.document;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.document;
            if (c.description) {
                EXPECT_STREQ(e.what(), c.description);
                EXPECT_EQ(e.description(), c.description);
            }
        }
    }
}

TEST(Day, SharedFreelyBetweenThreads) {
    // Each thread works on its own clone of the fixed calendar; the results must agree.
    const Day start{2020, 1, 1};
    const std::vector<Day> expected = start.through(start.adding(400));
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int64_t n = 0; n <= 400; ++n) {
                if (start.adding(n) != expected[static_cast<size_t>(n)])
                    ++mismatches;
                if (Day::parse(expected[static_cast<size_t>(n)].string()) !=
                    expected[static_cast<size_t>(n)]) {
                    ++mismatches;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

namespace quorvel {
namespace {

// Days from 1600 on are counted without the ICU calendar; across that edge and over centuries they
// must agree with the calendar's own counting, one day at a time.
TEST(DayCounting, DirectCountingAgreesWithTheCalendarAcrossCenturies) {
    EXPECT_EQ((Day{1600, 1, 1}).adding(-1), (Day{1599, 12, 31}));
    EXPECT_EQ((Day{1599, 12, 31}).adding(1), (Day{1600, 1, 1}));
    EXPECT_EQ((Day{1600, 3, 1}).adding(-1), (Day{1600, 2, 29}));
    EXPECT_EQ((Day{1900, 3, 1}).adding(-1), (Day{1900, 2, 28}));
    EXPECT_EQ((Day{2000, 2, 28}).adding(1), (Day{2000, 2, 29}));
    EXPECT_EQ((Day{9999, 12, 31}).adding(1), (Day{10000, 1, 1}));
    // A start before 1600 is counted by the calendar, one from 1600 directly.
    const Day calendarStart{1599, 12, 31};
    const Day directStart{1600, 1, 1};
    for (int64_t n = 1; n < 3000000; n += 997)
        ASSERT_EQ(calendarStart.adding(n), directStart.adding(n - 1)) << n;
    EXPECT_EQ(Day::parse("2023-02-29"), std::nullopt);
    EXPECT_EQ(Day::parse("1582-10-10"), std::nullopt);  // the days the Gregorian reform skipped
    EXPECT_EQ(Day::parse("2024-02-29"), (Day{2024, 2, 29}));
}

}  // namespace
}  // namespace quorvel
