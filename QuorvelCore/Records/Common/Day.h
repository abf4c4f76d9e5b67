#pragma once
// A calendar day without time of day or time zone: the day of every observation, run,
// alert, setting key and JSON message. Stored and sent as the text "yyyy-MM-dd".
//
// Arithmetic and the validation of parsed text run in one fixed calendar, the Gregorian calendar in
// UTC at 12:00 of the day, so results never depend on the user's time zone or daylight saving. The
// fixed calendar is ICU's Gregorian calendar (Julian before 15 October 1582, as ICU has it), built once
// per process under a function-local static and read-only afterwards. Day is an immutable value.
#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"

namespace quorvel {

struct Day {
    int64_t year = 1970;  // the default, 1970-01-01, only gives decoders something to fill
    int64_t month = 1;    // 1-12
    int64_t day = 1;      // 1-31

    // The strict parser: three "-"-separated pieces of exactly 4, 2 and 2 characters (characters as
    // the user sees them, not bytes), each an optional sign and ASCII digits, that name a real date.
    // "+2" reads as month 2. Nothing for any other text: 2023-02-29, 2024-2-9, 2024-13-01, 2024-01-00,
    // "", "2024-01-01T00:00", "2024-01-01-". Never throws.
    static std::optional<Day> parse(std::string_view text);

    // The day of the instant as seen in the calendar's time zone (how today is formed).
    static Day of(Instant instant, const Calendar& calendar);

    // 00:00 of this day in the calendar's time zone.
    Instant startDate(const Calendar& calendar) const;

    // The day `days` calendar days later (earlier when negative). The calendar is accepted from
    // callers but takes no part: the arithmetic always runs in the fixed UTC calendar. Throws
    // std::out_of_range only when the result lies beyond what the calendar can represent (hundreds
    // of thousands of years away).
    Day adding(int64_t days, const Calendar& calendar = Calendar::utc()) const;

    // Every day from this one through `last`, ascending; empty when `last` is before this day.
    std::vector<Day> through(Day last) const;

    // "%04d-%02d-%02d": 2024-03-05, 0005-01-02; a year above 9999 prints all its digits.
    std::string string() const;
    std::string description() const { return string(); }

    // By year, then month, then day.
    auto operator<=>(const Day&) const = default;
    bool operator==(const Day&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Day& day);

// JSON: one string holding the text form. Decoding throws DecodingError (QuorvelCore/Base/DecodingError.h):
// typeMismatch when the value is not a string; dataCorrupted with the description exactly
// "not a day: " followed by the text when the string is not a day.
void to_json(JSON& json, const Day& day);
void from_json(const JSON& json, Day& day);

}  // namespace quorvel

template <>
struct std::hash<quorvel::Day> {
    size_t operator()(const quorvel::Day& d) const noexcept {
        return quorvel::hashFields(d.year, d.month, d.day);
    }
};
