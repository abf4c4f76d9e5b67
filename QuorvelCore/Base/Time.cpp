#include "QuorvelCore/Base/Time.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "QuorvelCore/Base/CivilDays.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/ICUError.h"
#include "QuorvelCore/Base/ICUText.h"

namespace quorvel {

namespace {

constexpr int64_t kMillisPerDay = 86'400'000;
// Instants and civil times are supported within 100,000,000 days of 1970 (about 273,790 years, the range
// of JavaScript dates): ICU counts milliseconds in a double, exact to well beyond that.
constexpr int64_t kLimitDays = 100'000'000;
constexpr int64_t kLimitMillis = kLimitDays * kMillisPerDay;
// ICU's earliest instant. As the Gregorian change it makes the calendar proleptic Gregorian, as
// std::chrono's is; a smaller value would overflow ICU's day count.
constexpr UDate kICUEarliest = -184303902528000000.0;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t quotient = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --quotient;
    return quotient;
}

// The remainder that goes with floorDiv, in [0, b) for a positive b.
int64_t floorMod(int64_t a, int64_t b) {
    const int64_t remainder = a % b;
    return remainder != 0 && (remainder < 0) != (b < 0) ? remainder + b : remainder;
}

int64_t daysInMonth(int64_t year, int64_t month) {
    static constexpr int64_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : lengths[month - 1];
}

void check(UErrorCode status, std::string_view what) {
    ICUError::check(status, ICUError::Kind::failed, what);
}

// A calendar of the zone; ICU calendars are not safe to share between threads. An unknown zone
// behaves as UTC (ICU's "Etc/Unknown"). Local times resolve as they do on Apple's calendars: a time the
// clocks skipped is read with the offset from before the change (02:30 becomes 03:30 in the spring), and a
// time that happens twice is its first occurrence.
std::unique_ptr<icu::GregorianCalendar> makeCalendar(const std::string& zoneID) {
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneID));
    if (zone == nullptr)
        throw Error("out of memory for a time zone");
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, icu::Locale::getRoot(), status);
    check(status, "calendar");
    calendar->setGregorianChange(kICUEarliest, status);
    check(status, "Gregorian change");
    calendar->setLenient(true);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}

// Making a calendar asks ICU for its zone and its locale's week data, which costs far more than
// the reading or setting it is made for: each thread keeps one per zone. Each use sets every field
// it reads (setTime, or clear and set), so nothing carries over from the use before.
icu::GregorianCalendar& calendarFor(const std::string& zoneID) {
    thread_local std::map<std::string, std::unique_ptr<icu::GregorianCalendar>> calendars;
    std::unique_ptr<icu::GregorianCalendar>& kept = calendars[zoneID];
    if (!kept)
        kept = makeCalendar(zoneID);
    return *kept;
}

bool isKnownZone(std::string_view id) {
    if (id.empty())
        return false;
    icu::UnicodeString canonical;
    UBool isSystemID = false;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), id.size())),
                                  canonical, isSystemID, status);
    return U_SUCCESS(status) && isSystemID;
}

// "Europe/Paris" from a zoneinfo path such as "/usr/share/zoneinfo/Europe/Paris".
std::string zoneOfPath(std::string_view path) {
    constexpr std::string_view marker = "zoneinfo/";
    const size_t found = path.rfind(marker);
    if (found == std::string_view::npos)
        return "";
    std::string_view id = path.substr(found + marker.size());
    for (std::string_view variant : {"posix/", "right/"}) {
        if (id.starts_with(variant))
            id.remove_prefix(variant.size());
    }
    return std::string(id);
}

int64_t millisOf(Instant instant) {
    return instant.time_since_epoch().count();
}

std::string utcText(Instant instant, char separator, bool withMillis) {
    const int64_t millis = millisOf(instant);
    const int64_t days = floorDiv(millis, kMillisPerDay);
    const int64_t inDay = floorMod(millis, kMillisPerDay);
    const CivilDays::Date date = CivilDays::date(days);
    const int64_t seconds = inDay / 1000;
    std::string text = fmt::format("{:04}-{:02}-{:02}{}{:02}:{:02}:{:02}", date.year, date.month, date.day,
                                   separator, seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (withMillis)
        text += fmt::format(".{:03}", inDay % 1000);
    return text;
}

// Reads a text field by field; every read fails on anything but the exact form.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool number(size_t width, int64_t& value) {
        if (text_.size() - at_ < width)
            return false;
        value = 0;
        for (size_t i = 0; i < width; ++i) {
            const char c = text_[at_ + i];
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        at_ += width;
        return true;
    }
    bool literal(char c) {
        if (at_ >= text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }
    std::optional<char> peek() const {
        if (at_ >= text_.size())
            return std::nullopt;
        return text_[at_];
    }
    bool atEnd() const { return at_ == text_.size(); }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

// "yyyy-MM-dd" + separator + "HH:mm:ss", checked to be a real date and time; the UTC instant it names.
std::optional<int64_t> readDateTime(Reader& reader, char separator) {
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!reader.number(4, year) || !reader.literal('-') || !reader.number(2, month) || !reader.literal('-') ||
        !reader.number(2, day) || !reader.literal(separator) || !reader.number(2, hour) ||
        !reader.literal(':') || !reader.number(2, minute) || !reader.literal(':') ||
        !reader.number(2, second)) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    return CivilDays::from(year, month, day) * kMillisPerDay + ((hour * 60 + minute) * 60 + second) * 1000;
}

}  // namespace

Calendar Calendar::current() {
    if (const char* tz = std::getenv("TZ")) {
        std::string_view id = tz;
        if (id.starts_with(':'))
            id.remove_prefix(1);
        if (isKnownZone(id))
            return Calendar{std::string(id)};
        if (id.starts_with('/')) {
            const std::string fromPath = zoneOfPath(id);
            if (isKnownZone(fromPath))
                return Calendar{fromPath};
        }
    }
    // ICU reads TZ as well, so /etc/localtime comes first: an unusable TZ must not hide the system's zone.
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string fromLink = zoneOfPath(link.string());
        if (isKnownZone(fromLink))
            return Calendar{fromLink};
    }
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    if (host) {
        icu::UnicodeString id;
        const std::string detected = utf8(host->getID(id));
        if (isKnownZone(detected))
            return Calendar{detected};
    }
    return utc();
}

CivilTime Calendar::civil(Instant instant) const {
    const int64_t millis = millisOf(instant);
    if (millis < -kLimitMillis || millis > kLimitMillis)
        throw Error("instant out of the calendar's range");
    icu::GregorianCalendar* calendar = &calendarFor(timeZoneID);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(static_cast<UDate>(millis), status);
    CivilTime civil;
    civil.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    civil.month = calendar->get(UCAL_MONTH, status) + 1;
    civil.day = calendar->get(UCAL_DATE, status);
    civil.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    civil.minute = calendar->get(UCAL_MINUTE, status);
    civil.second = calendar->get(UCAL_SECOND, status);
    civil.millisecond = calendar->get(UCAL_MILLISECOND, status);
    check(status, "civil time");
    return civil;
}

Instant Calendar::instant(const CivilTime& civil) const {
    // ICU keeps fields in 32 bits: carry the time of day into days and the months into years here, in
    // 64 bits, and hand ICU fields in range except the day, which it carries itself. Carrying the time of day
    // this way is what ICU does too: hour 25 is 01:00 on the next day's clock.
    const auto outOfRange = [] { return Error("civil time out of the calendar's range"); };
    int64_t millis = 0;
    if (__builtin_mul_overflow(civil.hour, 60, &millis) ||
        __builtin_add_overflow(millis, civil.minute, &millis) ||
        __builtin_mul_overflow(millis, 60, &millis) ||
        __builtin_add_overflow(millis, civil.second, &millis) ||
        __builtin_mul_overflow(millis, 1000, &millis) ||
        __builtin_add_overflow(millis, civil.millisecond, &millis)) {
        throw outOfRange();
    }
    const int64_t carriedDays = floorDiv(millis, kMillisPerDay);
    millis = floorMod(millis, kMillisPerDay);
    int64_t day = 0;
    if (__builtin_add_overflow(civil.day, carriedDays, &day))
        throw outOfRange();
    const int64_t yearLimit = kLimitDays / 365 + 1;
    if (civil.year < -yearLimit || civil.year > yearLimit || civil.month < -12 * yearLimit ||
        civil.month > 12 * yearLimit || day < -2 * kLimitDays || day > 2 * kLimitDays) {
        throw outOfRange();
    }
    const int64_t monthIndex = civil.month - 1;
    const int64_t carriedYears = floorDiv(monthIndex, 12);
    const int64_t year = civil.year + carriedYears;

    icu::GregorianCalendar* calendar = &calendarFor(timeZoneID);
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, static_cast<int32_t>(year));
    calendar->set(UCAL_MONTH, static_cast<int32_t>(monthIndex - carriedYears * 12));
    calendar->set(UCAL_DATE, static_cast<int32_t>(day));
    calendar->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(millis / 3'600'000));
    calendar->set(UCAL_MINUTE, static_cast<int32_t>(millis / 60'000 % 60));
    calendar->set(UCAL_SECOND, static_cast<int32_t>(millis / 1000 % 60));
    calendar->set(UCAL_MILLISECOND, static_cast<int32_t>(millis % 1000));
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar->getTime(status);
    check(status, "instant");
    if (!(time >= -static_cast<UDate>(kLimitMillis) && time <= static_cast<UDate>(kLimitMillis))) {
        throw outOfRange();
    }
    return Instant(std::chrono::milliseconds(static_cast<int64_t>(time)));
}

namespace {

// QUORVEL_CLOCK_START (an instant as iso8601 writes it) starts this process's clock there, running on
// from the first reading: checks whose output holds dates (the page's view fixtures) then answer the
// same on every day they run. Unset or unreadable (said once on standard error: the log stamps its
// lines with this clock), the clock is the system's.
struct ClockStart {
    std::optional<Instant> at;
    std::chrono::steady_clock::time_point from;
};

const ClockStart& clockStart() {
    static const ClockStart start = [] {
        const char* text = std::getenv("QUORVEL_CLOCK_START");
        std::optional<Instant> at = text ? parseISO8601(text) : std::nullopt;
        if (text && !at)
            std::fprintf(stderr, "QUORVEL_CLOCK_START is not an instant like 2026-03-16T08:00:00Z: %s\n",
                         text);
        return ClockStart{at, std::chrono::steady_clock::now()};
    }();
    return start;
}

}  // namespace

Instant now() {
    if (const ClockStart& start = clockStart(); start.at)
        return *start.at +
               std::chrono::floor<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start.from);
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string iso8601(Instant instant) {
    // Whole seconds: the fraction is dropped, so an instant before 1970 rounds down too.
    return utcText(std::chrono::floor<std::chrono::seconds>(instant), 'T', false) + "Z";
}

std::optional<Instant> parseISO8601(std::string_view text) {
    Reader reader(text);
    std::optional<int64_t> millis = readDateTime(reader, 'T');
    if (!millis)
        return std::nullopt;
    if (reader.literal('.')) {
        // Any number of digits; the first three are the milliseconds, the rest are dropped.
        int64_t digit = 0;
        int64_t scale = 100;
        if (!reader.number(1, digit))
            return std::nullopt;
        do {
            *millis += digit * scale;
            scale /= 10;
        } while (reader.number(1, digit));
    }
    if (!reader.literal('Z')) {
        const std::optional<char> sign = reader.peek();
        if (sign != '+' && sign != '-')
            return std::nullopt;
        reader.literal(*sign);
        int64_t hours = 0, minutes = 0;
        if (!reader.number(2, hours) || !reader.literal(':') || !reader.number(2, minutes) || hours > 23 ||
            minutes > 59) {
            return std::nullopt;
        }
        const int64_t offset = (hours * 60 + minutes) * 60'000;
        *millis += *sign == '+' ? -offset : offset;
    }
    if (!reader.atEnd())
        return std::nullopt;
    return Instant(std::chrono::milliseconds(*millis));
}

std::string databaseStamp(Instant instant) {
    return utcText(instant, ' ', true);
}

std::optional<Instant> parseDatabaseStamp(std::string_view text) {
    Reader reader(text);
    std::optional<int64_t> millis = readDateTime(reader, ' ');
    int64_t fraction = 0;
    if (!millis || !reader.literal('.') || !reader.number(3, fraction) || !reader.atEnd())
        return std::nullopt;
    return Instant(std::chrono::milliseconds(*millis + fraction));
}

}  // namespace quorvel
