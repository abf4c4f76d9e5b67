#include "QuorvelCore/Records/Common/Day.h"

#include <fmt/format.h>
#include <unicode/brkiter.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "QuorvelCore/Base/CivilDays.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// The fixed calendar: Gregorian in UTC, built once per process. ICU calendars keep mutable field
// state, so each thread works on its own clone of the one read-only prototype.
const icu::Calendar& fixedPrototype() {
    static const std::unique_ptr<const icu::Calendar> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone("UTC"),
                                                                 icu::Locale::getRoot(), status);
        ICUError::check(status, ICUError::Kind::unavailable, "the fixed UTC calendar");
        return std::unique_ptr<const icu::Calendar>(std::move(calendar));
    }();
    return *prototype;
}

icu::Calendar& fixedCalendar() {
    thread_local std::unique_ptr<icu::Calendar> calendar(fixedPrototype().clone());
    return *calendar;
}

bool fitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Sets the fixed calendar to 12:00 of the date; false when the numbers do not fit or the calendar
// cannot form the instant. Out-of-range months and days carry over (the calendar is lenient).
bool setNoon(icu::Calendar& calendar, int64_t year, int64_t month, int64_t day) {
    if (!fitsInt32(year) || !fitsInt32(month - 1) || !fitsInt32(day))
        return false;
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, static_cast<int32_t>(year));
    calendar.set(UCAL_MONTH, static_cast<int32_t>(month - 1));
    calendar.set(UCAL_DATE, static_cast<int32_t>(day));
    calendar.set(UCAL_HOUR_OF_DAY, 12);
    UErrorCode status = U_ZERO_ERROR;
    calendar.getTime(status);
    return U_SUCCESS(status);
}

std::optional<Day> readDay(icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    int64_t year = calendar.get(UCAL_EXTENDED_YEAR, status);
    int64_t month = calendar.get(UCAL_MONTH, status) + 1;
    int64_t day = calendar.get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Day{year, month, day};
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

struct Piece {
    std::string text;   // UTF-8
    size_t characters;  // grapheme clusters: characters as the user sees them
};

bool isPlainASCII(std::string_view text) {
    for (char c : text) {
        if (c < 0x20 || c > 0x7e)
            return false;  // controls (CR LF is one character) and non-ASCII
    }
    return true;
}

// Splits at every "-" character, keeping empty pieces. A "-" followed by a combining mark is one
// character that is not "-", so it does not split.
std::vector<Piece> splitAtDashes(std::string_view text) {
    std::vector<Piece> pieces;
    if (isPlainASCII(text)) {
        // Printable ASCII: every byte is one character.
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '-') {
                pieces.push_back({std::string(text.substr(start, i - start)), i - start});
                start = i + 1;
            }
        }
        return pieces;
    }
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Each piece is rebuilt from its UTF-16 range (ill-formed input bytes read as U+FFFD, which is
    // never a digit, so such a piece fails as any other non-digit would).
    int32_t pieceStart = 0;
    size_t count = 0;
    Graphemes::forEach(u, [&](int32_t start, int32_t end) {
        if (end - start == 1 && u.charAt(start) == u'-') {
            pieces.push_back({toUTF8(u.tempSubStringBetween(pieceStart, start)), count});
            pieceStart = end;
            count = 0;
        } else {
            ++count;
        }
    });
    pieces.push_back({toUTF8(u.tempSubStringBetween(pieceStart)), count});
    return pieces;
}

// A base-10 integer: an optional sign followed by one or more ASCII digits, nothing else.
std::optional<int64_t> readInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// From 1600 on the fixed calendar is the proleptic Gregorian calendar, so days there are counted
// directly, without the ICU calendar, with the same results.
constexpr int64_t gregorianFrom = 1600;
constexpr int64_t gregorianTo = 9999;

bool isLeap(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t lastDayOf(int64_t year, int64_t month) {
    constexpr int64_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : lengths[month - 1];
}

bool isPlainDate(int64_t year, int64_t month, int64_t day) {
    return year >= gregorianFrom && year <= gregorianTo && month >= 1 && month <= 12 && day >= 1 &&
           day <= lastDayOf(year, month);
}

// "yyyy-MM-dd" of plain digits; other forms go through the full reader.
std::optional<Day> plainDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int64_t numbers[3] = {0, 0, 0};
    const int starts[] = {0, 5, 8}, lengths[] = {4, 2, 2};
    for (int piece = 0; piece < 3; ++piece)
        for (int i = starts[piece]; i < starts[piece] + lengths[piece]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            numbers[piece] = numbers[piece] * 10 + (text[i] - '0');
        }
    if (numbers[0] < gregorianFrom)
        return std::nullopt;
    return Day{numbers[0], numbers[1], numbers[2]};
}

}  // namespace

std::optional<Day> Day::parse(std::string_view text) {
    if (std::optional<Day> plain = plainDay(text))
        return isPlainDate(plain->year, plain->month, plain->day) ? plain : std::nullopt;
    auto pieces = splitAtDashes(text);
    if (pieces.size() != 3)
        return std::nullopt;
    constexpr size_t lengths[] = {4, 2, 2};
    int64_t numbers[3];
    for (size_t i = 0; i < 3; ++i) {
        if (pieces[i].characters != lengths[i])
            return std::nullopt;
        auto number = readInteger(pieces[i].text);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    Day parsed{numbers[0], numbers[1], numbers[2]};
    // The calendar's own year field starts at 1 in each era, so a year below 1 never reads back.
    if (parsed.year < 1)
        return std::nullopt;
    icu::Calendar& calendar = fixedCalendar();
    if (!setNoon(calendar, parsed.year, parsed.month, parsed.day))
        return std::nullopt;
    auto rebuilt = readDay(calendar);
    if (!rebuilt || *rebuilt != parsed)
        return std::nullopt;
    return parsed;
}

Day Day::of(Instant instant, const Calendar& calendar) {
    CivilTime civil = calendar.civil(instant);
    return Day{civil.year, civil.month, civil.day};
}

Instant Day::startDate(const Calendar& calendar) const {
    return calendar.instant(CivilTime{year, month, day, 0, 0, 0, 0});
}

Day Day::adding(int64_t days, const Calendar&) const {
    if (isPlainDate(year, month, day) && days > -4000000 && days < 4000000) {
        const CivilDays::Date date = CivilDays::date(CivilDays::from(year, month, day) + days);
        Day result{date.year, date.month, date.day};
        if (result.year >= gregorianFrom && result.year <= gregorianTo)
            return result;
    }
    icu::Calendar& calendar = fixedCalendar();
    if (!fitsInt32(days) || !setNoon(calendar, year, month, day)) {
        throw std::out_of_range("day out of the calendar's range: " + string());
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar.add(UCAL_DATE, static_cast<int32_t>(days), status);
    calendar.getTime(status);
    auto result = U_SUCCESS(status) ? readDay(calendar) : std::nullopt;
    if (!result)
        throw std::out_of_range(
            fmt::format("{} plus {} days is out of the calendar's range", string(), days));
    return *result;
}

std::vector<Day> Day::through(Day last) const {
    std::vector<Day> days;
    for (Day current = *this; current <= last; current = current.adding(1))
        days.push_back(current);
    return days;
}

std::string Day::string() const {
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::ostream& operator<<(std::ostream& out, const Day& day) {
    return out << day.string();
}

void to_json(JSON& json, const Day& day) {
    json = day.string();
}

void from_json(const JSON& json, Day& day) {
    std::string text = decodeString(json);
    auto parsed = Day::parse(text);
    if (!parsed)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "not a day: " + text);
    day = *parsed;
}

}  // namespace quorvel
