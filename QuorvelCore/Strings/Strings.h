#pragma once
// The text catalogue's shared members: the interface language of a call, the formatters of days,
// lists, numbers, counts and ratings, and the names of stores, countries, languages, listing fields
// and measurement reasons. The groups of texts live in QuorvelCore/Strings/, one header per group.
//
// Every member reads language() at the moment it is called and answers French when it is French,
// English otherwise; what is cached (ICU's country names) is kept per language, so work run under
// Strings::scoped gets its language from every member it calls while the rest of the process keeps
// its own. Members keep no other state, never throw, and may be called from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingField.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {

namespace Strings {

// --- Language -------------------------------------------------------------------------------------

// The language of this process: decided on first use from QUORVEL_LANGUAGE, the stored choice and
// the system's languages (LanguageChoice::resolve), then fixed for the life of the process.
UILanguage processLanguage();
// The process language when it is already decided, else nothing; never waits, not even for a
// decision under way on another thread.
std::optional<UILanguage> decidedProcessLanguage();
// The language QUORVEL_LANGUAGE and the system's languages give, without the stored choice: for work
// that must not wait for the preferences file's lock.
UILanguage environmentLanguage();

// A language bound for some work and every task it starts; unbound by default.
extern const TaskLocal<std::optional<UILanguage>> scoped;

// The task's bound language when there is one, else the process language.
UILanguage language();
// "en_GB" or "fr_FR": the locale of language(), for every date and number formatter.
std::string locale();

// For the groups: the text of the calling task's language. Reads language() once.
inline std::string pick(std::string en, std::string fr) {
    return language() == UILanguage::fr ? std::move(fr) : std::move(en);
}
inline bool french() {
    return language() == UILanguage::fr;
}

// The text with its first character (as the user sees it) upper-cased and the rest unchanged.
std::string upperFirst(std::string_view text);

// --- Days and times -------------------------------------------------------------------------------

// The day with a Unicode date pattern ("d MMMM") in the interface locale. The day is midnight UTC
// formatted in UTC, so the text shows the stored day whatever the user's time zone.
std::string format(const Day& day, std::string_view pattern);
// "5 Mar" in English; "05/03" (two-digit day and month) in French.
std::string shortDay(const Day& day);
// "Wednesday 5 March", "mercredi 5 mars".
std::string longDay(const Day& day);
// "5 March", "5 mars".
std::string dayName(const Day& day);
// The days in date order as one phrase: "on 3 March and 5 March", "le 3 mars et le 5 mars"; the
// empty text for no days.
std::string dayList(std::vector<Day> days);
// The clock time of the instant, "HH:mm" (24-hour), in the calendar's time zone.
std::string clockTime(Instant instant, const Calendar& calendar);
// The instant written with the interface locale's own pattern for a date skeleton ("dMMM" gives
// "5 Mar" and "5 mars"; the locale decides order and forms), in the calendar's time zone.
std::string localizedDate(Instant instant, const Calendar& calendar, std::string_view skeleton);

// --- Lists and numbers ----------------------------------------------------------------------------

// "a", "a and b", "a, b and c" (French "et"); no comma before the last one.
std::string list(const std::vector<std::string>& names);
// Thousands separated by "," in English and by U+202F in French: "1,234,567", "-1,234".
std::string grouped(int64_t number);
// "st", "nd", "rd", "th" in English; "er" for 1 and "e" otherwise in French.
std::string ordinalSuffix(int64_t number);
// The number and its ending: "22nd", "1er".
std::string ordinal(int64_t number);
// Fixed point with exactly `digits` decimals and no grouping; "." in English, "," in French.
std::string decimal(double value, int digits);
// 999 and less as they are; then "1.2 k", "12 k", "1.0 M" with U+202F before the unit.
std::string compactCount(int64_t count);
// "$1.50" in English, "1,50 $" in French.
std::string dollars(double amount);

// --- Ratings --------------------------------------------------------------------------------------

struct RatingParts {
    std::string stars;                   // "★ 4.6"
    std::optional<std::string> reviews;  // "1.2 k reviews"; absent when the face has no count
    bool operator==(const RatingParts&) const = default;
};

// Nothing when the face has no rating, a rating of 0 or below, or a count of 0.
std::optional<RatingParts> ratingParts(const AppFace& face);
// The stars, then " · " and the reviews when there are some: "★ 4.6 · 1.2 k reviews".
std::optional<std::string> rating(const AppFace& face);

// --- Names ----------------------------------------------------------------------------------------

// Inside a sentence: "the App Store", "the Mac App Store", "Google Play" (iPad is the App Store).
std::string storeName(Store store);
// At the start of a sentence: "The App Store", ...
std::string storeSubject(Store store);
// The store and the country: "the App Store (France)".
std::string place(Store store, std::string_view country);
// The country's name in the interface language; the code upper-cased when the locale has no name.
std::string countryName(std::string_view code);
// "iPhone", "iPad", "Mac", "Google Play" in both languages.
std::string device(Store store);
// The flag emoji of a two-letter code (any case), the empty text for anything else.
std::string flag(std::string_view code);
// The name of a store listing language, matched exactly (case included); other codes unchanged.
std::string languageName(std::string_view code);
// A listing field inside a sentence ("promotional text") and as a title ("Promotional text").
std::string fieldName(ListingField field);
std::string fieldTitle(ListingField field);
// The placeholder of an error that carries no detail.
std::string noDetail();
// Why a measurement failed, or why there is none.
std::string reason(FailureReason reason);
std::string reason(SkipReason reason);

}  // namespace Strings

// The interface's name for the secret store, for other texts to embed: inside a sentence, and at the
// start of one (capitalised in French only, since English puts it after "the").
std::string keychainWord();
std::string keychainTitleWord();

}  // namespace quorvel
