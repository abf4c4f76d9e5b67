// Days, lists, numbers, counts and ratings in the interface language.
//
// Numbers never go through the C locale: fixed-point texts come from {fmt}, which writes "." and no
// grouping whatever LC_NUMERIC says, and the language's marks are put in afterwards. Days and clock
// times go through ICU formatters kept per thread, so threads share nothing.
#include <fmt/format.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings {

namespace {

constexpr const char* narrowNoBreakSpace = "\u202F";

int32_t clampedInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Formats `when` with the pattern in the interface locale and the given zone; empty on an ICU error.
std::string formatted(UDate when, std::string_view pattern, const icu::TimeZone& zone) {
    // Making a formatter costs tens of microseconds and a page may format a day per row: each thread
    // keeps one per pattern, locale and zone.
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    icu::UnicodeString zoneID;
    zone.getID(zoneID);
    const std::string localeName = locale();
    std::string key = std::string(pattern) + '\x1f' + localeName + '\x1f' + utf8(zoneID);
    std::unique_ptr<icu::SimpleDateFormat>& formatter = formatters[key];
    if (!formatter) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale interfaceLocale(localeName.c_str());
        auto made = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                            interfaceLocale, status);
        if (U_FAILURE(status)) {
            formatters.erase(key);
            return "";
        }
        auto calendar = std::make_unique<icu::GregorianCalendar>(zone, interfaceLocale, status);
        if (U_FAILURE(status)) {
            formatters.erase(key);
            return "";
        }
        made->adoptCalendar(calendar.release());
        made->setTimeZone(zone);
        formatter = std::move(made);
    }
    icu::UnicodeString text;
    formatter->format(when, text);
    return utf8(text);
}

// The value with one decimal below 9.95, else with none, then U+202F and the unit.
std::string shortFigure(double value, std::string_view unit) {
    std::string figure = value < 9.95 ? decimal(value, 1) : fmt::format("{:.0f}", value);
    return figure + narrowNoBreakSpace + std::string(unit);
}

}  // namespace

std::string format(const Day& day, std::string_view pattern) {
    // A page may format one day for each of its rows: each thread keeps the last text it made.
    struct Last {
        Day day;
        std::string pattern, locale, text;
    };
    thread_local std::optional<Last> last;
    std::string localeName = locale();
    if (last && last->day == day && last->pattern == pattern && last->locale == localeName)
        return last->text;
    // The zone and the calendar cost more than the formatting and never change (UTC, fields set
    // afresh each time): each thread keeps its own, beside its formatters.
    thread_local const std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    thread_local std::unique_ptr<icu::GregorianCalendar> calendar;
    UErrorCode status = U_ZERO_ERROR;
    if (!calendar) {
        auto made = std::make_unique<icu::GregorianCalendar>(*utc, status);
        if (U_FAILURE(status))
            return "";
        calendar = std::move(made);
    }
    calendar->clear();
    calendar->set(clampedInt32(day.year), clampedInt32(day.month - 1), clampedInt32(day.day));
    UDate midnight = calendar->getTime(status);
    if (U_FAILURE(status))
        return "";
    std::string text = formatted(midnight, pattern, *utc);
    last = Last{day, std::string(pattern), std::move(localeName), text};
    return text;
}

std::string shortDay(const Day& day) {
    if (french())
        return fmt::format("{:02d}/{:02d}", day.day, day.month);
    return format(day, "d MMM");
}

std::string longDay(const Day& day) {
    return format(day, "EEEE d MMMM");
}

std::string dayName(const Day& day) {
    return format(day, "d MMMM");
}

std::string dayList(std::vector<Day> days) {
    if (days.empty())
        return "";
    std::sort(days.begin(), days.end());
    bool fr = french();
    std::vector<std::string> rendered;
    rendered.reserve(days.size());
    for (const Day& day : days)
        rendered.push_back(fr ? "le " + dayName(day) : dayName(day));
    return fr ? list(rendered) : "on " + list(rendered);
}

std::string clockTime(Instant instant, const Calendar& calendar) {
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(calendar.timeZoneID)));
    return formatted(static_cast<UDate>(instant.time_since_epoch().count()), "HH:mm", *zone);
}

std::string localizedDate(Instant instant, const Calendar& calendar, std::string_view skeleton) {
    // A pattern generator costs about a millisecond to make: each thread keeps the pattern it found
    // per locale and skeleton.
    thread_local std::map<std::string, std::string> patterns;
    const std::string localeName = locale();
    const std::string key = localeName + '\x1f' + std::string(skeleton);
    auto found = patterns.find(key);
    if (found == patterns.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icu::Locale(localeName.c_str()), status));
        if (U_FAILURE(status))
            return "";
        icu::UnicodeString pattern =
            generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
        if (U_FAILURE(status))
            return "";
        found = patterns.emplace(key, utf8(pattern)).first;
    }
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(calendar.timeZoneID)));
    return formatted(static_cast<UDate>(instant.time_since_epoch().count()), found->second, *zone);
}

std::string list(const std::vector<std::string>& names) {
    if (names.empty())
        return "";
    std::string text = names.front();
    for (size_t i = 1; i + 1 < names.size(); ++i)
        text += ", " + names[i];
    if (names.size() > 1)
        text += pick(" and ", " et ") + names.back();
    return text;
}

std::string grouped(int64_t number) {
    // Through the unsigned magnitude, so the most negative number has one too.
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    std::string digits = fmt::format("{}", magnitude);
    std::string separator = pick(",", narrowNoBreakSpace);
    std::string text;
    size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    text += digits.substr(0, lead);
    for (size_t i = lead; i < digits.size(); i += 3)
        text += separator + digits.substr(i, 3);
    return number < 0 ? "-" + text : text;
}

std::string ordinalSuffix(int64_t number) {
    if (french())
        return number == 1 ? "er" : "e";
    int64_t r100 = number % 100;
    int64_t r10 = number % 10;
    if (r100 == 11 || r100 == 12 || r100 == 13)
        return "th";
    if (r10 == 1)
        return "st";
    if (r10 == 2)
        return "nd";
    if (r10 == 3)
        return "rd";
    return "th";
}

std::string ordinal(int64_t number) {
    return fmt::format("{}", number) + ordinalSuffix(number);
}

std::string decimal(double value, int digits) {
    std::string text = fmt::format("{:.{}f}", value, std::max(digits, 0));
    if (french())
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string compactCount(int64_t count) {
    if (count <= 999)
        return fmt::format("{}", count);
    if (count < 999'500)
        return shortFigure(static_cast<double>(count) / 1'000.0, "k");
    return shortFigure(static_cast<double>(count) / 1'000'000.0, "M");
}

std::string dollars(double amount) {
    std::string figure = decimal(amount, 2);
    return french() ? figure + " $" : "$" + figure;
}

std::optional<RatingParts> ratingParts(const AppFace& face) {
    if (!face.rating)
        return std::nullopt;
    if (face.ratingCount && *face.ratingCount == 0)
        return std::nullopt;
    if (!(*face.rating > 0))
        return std::nullopt;  // 0, below, and not a number
    RatingParts parts{"★ " + decimal(*face.rating, 1), std::nullopt};
    if (face.ratingCount)
        parts.reviews = Count::reviews(*face.ratingCount, compactCount(*face.ratingCount));
    return parts;
}

std::optional<std::string> rating(const AppFace& face) {
    std::optional<RatingParts> parts = ratingParts(face);
    if (!parts)
        return std::nullopt;
    if (!parts->reviews)
        return parts->stars;
    return parts->stars + " · " + *parts->reviews;
}

}  // namespace quorvel::Strings
