// The shared formatters in both languages, compared byte for byte. French is reached through the
// task-local override, as every caller outside the process language reaches it.
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <memory>
#include <string>

#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsFormatterTests {

using namespace std::chrono;

using textcases::expectBothLanguages;
using textcases::in;
using textcases::TextCase;

// A Monday and a Wednesday in the same month. Their one-digit day and month show where a zero is
// added: "5 Mar" in English but "05/03" in French.
constexpr Day march3{2025, 3, 3};
constexpr Day march5{2025, 3, 5};

// English and French differ in more than the month names: the short day is a day and abbreviated
// month in one and two padded numbers in the other, and a list says "on" once in English but
// repeats "le" before each French day.
TEST(StringsFormatters, DaysInBothLanguages) {
    expectBothLanguages({
        {"format",
         [] {
             return Strings::format({2024, 1, 1}, "d MMMM yyyy");
         },
         "1 January 2024", "1 janvier 2024"},
        {"shortDay", [] { return Strings::shortDay(march5); }, "5 Mar", "05/03"},
        {"shortDay two digits",
         [] {
             return Strings::shortDay({2024, 11, 23});
         },
         "23 Nov", "23/11"},
        {"longDay", [] { return Strings::longDay(march5); }, "Wednesday 5 March", "mercredi 5 mars"},
        {"dayName", [] { return Strings::dayName(march5); }, "5 March", "5 mars"},
        {"dayList none", [] { return Strings::dayList({}); }, "", ""},
        {"dayList one", [] { return Strings::dayList({march3}); }, "on 3 March", "le 3 mars"},
        {"dayList sorted",
         [] {
             // Given in reverse, so the row fails if dayList keeps the order of its input.
             return Strings::dayList({march5, march3});
         },
         "on 3 March and 5 March", "le 3 mars et le 5 mars"},
        {"dayList by year first",
         [] {
             // Sorted by full date: 5 January 2024, 31 December 2024, 2 January 2025. The text
             // shows no year, so the order looks odd; sorting by month and day alone would put 2
             // January first.
             return Strings::dayList({{2025, 1, 2}, {2024, 12, 31}, {2024, 1, 5}});
         },
         "on 5 January, 31 December and 2 January", "le 5 janvier, le 31 décembre et le 2 janvier"},
    });
}

// The day is formatted in UTC, so the zone the process runs in never moves it by one.
TEST(StringsFormatters, DayIgnoresTheProcessTimeZone) {
    // createDefault returns a copy that the caller owns. It is kept so that the process's zone can
    // be put back after the loop.
    std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    // Kiritimati is 14 hours ahead of UTC and Pago Pago 11 hours behind, so a day formatted in
    // local time would shift in at least one of them. Midnight UTC on 1 January 2024 is still
    // Sunday 31 December 2023 in Pago Pago.
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Europe/Paris"}) {
        // Changes the default zone of the whole process. ICU takes ownership of the new zone, so
        // nothing here deletes it.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        // No language is set for these calls, so the expected English relies on English being the
        // language of the process.
        EXPECT_EQ(Strings::dayName({2024, 12, 31}), "31 December") << zone;
        EXPECT_EQ(Strings::format({2024, 1, 1}, "EEEE d MMMM yyyy"), "Monday 1 January 2024") << zone;
    }
    // release gives the saved zone up to ICU; with get, the unique_ptr would delete it a second
    // time.
    icu::TimeZone::adoptDefault(saved.release());
}

// The time is shown in 24-hour form in both languages, hence one expected text for each row.
TEST(StringsFormatters, ClockTimeIsInTheCalendarsZone) {
    // The 59 seconds show that the time is cut and not rounded: 10:11:59 must read 10:11.
    const Instant morning = time_point_cast<milliseconds>(sys_days{2024y / 3 / 5} + 10h + 11min + 59s);
    // Five minutes past midnight in UTC is 17:05 of the day before in Los Angeles. In July Paris
    // is two hours ahead of UTC, against one hour for the March instant, so a fixed offset per
    // zone would fail one of the rows.
    const Instant earlyUTC = time_point_cast<milliseconds>(sys_days{2024y / 7 / 1} + 0h + 5min);
    struct Case {
        Instant instant;
        const char* zone;
        const char* expected;
    } cases[] = {
        {morning, "UTC", "10:11"},
        {morning, "Europe/Paris", "11:11"},
        {morning, "America/New_York", "05:11"},
        {earlyUTC, "UTC", "00:05"},
        {earlyUTC, "Europe/Paris", "02:05"},  // summer time
        {earlyUTC, "America/Los_Angeles", "17:05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(in(UILanguage::en, [&] { return Strings::clockTime(c.instant, Calendar{c.zone}); }),
                  c.expected)
            << c.zone;
        EXPECT_EQ(in(UILanguage::fr, [&] { return Strings::clockTime(c.instant, Calendar{c.zone}); }),
                  c.expected)
            << c.zone;
    }
}

// The last two names are joined by "and" or "et" with no comma before it, and the others by
// commas. Empty names are not dropped: two of them leave just the joining word with its spaces, so
// a caller must filter them beforehand.
TEST(StringsFormatters, Lists) {
    expectBothLanguages({
        {"none", [] { return Strings::list({}); }, "", ""},
        {"one", [] { return Strings::list({"a"}); }, "a", "a"},
        {"two",
         [] {
             return Strings::list({"a", "b"});
         },
         "a and b", "a et b"},
        {"three",
         [] {
             return Strings::list({"a", "b", "c"});
         },
         "a, b and c", "a, b et c"},
        {"empty names stay",
         [] {
             return Strings::list({"", ""});
         },
         " and ", " et "},
    });
}

// Groups of three digits are separated by a comma in English and by U+202F in French. The sign is
// not counted as a digit, so -999 gets no separator. The lowest int64_t has no positive
// counterpart in that type, so code that negates the number before grouping would overflow on it.
TEST(StringsFormatters, GroupedFigures) {
    expectBothLanguages({
        {"0", [] { return Strings::grouped(0); }, "0", "0"},
        {"999", [] { return Strings::grouped(999); }, "999", "999"},
        {"1000", [] { return Strings::grouped(1000); }, "1,000", "1\u202F000"},
        {"1234567", [] { return Strings::grouped(1234567); }, "1,234,567", "1\u202F234\u202F567"},
        {"-1234", [] { return Strings::grouped(-1234); }, "-1,234", "-1\u202F234"},
        {"-999", [] { return Strings::grouped(-999); }, "-999", "-999"},
        {"lowest", [] { return Strings::grouped(INT64_MIN); }, "-9,223,372,036,854,775,808",
         "-9\u202F223\u202F372\u202F036\u202F854\u202F775\u202F808"},
    });
}

// ordinalSuffix returns the suffix alone and ordinal puts the number before it. The last two
// digits decide in English: 101 gives "st", 111 and 112 give "th". Zero and -1 take "th". In
// French only exactly 1 takes "er", so 21 and 101 take "e".
TEST(StringsFormatters, Ordinals) {
    struct Case {
        int64_t n;
        const char* en;
        const char* fr;
    } cases[] = {
        {1, "st", "er"},  {2, "nd", "e"},   {3, "rd", "e"},  {4, "th", "e"},   {11, "th", "e"},
        {12, "th", "e"},  {13, "th", "e"},  {21, "st", "e"}, {101, "st", "e"}, {111, "th", "e"},
        {112, "th", "e"}, {123, "rd", "e"}, {0, "th", "e"},  {-1, "th", "e"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(in(UILanguage::en, [&] { return Strings::ordinalSuffix(c.n); }), c.en) << c.n;
        EXPECT_EQ(in(UILanguage::fr, [&] { return Strings::ordinalSuffix(c.n); }), c.fr) << c.n;
    }
    expectBothLanguages({
        {"1", [] { return Strings::ordinal(1); }, "1st", "1er"},
        {"12", [] { return Strings::ordinal(12); }, "12th", "12e"},
        {"22", [] { return Strings::ordinal(22); }, "22nd", "22e"},
    });
}

// decimal never groups digits, unlike grouped: 1234.5 stays "1234.5". Rounding follows the stored
// binary value, as printf does. 2.5 is an exact tie and goes to the even 2, while 9.95 is stored
// slightly below 9.95 and gives 9.9, not 10.0.
TEST(StringsFormatters, DecimalsAndMoney) {
    expectBothLanguages({
        {"no grouping", [] { return Strings::decimal(1234.5, 1); }, "1234.5", "1234,5"},
        {"negative", [] { return Strings::decimal(-0.25, 2); }, "-0.25", "-0,25"},
        {"no decimals", [] { return Strings::decimal(2.5, 0); }, "2", "2"},
        {"rounds as printf", [] { return Strings::decimal(4.56, 1); }, "4.6", "4,6"},
        {"binary tie", [] { return Strings::decimal(9.95, 1); }, "9.9", "9,9"},
        {"dollars", [] { return Strings::dollars(1.5); }, "$1.50", "1,50 $"},
    });
}

// Numbers below 1,000, negative ones included, are printed whole. Above that, one decimal is kept
// while the rounded figure is under 10: 9,949 gives "9.9 k" and 9,950 gives "10 k", not "10.0 k".
// The unit also changes on the rounded figure: 999,499 gives "999 k", but 999,500 would round to
// "1000 k" and so becomes "1.0 M".
TEST(StringsFormatters, CompactCounts) {
    expectBothLanguages({
        {"999", [] { return Strings::compactCount(999); }, "999", "999"},
        {"negative", [] { return Strings::compactCount(-5000); }, "-5000", "-5000"},
        {"1000", [] { return Strings::compactCount(1000); }, "1.0\u202Fk", "1,0\u202Fk"},
        {"1234", [] { return Strings::compactCount(1234); }, "1.2\u202Fk", "1,2\u202Fk"},
        {"9949", [] { return Strings::compactCount(9949); }, "9.9\u202Fk", "9,9\u202Fk"},
        {"9950", [] { return Strings::compactCount(9950); }, "10\u202Fk", "10\u202Fk"},
        {"12345", [] { return Strings::compactCount(12345); }, "12\u202Fk", "12\u202Fk"},
        {"999499", [] { return Strings::compactCount(999499); }, "999\u202Fk", "999\u202Fk"},
        {"999500", [] { return Strings::compactCount(999500); }, "1.0\u202FM", "1,0\u202FM"},
        {"2500000", [] { return Strings::compactCount(2500000); }, "2.5\u202FM", "2,5\u202FM"},
        {"12000000", [] { return Strings::compactCount(12000000); }, "12\u202FM", "12\u202FM"},
    });
}

// Only exactly 1 is singular, in French too: 0 and -1 take the plural. Keywords are not grouped
// ("1000 keywords") while reviews are ("12,345 reviews").
TEST(StringsFormatters, Counts) {
    // The optional second argument of reviews replaces the printed figure, but the number still
    // decides the form: 1500 shown as "1.5 k" takes "reviews", and 1 shown as "one" takes
    // "review".
    expectBothLanguages({
        {"keywords 0", [] { return Strings::Count::keywords(0); }, "0 keywords", "0 mots"},
        {"keywords 1", [] { return Strings::Count::keywords(1); }, "1 keyword", "1 mot"},
        {"keywords -1", [] { return Strings::Count::keywords(-1); }, "-1 keywords", "-1 mots"},
        {"keywords 1000", [] { return Strings::Count::keywords(1000); }, "1000 keywords", "1000 mots"},
        {"countries 0", [] { return Strings::Count::countries(0); }, "0 countries", "0 pays"},
        {"countries 1", [] { return Strings::Count::countries(1); }, "1 country", "1 pays"},
        {"reviews shown", [] { return Strings::Count::reviews(2, "2"); }, "2 reviews", "2 avis"},
        {"reviews 1", [] { return Strings::Count::reviews(1); }, "1 review", "1 avis"},
        {"reviews grouped", [] { return Strings::Count::reviews(12345); }, "12,345 reviews",
         "12\u202F345 avis"},
        {"singular follows n", [] { return Strings::Count::reviews(1500, "1.5\u202Fk"); },
         "1.5\u202Fk reviews", "1.5\u202Fk avis"},
        {"shown for one", [] { return Strings::Count::reviews(1, "one"); }, "one review", "one avis"},
    });
}

// A missing count and a count of 0 are treated differently: without a count the stars are still
// shown alone, but a count of 0 removes the rating altogether. A missing, zero or negative rating
// gives nothing, whatever the count.
TEST(StringsFormatters, RatingParts) {
    // The second value of the face is the rating and the third the count. An expected std::nullopt
    // means that no parts at all are returned, which is not the same as parts without a count.
    struct Case {
        const char* what;
        AppFace face;
        std::optional<Strings::RatingParts> en;
        std::optional<Strings::RatingParts> fr;
    } cases[] = {
        {"no count",
         {std::nullopt, 4.56, std::nullopt},
         Strings::RatingParts{"★ 4.6", std::nullopt},
         Strings::RatingParts{"★ 4,6", std::nullopt}},
        {"no rating", {std::nullopt, std::nullopt, 12}, std::nullopt, std::nullopt},
        {"rating 0", {std::nullopt, 0.0, 12}, std::nullopt, std::nullopt},
        {"rating below 0", {std::nullopt, -1.0, 12}, std::nullopt, std::nullopt},
        {"count 0", {std::nullopt, 4.5, 0}, std::nullopt, std::nullopt},
        {"count 1",
         {std::nullopt, 5.0, 1},
         Strings::RatingParts{"★ 5.0", "1 review"},
         Strings::RatingParts{"★ 5,0", "1 avis"}},
        {"count 999",
         {std::nullopt, 3.0, 999},
         Strings::RatingParts{"★ 3.0", "999 reviews"},
         Strings::RatingParts{"★ 3,0", "999 avis"}},
        {"count 1500",
         {std::nullopt, 4.56, 1500},
         Strings::RatingParts{"★ 4.6", "1.5\u202Fk reviews"},
         Strings::RatingParts{"★ 4,6", "1,5\u202Fk avis"}},
        {"count 999500",
         {std::nullopt, 4.0, 999500},
         Strings::RatingParts{"★ 4.0", "1.0\u202FM reviews"},
         Strings::RatingParts{"★ 4,0", "1,0\u202FM avis"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(in(UILanguage::en, [&] { return Strings::ratingParts(c.face); }), c.en) << c.what;
        EXPECT_EQ(in(UILanguage::fr, [&] { return Strings::ratingParts(c.face); }), c.fr) << c.what;
    }
}

// rating joins the two parts of ratingParts with " · ". Without a count the separator goes too.
TEST(StringsFormatters, RatingLine) {
    const AppFace counted{std::nullopt, 4.56, 1500};
    const AppFace uncounted{std::nullopt, 4.56, std::nullopt};
    EXPECT_EQ(in(UILanguage::en, [&] { return Strings::rating(counted); }), "★ 4.6 · 1.5\u202Fk reviews");
    EXPECT_EQ(in(UILanguage::fr, [&] { return Strings::rating(counted); }), "★ 4,6 · 1,5\u202Fk avis");
    EXPECT_EQ(Strings::rating(uncounted), "★ 4.6");
    // With nothing to show the result is an absent value and not an empty string, so callers must
    // test for it.
    EXPECT_EQ(Strings::rating(AppFace{}), std::nullopt);
}

// The C locale's decimal comma must never leak into a text.
TEST(StringsFormatters, SameTextsUnderAFrenchCLocale) {
    // Kept as one callable so that both locales go through exactly the same calls. It favours
    // formatters that print a decimal mark or a separator, where the C locale could show through.
    auto texts = [] {
        return std::vector<std::string>{
            Strings::decimal(1234.5, 1), Strings::compactCount(1234),    Strings::compactCount(2500000),
            Strings::grouped(1234567),   Strings::dayName({2024, 3, 5}), Strings::dollars(1.5),
        };
    };
    // A null argument only asks for the current locale. The answer is copied into a string because
    // later calls to setlocale may overwrite the buffer it points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const auto underC = in(UILanguage::en, texts);
    // setlocale returns null and changes nothing when the locale is not installed. The saved
    // locale is put back before the skip, because GTEST_SKIP leaves the test at once.
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "fr_FR.UTF-8 is not installed (scripts/deps.sh installs it)";
    }
    const auto underFrench = in(UILanguage::en, texts);
    // The locale belongs to the whole process, so it is restored before the comparisons and later
    // tests never run under the French one.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(underFrench, underC);
    // Comparing the two runs would not notice an error common to both, so the texts are also
    // checked against fixed values. The extra parentheses protect the commas of the list from the
    // macro.
    EXPECT_EQ(underC, (std::vector<std::string>{"1234.5", "1.2\u202Fk", "2.5\u202FM", "1,234,567", "5 March",
                                                "$1.50"}));
}

}  // namespace StringsFormatterTests
}  // namespace quorvel
