#pragma once
// Small readers that turn the literal values of test tables into the system's types, and catching the
// error a call throws.
#include <optional>
#include <stdexcept>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel::testvalues {

// An instant written in the database's form, "yyyy-MM-dd HH:mm:ss.SSS" (UTC).
inline Instant at(const std::string& stamp) {
    std::optional<Instant> instant = parseDatabaseStamp(stamp);
    if (!instant)
        throw std::invalid_argument("bad stamp " + stamp);
    return *instant;
}

// A local date and time in the calendar's time zone ("23:59 in Paris").
inline Instant localTime(const Calendar& calendar, int64_t year, int64_t month, int64_t day, int64_t hour,
                         int64_t minute) {
    return calendar.instant(CivilTime{year, month, day, hour, minute, 0, 0});
}

inline Day day(const std::string& text) {
    std::optional<Day> parsed = Day::parse(text);
    if (!parsed)
        throw std::invalid_argument("bad day " + text);
    return *parsed;
}

// The error of type E that body throws, or nothing when it returns.
template <typename E, typename F>
std::optional<E> thrown(F&& body) {
    try {
        body();
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace quorvel::testvalues
