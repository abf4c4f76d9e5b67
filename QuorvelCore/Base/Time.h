#pragma once
// Instants, the user's calendar, and the two text forms of an instant the system writes.
//
// A Calendar is the Gregorian calendar in one time zone, named by its IANA identifier. It is a plain
// value: the ICU objects behind it are made inside each call, so any thread may use any calendar.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// A date and time of day as seen in one time zone.
struct CivilTime {
    int64_t year = 0;
    int64_t month = 0;   // 1-12
    int64_t day = 0;     // 1-31
    int64_t hour = 0;    // 0-23
    int64_t minute = 0;  // 0-59
    int64_t second = 0;  // 0-59
    int64_t millisecond = 0;
    bool operator==(const CivilTime&) const = default;
};

struct Calendar {
    std::string timeZoneID;  // "UTC", "Europe/Paris", ...

    // The user's calendar: the time zone of TZ, else of the system (/etc/localtime), else UTC.
    static Calendar current();
    static Calendar utc() { return Calendar{"UTC"}; }

    // The date and time of the instant in this calendar's zone.
    CivilTime civil(Instant instant) const;
    // The instant of a local date and time in this zone. Fields out of range carry over (day 32 is the
    // 1st of the next month), as calendars do when they add.
    // A time the clocks skip is read with the offset from before the change (02:30 on the spring night
    // in Paris is 03:30 summer time); a time that happens twice is its first occurrence.
    Instant instant(const CivilTime& civil) const;
    // Both throw Error beyond 100,000,000 days of 1970; a zone unknown to ICU behaves as UTC.

    bool operator==(const Calendar&) const = default;
};

Instant now();

// "2024-03-05T10:11:12Z" (whole seconds, UTC). The text forms are for the years 0000-9999.
std::string iso8601(Instant instant);
// Reads "yyyy-MM-ddTHH:mm:ss" with optional fraction and a "Z" or "+hh:mm" offset.
std::optional<Instant> parseISO8601(std::string_view text);

// The database's form: "yyyy-MM-dd HH:mm:ss.SSS" in UTC.
std::string databaseStamp(Instant instant);
std::optional<Instant> parseDatabaseStamp(std::string_view text);

}  // namespace quorvel
