/*
 * Checks the conversions between three views of time: an instant counted in milliseconds from 1970
 * UTC, the civil fields a zone's clock shows, and two UTC text forms. Most tests walk a table of
 * literal cases, building instants through the ISO 8601 parser, which has its own test against raw
 * millisecond counts. One zone table serves both directions of conversion and the thread test. The
 * tests of the current calendar change TZ for the whole process and put it back when a scope ends.
 * Two tests draw random instants from fixed seeds to check round trips.
 */
#include "QuorvelCore/Base/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Error.h"

namespace TimeTests {

using namespace quorvel;
using std::chrono::milliseconds;

// Throws on unreadable text, so a mistyped literal fails the test instead of dereferencing an
// empty optional. On a thread started by a test, that exception would end the whole process.
Instant at(std::string_view text) {
    std::optional<Instant> instant = parseISO8601(text);
    if (!instant)
        throw std::invalid_argument(std::string(text));
    return *instant;
}

// Builds an instant without the parser, so expected values don't depend on it. Negative counts lie
// before 1970: -1 is 1969-12-31T23:59:59.999Z.
Instant millis(int64_t count) {
    return Instant(milliseconds(count));
}

// Sets TZ (or unsets it, for nothing) for the test's duration.
class ZoneVariable {
  public:
    explicit ZoneVariable(const char* value) {
        // The old value is copied into a string before TZ changes, since the pointer from getenv
        // may not survive the setenv or unsetenv below.
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        if (value) {
            // The last argument asks setenv to overwrite; with 0, a TZ already set would stay and
            // the test would run in the wrong zone.
            setenv("TZ", value, 1);
        } else {
            unsetenv("TZ");
        }
    }
    // Nested guards unwind in reverse order, each restoring what it found. The environment belongs
    // to the process, so no other thread should be reading it while a guard is made or destroyed.
    ~ZoneVariable() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }

  private:
    // Empty when TZ was not set, which differs from a TZ set to the empty string: the first is
    // restored by unsetting, the second by setting "".
    std::optional<std::string> saved_;
};

struct ZoneCase {
    const char* zone;
    const char* instant;
    // Year, month, day, hour, minute, second, millisecond, with months counted from 1.
    CivilTime civil;
};

// Rows are read in both directions. A new row holding the second pass of a repeated local time
// also needs an exception in InstantOfACivilTimeInEachZone, because its civil fields lead back to
// the first pass.
const ZoneCase zoneCases[] = {
    {"UTC", "2024-03-05T10:11:12Z", {2024, 3, 5, 10, 11, 12, 0}},
    {"UTC", "1970-01-01T00:00:00Z", {1970, 1, 1, 0, 0, 0, 0}},
    {"UTC", "1969-12-31T23:59:59.999Z", {1969, 12, 31, 23, 59, 59, 999}},
    {"UTC", "2000-02-29T23:59:59.5Z", {2000, 2, 29, 23, 59, 59, 500}},
    {"Europe/Paris", "2024-01-15T12:00:00Z", {2024, 1, 15, 13, 0, 0, 0}},         // winter, +01:00
    {"Europe/Paris", "2024-07-15T12:00:00Z", {2024, 7, 15, 14, 0, 0, 0}},         // summer, +02:00
    {"Europe/Paris", "2023-12-31T23:30:00Z", {2024, 1, 1, 0, 30, 0, 0}},          // into the new year
    {"Europe/Paris", "2024-03-31T00:59:59.999Z", {2024, 3, 31, 1, 59, 59, 999}},  // just before spring
    {"Europe/Paris", "2024-03-31T01:00:00Z", {2024, 3, 31, 3, 0, 0, 0}},          // just after it
    {"Europe/Paris", "2024-10-27T00:30:00Z", {2024, 10, 27, 2, 30, 0, 0}},        // 02:30, first time
    {"Europe/Paris", "2024-10-27T01:30:00Z", {2024, 10, 27, 2, 30, 0, 0}},        // 02:30, second time
    {"America/Los_Angeles", "2024-03-05T05:30:00Z", {2024, 3, 4, 21, 30, 0, 0}},  // back across midnight
    {"America/Los_Angeles", "2024-07-01T03:15:00.250Z", {2024, 6, 30, 20, 15, 0, 250}},  // summer, -07:00
    {"America/Los_Angeles", "2024-01-01T07:59:59.999Z", {2023, 12, 31, 23, 59, 59, 999}},
    {"America/Los_Angeles", "2024-01-01T08:00:00Z", {2024, 1, 1, 0, 0, 0, 0}},
    {"America/Los_Angeles", "2024-03-01T07:00:00Z", {2024, 2, 29, 23, 0, 0, 0}},  // leap day
    {"Asia/Kolkata", "2024-03-05T18:30:00Z", {2024, 3, 6, 0, 0, 0, 0}},           // +05:30
    {"Asia/Kathmandu", "2024-03-05T00:00:00Z", {2024, 3, 5, 5, 45, 0, 0}},        // +05:45
    {"Pacific/Kiritimati", "2024-12-31T10:00:00Z", {2025, 1, 1, 0, 0, 0, 0}},     // +14:00
};

TEST(Time, CivilTimeInEachZone) {
    for (const ZoneCase& row : zoneCases) {
        // Names both zone and instant, since two Paris rows share the same civil time and could
        // not be told apart by it.
        SCOPED_TRACE(std::string(row.zone) + " " + row.instant);
        EXPECT_EQ(Calendar{row.zone}.civil(at(row.instant)), row.civil);
    }
}

TEST(Time, InstantOfACivilTimeInEachZone) {
    for (const ZoneCase& row : zoneCases) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.instant);
        // 02:30 on the Paris autumn night happens twice; it names the first.
        if (std::string_view(row.instant) == "2024-10-27T01:30:00Z")
            continue;
        // For the row skipped above, this would give 00:30Z, one hour before the instant in the
        // table.
        EXPECT_EQ(Calendar{row.zone}.instant(row.civil), at(row.instant));
    }
}

TEST(Time, LocalTimesTheClocksSkipOrRepeat) {
    const struct {
        const char* zone;
        CivilTime civil;
        const char* instant;
        // What the zone's clock shows at the resulting instant; it differs from the given fields
        // when those were skipped. Paris 02:30 on 31 March, taken at +01:00, is 01:30Z, and by
        // then the clock runs at +02:00 and shows 03:30.
        CivilTime reads;
    } cases[] = {
        // Skipped: read with the offset from before the change, so an hour later on the new clock.
        {"Europe/Paris", {2024, 3, 31, 2, 30, 0, 0}, "2024-03-31T01:30:00Z", {2024, 3, 31, 3, 30, 0, 0}},
        {"Europe/Paris", {2024, 3, 31, 2, 0, 0, 0}, "2024-03-31T01:00:00Z", {2024, 3, 31, 3, 0, 0, 0}},
        {"America/Los_Angeles",
         {2024, 3, 10, 2, 30, 0, 0},
         "2024-03-10T10:30:00Z",
         {2024, 3, 10, 3, 30, 0, 0}},
        // Santiago skips midnight itself: that day begins at 01:00.
        {"America/Santiago", {2024, 9, 8, 0, 0, 0, 0}, "2024-09-08T04:00:00Z", {2024, 9, 8, 1, 0, 0, 0}},
        // Repeated: the first occurrence, still on summer time.
        {"Europe/Paris", {2024, 10, 27, 2, 30, 0, 0}, "2024-10-27T00:30:00Z", {2024, 10, 27, 2, 30, 0, 0}},
        {"America/Los_Angeles",
         {2024, 11, 3, 1, 30, 0, 0},
         "2024-11-03T08:30:00Z",
         {2024, 11, 3, 1, 30, 0, 0}},
        // Fields that carry into a skipped time: hour 26 of 30 March is 02:30 on the 31st.
        {"Europe/Paris", {2024, 3, 30, 26, 30, 0, 0}, "2024-03-31T01:30:00Z", {2024, 3, 31, 3, 30, 0, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.instant);
        const Calendar calendar{row.zone};
        const Instant instant = calendar.instant(row.civil);
        // Comparing text loses nothing here, because these cases all fall on whole seconds and
        // iso8601 drops only the fraction.
        EXPECT_EQ(iso8601(instant), row.instant);
        EXPECT_EQ(calendar.civil(instant), row.reads);
    }
}

// Fields may lie outside their usual range, below as well as above, and carry into the larger
// ones. Month 0 of 2024 is December 2023, so month -11 is January 2023; month 25 is two years past
// January 2024, so January 2026.
TEST(Time, FieldsOutOfRangeCarryOver) {
    const Calendar paris{"Europe/Paris"};
    const struct {
        CivilTime given;
        CivilTime same;
    } cases[] = {
        {{2024, 1, 32, 12, 0, 0, 0}, {2024, 2, 1, 12, 0, 0, 0}},
        {{2023, 2, 29, 0, 0, 0, 0}, {2023, 3, 1, 0, 0, 0, 0}},
        {{2024, 13, 1, 0, 0, 0, 0}, {2025, 1, 1, 0, 0, 0, 0}},
        {{2024, 0, 15, 0, 0, 0, 0}, {2023, 12, 15, 0, 0, 0, 0}},
        {{2024, 25, 1, 0, 0, 0, 0}, {2026, 1, 1, 0, 0, 0, 0}},
        {{2024, -11, 1, 0, 0, 0, 0}, {2023, 1, 1, 0, 0, 0, 0}},
        {{2024, 3, 0, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0, 0}},
        {{2024, 3, 1, -1, 0, 0, 0}, {2024, 2, 29, 23, 0, 0, 0}},
        {{2024, 12, 31, 24, 0, 0, 0}, {2025, 1, 1, 0, 0, 0, 0}},
        {{2024, 5, 1, 10, -1, 0, 0}, {2024, 5, 1, 9, 59, 0, 0}},
        {{2024, 5, 1, 0, 0, 86400, 0}, {2024, 5, 2, 0, 0, 0, 0}},
        {{2024, 5, 1, 0, 0, 0, 1500}, {2024, 5, 1, 0, 0, 1, 500}},
        {{2024, 5, 1, 0, 0, 0, -1}, {2024, 4, 30, 23, 59, 59, 999}},
        // Beyond 32 bits: thirty days of milliseconds, and 400 years of days.
        {{2024, 5, 1, 0, 0, 0, 2'592'000'000}, {2024, 5, 31, 0, 0, 0, 0}},
        {{2024, 1, 1 + 146097, 0, 0, 0, 0}, {2424, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& row : cases) {
        const Instant instant = paris.instant(row.given);
        EXPECT_EQ(instant, paris.instant(row.same)) << iso8601(instant);
        // Comparing the two instants alone would miss an error that shifts both alike; reading the
        // fields back also proves that they come out normalized.
        EXPECT_EQ(paris.civil(instant), row.same) << iso8601(instant);
    }
}

// The expected instants come from std::chrono, whose calendar applies the Gregorian leap rule to
// all years. ICU's Gregorian calendar by default turns Julian before October 1582, which the early
// years here would reveal. The first of March comes right after the possible leap day: years 100
// and 1000 have one in the Julian calendar but not in the Gregorian.
TEST(Time, TheCalendarIsProlepticGregorian) {
    const Calendar utc = Calendar::utc();
    using namespace std::chrono;
    for (int y : {1, 4, 100, 1000, 1582, 1583, 1899, 2400, 9999}) {
        SCOPED_TRACE(y);
        const Instant expected = time_point_cast<milliseconds>(sys_days(year(y) / March / 1));
        EXPECT_EQ(utc.instant({y, 3, 1, 0, 0, 0, 0}), expected);
        EXPECT_EQ(utc.civil(expected), (CivilTime{y, 3, 1, 0, 0, 0, 0}));
    }
    // Year 0 is 1 BC, the year before year 1.
    const Instant yearZero = time_point_cast<milliseconds>(sys_days(year(0) / February / 29));
    // Year 0 is divisible by 400, so it has a 29 February.
    EXPECT_EQ(utc.civil(yearZero), (CivilTime{0, 2, 29, 0, 0, 0, 0}));
    EXPECT_EQ(utc.instant({0, 2, 29, 0, 0, 0, 0}), yearZero);
}

TEST(Time, OutOfRangeThrows) {
    const Calendar utc = Calendar::utc();
    const int64_t huge = std::numeric_limits<int64_t>::max();
    EXPECT_THROW(utc.civil(millis(huge)), Error);
    // Negating the largest int64_t is still in range, one above the smallest, so the test's own
    // arithmetic does not overflow.
    EXPECT_THROW(utc.civil(millis(-huge)), Error);
    EXPECT_THROW(utc.instant({huge, 1, 1, 0, 0, 0, 0}), Error);
    EXPECT_THROW(utc.instant({2024, huge, 1, 0, 0, 0, 0}), Error);
    EXPECT_THROW(utc.instant({2024, 1, huge, 0, 0, 0, 0}), Error);
    EXPECT_THROW(utc.instant({2024, 1, 1, huge, 0, 0, 0}), Error);
    EXPECT_THROW(utc.instant({2024, 1, 1, 0, 0, 0, -huge}), Error);
    // The milliseconds of year 300,000 would still fit in 64 bits, so this checks the calendar's
    // own limit, which lies between here and the year 200,000 accepted below.
    EXPECT_THROW(utc.instant({300'000, 1, 1, 0, 0, 0, 0}), Error);
    // The text forms are meant for years 0000-9999, but no instant makes them fail.
    EXPECT_FALSE(databaseStamp(Instant::min()).empty());
    EXPECT_FALSE(iso8601(Instant::max()).empty());
    // Close to the limit still works.
    EXPECT_EQ(utc.civil(utc.instant({200'000, 1, 1, 0, 0, 0, 0})), (CivilTime{200'000, 1, 1, 0, 0, 0, 0}));
}

TEST(Time, UnknownZoneBehavesAsUTC) {
    const Instant instant = at("2024-03-05T10:11:12Z");
    // A misspelt zone in one of the tables would therefore not throw; it would show up as times
    // without an offset.
    EXPECT_EQ(Calendar{"Nowhere/Special"}.civil(instant), Calendar::utc().civil(instant));
}

TEST(Time, CurrentCalendarFollowsTZ) {
    {
        // Each guard has its own block, so TZ is restored before the next case sets it.
        ZoneVariable tz("America/Los_Angeles");
        EXPECT_EQ(Calendar::current().timeZoneID, "America/Los_Angeles");
    }
    {
        ZoneVariable tz(":Europe/Paris");
        EXPECT_EQ(Calendar::current().timeZoneID, "Europe/Paris");
    }
    {
        // Both the leading colon and the zoneinfo directory have to be taken off to leave the bare
        // zone name.
        ZoneVariable tz(":/usr/share/zoneinfo/Asia/Tokyo");
        EXPECT_EQ(Calendar::current().timeZoneID, "Asia/Tokyo");
    }
    {
        ZoneVariable tz("UTC");
        EXPECT_EQ(Calendar::current(), Calendar::utc());
    }
}

TEST(Time, CurrentCalendarWithoutAUsableTZIsTheSystemsZone) {
    std::string system;
    {
        ZoneVariable tz(nullptr);
        // The machine decides this zone, so the test records it with TZ unset and uses it as the
        // expected value below, rather than naming one.
        system = Calendar::current().timeZoneID;
    }
    EXPECT_FALSE(system.empty());
    // ICU's name for a zone it could not determine; it must not pass for a real answer.
    EXPECT_NE(system, "Etc/Unknown");
    EXPECT_NO_THROW(Calendar{system}.civil(now()));
    // An unusable TZ falls back to the system's zone, not to UTC as a Calendar built with an
    // unknown name does. The CET string is a valid POSIX rule but names no zone, so it falls back
    // too.
    for (const char* unusable : {"", ":", "Nowhere/Special", "CET-1CEST,M3.5.0,M10.5.0/3", "Etc/Unknown"}) {
        SCOPED_TRACE(unusable);
        ZoneVariable tz(unusable);
        EXPECT_EQ(Calendar::current().timeZoneID, system);
    }
}

TEST(Time, NowIsTheSystemClockInMilliseconds) {
    const auto before = std::chrono::system_clock::now();
    const Instant instant = now();
    const auto after = std::chrono::system_clock::now();
    // The earlier reading is cut to its millisecond because now() has no finer part: read within
    // the same millisecond, it could otherwise seem to precede it. The upper bound needs no such
    // step, as cutting only lowers the value.
    EXPECT_LE(std::chrono::floor<milliseconds>(before), instant);
    EXPECT_LE(instant, after);
}

TEST(Time, ISO8601WritesWholeSecondsInUTC) {
    EXPECT_EQ(iso8601(at("2024-03-05T10:11:12Z")), "2024-03-05T10:11:12Z");
    EXPECT_EQ(iso8601(at("2024-03-05T10:11:12.999Z")), "2024-03-05T10:11:12Z");
    EXPECT_EQ(iso8601(millis(0)), "1970-01-01T00:00:00Z");
    // The fraction is floored, not cut toward zero: -1 ms belongs to the last second of 1969,
    // where cutting would give 1970-01-01T00:00:00Z.
    EXPECT_EQ(iso8601(millis(-1)), "1969-12-31T23:59:59Z");
    EXPECT_EQ(iso8601(Calendar{"Europe/Paris"}.instant({2026, 3, 5, 15, 7, 9, 0})), "2026-03-05T14:07:09Z");
}

TEST(Time, ISO8601ReadsFractionsAndOffsets) {
    // A raw count, so the parser is not checked against itself. Digits past the third are cut, not
    // rounded, and an offset is subtracted: 15:56:12 at +05:45 is 10:11:12Z.
    const Instant base = millis(1709633472000);  // 2024-03-05T10:11:12Z
    const struct {
        const char* text;
        Instant instant;
    } cases[] = {
        {"2024-03-05T10:11:12Z", base},
        {"2024-03-05T10:11:12.5Z", base + milliseconds(500)},
        {"2024-03-05T10:11:12.05Z", base + milliseconds(50)},
        {"2024-03-05T10:11:12.123456789Z", base + milliseconds(123)},
        {"2024-03-05T10:11:12.000Z", base},
        {"2024-03-05T11:11:12+01:00", base},
        {"2024-03-05T02:11:12-08:00", base},
        {"2024-03-05T10:11:12+00:00", base},
        {"2024-03-05T10:11:12-00:00", base},
        {"2024-03-05T15:56:12.250+05:45", base + milliseconds(250)},
        {"2024-03-06T00:11:12+14:00", base},
        {"2024-02-29T00:00:00Z", millis(1709164800000)},
        {"2000-02-29T12:00:00Z", millis(951825600000)},
        {"1969-12-31T23:59:59.999Z", millis(-1)},
        {"0000-01-01T00:00:00Z", millis(-62167219200000)},
        {"9999-12-31T23:59:59Z", millis(253402300799000)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        const std::optional<Instant> read = parseISO8601(row.text);
        // Leaves the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, row.instant);
    }
}

TEST(Time, ISO8601RejectsMalformedText) {
    // Text is strict where civil fields carry: hour 24 or 30 February is refused here. The entry
    // with a trailing NUL gives its length, 21, because a view made from the plain literal would
    // stop after the Z and be valid.
    const std::string_view bad[] = {
        "",
        "garbage",
        "2024-03-05",
        "2024-03-05T10:11Z",
        "2024-03-05T10:11:12",
        "2024-03-05 10:11:12Z",
        "2024-03-05t10:11:12z",
        "2024-3-05T10:11:12Z",
        "24-03-05T10:11:12Z",
        "+2024-03-05T10:11:12Z",
        "12024-03-05T10:11:12Z",
        "2024-03-05T10:11:12.Z",
        "2024-03-05T10:11:12.12a3Z",
        "2024-03-05T10:11:12ZZ",
        " 2024-03-05T10:11:12Z",
        "2024-03-05T10:11:12Z ",
        "2024-03-05T10:11:12+0100",
        "2024-03-05T10:11:12+01",
        "2024-03-05T10:11:12+1:00",
        "2024-03-05T10:11:12+24:00",
        "2024-03-05T10:11:12+01:60",
        "2024-03-05T10:11:12 +01:00",
        std::string_view("2024-03-05T10:11:12Z\0", 21),
        "2024-02-30T00:00:00Z",
        "2023-02-29T00:00:00Z",
        "1900-02-29T00:00:00Z",
        "2024-04-31T00:00:00Z",
        "2024-13-01T00:00:00Z",
        "2024-00-10T00:00:00Z",
        "2024-01-00T00:00:00Z",
        "2024-01-01T24:00:00Z",
        "2024-01-01T23:60:00Z",
        "2024-01-01T23:59:60Z",
        "2024-01-01T-1:00:00Z",
        "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-01-01T00:00:00Z",  // full-width digits
    };
    for (std::string_view text : bad) {
        EXPECT_FALSE(parseISO8601(text)) << text;
    }
}

TEST(Time, DatabaseStampIsUTCWithMilliseconds) {
    EXPECT_EQ(databaseStamp(at("2024-03-05T10:11:12.345Z")), "2024-03-05 10:11:12.345");
    EXPECT_EQ(databaseStamp(at("2024-03-05T10:11:12Z")), "2024-03-05 10:11:12.000");
    EXPECT_EQ(databaseStamp(at("2024-07-15T23:30:00.007+02:00")), "2024-07-15 21:30:00.007");
    EXPECT_EQ(databaseStamp(millis(0)), "1970-01-01 00:00:00.000");
    EXPECT_EQ(databaseStamp(millis(-1)), "1969-12-31 23:59:59.999");
    // Comparing the optional itself makes an empty result a plain failure, with nothing to
    // dereference.
    EXPECT_EQ(parseDatabaseStamp("2024-03-05 10:11:12.345"), at("2024-03-05T10:11:12.345Z"));
    EXPECT_EQ(parseDatabaseStamp("1969-12-31 23:59:59.999"), millis(-1));
}

TEST(Time, DatabaseStampReadingIsStrict) {
    // Several entries have the right length of 23 characters, such as the one ending in ".-45" and
    // the plain words, so a length check alone would let them through.
    const std::string_view bad[] = {
        "",
        "2024-03-05 10:11:12",
        "2024-03-05 10:11:12.34",
        "2024-03-05 10:11:12.3456",
        "2024-03-05T10:11:12.345",
        "2024-03-05 10:11:12.345Z",
        "2024-03-05 10:11:12.345+00:00",
        "2024-03-05  10:11:12.345",
        " 2024-03-05 10:11:12.345",
        "2024-03-05 10:11:12.345 ",
        "2024-03-05 10:11:12,345",
        "2024-02-30 10:11:12.345",
        "2024-03-05 25:11:12.345",
        "2024-03-05 10:11:12.-45",
        "2024/03/05 10:11:12.345",
        "not a stamp at all here",
    };
    for (std::string_view text : bad) {
        EXPECT_FALSE(parseDatabaseStamp(text)) << text;
    }
}

TEST(Time, TextFormsRoundTripAndKeepTimeOrder) {
    std::mt19937_64 random(20240305);
    // Year 0000 to 9999.
    std::uniform_int_distribution<int64_t> anyInstant(-62167219200000, 253402300799999);
    std::vector<Instant> instants;
    for (int i = 0; i < 2000; ++i)
        instants.push_back(millis(anyInstant(random)));
    // Sorted by time, so that each stamp need only be compared with the one before. Text order
    // follows time order because every field is padded to a fixed width, which holds for years of
    // four digits.
    std::sort(instants.begin(), instants.end());
    std::string previous;
    const Calendar utc = Calendar::utc();
    for (Instant instant : instants) {
        const std::string stamp = databaseStamp(instant);
        EXPECT_EQ(parseDatabaseStamp(stamp), instant) << stamp;
        EXPECT_EQ(parseISO8601(iso8601(instant)), std::chrono::floor<std::chrono::seconds>(instant)) << stamp;
        EXPECT_LE(previous, stamp);
        previous = stamp;
        // The fast UTC texts and ICU's calendar agree.
        const CivilTime civil = utc.civil(instant);
        // Adding a power of ten and dropping the first digit pads with zeros: month 3 becomes 103,
        // then "03"; year 33 becomes 10033, then "0033".
        const std::string fromICU =
            std::to_string(10000 + civil.year).substr(1) + "-" + std::to_string(100 + civil.month).substr(1) +
            "-" + std::to_string(100 + civil.day).substr(1) + " " +
            std::to_string(100 + civil.hour).substr(1) + ":" + std::to_string(100 + civil.minute).substr(1) +
            ":" + std::to_string(100 + civil.second).substr(1) + "." +
            std::to_string(1000 + civil.millisecond).substr(1);
        EXPECT_EQ(stamp, fromICU);
        // UTC has no repeated hours, so the way back is exact to the millisecond.
        EXPECT_EQ(utc.instant(civil), instant) << stamp;
    }
}

TEST(Time, CalendarsRoundTripInEveryZoneOfTheTable) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> recent(946684800000, 2524608000000);  // 2000 to 2050
    // Lord Howe moves its clocks by half an hour, so code that assumes whole-hour changes fails
    // here.
    for (const char* zone : {"UTC", "Europe/Paris", "America/Los_Angeles", "Australia/Lord_Howe"}) {
        const Calendar calendar{zone};
        for (int i = 0; i < 500; ++i) {
            const Instant instant = millis(recent(random));
            const CivilTime civil = calendar.civil(instant);
            const Instant back = calendar.instant(civil);
            // Only a time that happens twice may come back as its other occurrence, at most an hour earlier.
            EXPECT_TRUE(back == instant || (back < instant && instant - back <= std::chrono::hours(1)))
                << zone << " " << iso8601(instant);
            // Even when the other occurrence comes back, it has to show the same fields.
            EXPECT_EQ(calendar.civil(back), civil);
        }
    }
}

TEST(Time, CalendarsWorkFromManyThreads) {
    std::vector<std::thread> threads;
    // Threads count mismatches here, and the single check runs after they have all been joined. It
    // has to be atomic, as eight threads may add to it at once.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 200; ++i) {
                for (const ZoneCase& row : zoneCases) {
                    // Built anew on each pass, so that creating calendars is exercised
                    // concurrently as well as converting with them.
                    const Calendar calendar{row.zone};
                    if (calendar.civil(at(row.instant)) != row.civil)
                        wrong++;
                }
                if (Calendar{"Europe/Paris"}.instant({2024, 3, 31, 2, 30, 0, 0}) !=
                    at("2024-03-31T01:30:00Z")) {
                    wrong++;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace TimeTests
