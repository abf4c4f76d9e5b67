// Refusing a plan of an unreleased app, and the phrases of the keywords as typed.
#include <gtest/gtest.h>

#include "QuorvelCore/Onboarding/AppPlanner.h"

using namespace quorvel;
using Refusal = AppPlanner::Refusal;

// The rows fix the order of the checks: name, then whether there is a brief, then its length, then
// the countries. With everything empty the answer is the missing name, and 600 characters without
// a country are reported as too long.
TEST(AppPlanner, APlanIsRefusedForTheFirstReasonThatApplies) {
    const std::string brief500 = std::string(500, 'b');
    // 499 letters and one emoji make exactly 500 characters, the most that is accepted, though the
    // text is longer in code points and bytes.
    std::string withEmoji(499, 'b');
    withEmoji.append("👍🏽");  // one character of two code points
    struct Case {
        const char* name;
        AppPlanRequest request;
        // None means that the plan is accepted.
        std::optional<Refusal> want;
    };
    // Texts are trimmed before they are checked: 500 characters between blanks pass. Trimming
    // takes the last blank but not a zero-width space before it, so that one is still found and
    // refused. Line breaks in a brief are fine, and so are the invisible tag characters that form
    // a flag. Of several countries the first without a market is named: "fr" passes on Google
    // Play, so "cn" is reported before "xx".
    const std::vector<Case> cases = {
        {"name first", {"", "", Store::appStore, {}, {}}, Refusal::nameNeeded()},
        {"a blank name", {" \n ", "x", Store::appStore, {"us"}, {}}, Refusal::nameNeeded()},
        {"no brief", {"Soon", " \t", Store::appStore, {"us"}, {}}, Refusal::briefNeeded()},
        {"500 characters in blanks",
         {"Soon", "  " + brief500 + "\n", Store::appStore, {"us"}, {}},
         std::nullopt},
        {"501 characters", {"Soon", brief500 + "b", Store::appStore, {"us"}, {}}, Refusal::briefTooLong(501)},
        {"an emoji is one character", {"Soon", withEmoji, Store::appStore, {"us"}, {}}, std::nullopt},
        {"brief before countries",
         {"Soon", std::string(600, 'b'), Store::appStore, {}, {}},
         Refusal::briefTooLong(600)},
        {"no country", {"Soon", "x", Store::appStore, {}, {}}, Refusal::noCountry()},
        {"a country without a market",
         {"Soon", "x", Store::googlePlay, {"fr", "cn", "xx"}, {}},
         Refusal::unknownCountry("cn")},
        {"the code as given",
         {"Soon", "x", Store::appStore, {"US", "Xx"}, {}},
         Refusal::unknownCountry("Xx")},
        {"no phrases needed", {"Soon", "x", Store::appStore, {"us", "fr"}, {}}, std::nullopt},
        {"a name holding what isn't drawn",
         {"K1x\u202E\u200B\x1b\u2028\ny", "x", Store::appStore, {"us"}, {}},
         Refusal::hiddenCharacter()},
        {"a brief holding what isn't drawn",
         {"Soon", "K1x\u202E\u200B\x1b\u2028\ny", Store::appStore, {"us"}, {}},
         Refusal::hiddenCharacter()},
        {"a name that ends on a zero-width space once trimmed",
         {"\u0E20\u0E32\u0E29\u0E32\u200B ", "x", Store::appStore, {"us"}, {}},
         Refusal::hiddenCharacter()},
        {"a keyword that ends on a zero-width space once trimmed",
         {"Soon", "x", Store::appStore, {"us"}, {"\u0E20\u0E32\u0E29\u0E32\u200B "}},
         Refusal::hiddenCharacter()},
        {"a brief that ends on a zero-width space once trimmed",
         {"Soon", "\u0E20\u0E32\u0E29\u0E32\u200B ", Store::appStore, {"us"}, {}},
         Refusal::hiddenCharacter()},
        {"a keyword holding a direction override",
         {"Soon", "x", Store::appStore, {"us"}, {"habit", "abc\u202Edcba"}},
         Refusal::hiddenCharacter()},
        {"a brief of lines with a flag",
         {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F Soon",
          "One line.\nTwo.",
          Store::appStore,
          {"us"},
          {"habit"}},
         std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(AppPlanner::refusal(test.request), test.want) << test.name;
}

TEST(AppPlanner, ARefusalNamesTheLimitAndTheCountryUpperCased) {
    EXPECT_EQ(Refusal::briefTooLong(501).message(), "What the app does is 501 characters long: 500 at most.");
    // The refusal itself keeps the code as typed, as the "Xx" case above expects; only the message
    // turns it to upper case.
    EXPECT_EQ(Refusal::unknownCountry("xx").message(), "XX has no store to measure in.");
    EXPECT_EQ(Refusal::noCountry().message(), "Choose at least one country.");
}

TEST(AppPlanner, PhrasesAreSplitTrimmedAndKeptOnce) {
    using Phrases = std::vector<std::string>;
    // Commas and line breaks both separate phrases, and runs of blanks inside one shrink to a
    // single space. The first three pieces then differ only in case, so the first spelling stays
    // and the others are dropped; the empty pieces between commas vanish.
    EXPECT_EQ(AppPlanner::phrases("habit tracker, Habit  Tracker\nHABIT TRACKER,, \t daily habits \r\n"),
              (Phrases{"habit tracker", "daily habits"}));
    EXPECT_EQ(AppPlanner::phrases(""), Phrases{});
    EXPECT_EQ(AppPlanner::phrases(" , ,,  "), Phrases{});
    // The line separator U+2028 splits like a line break, while the no-break space becomes a plain
    // space inside the phrase. The last "Café" repeats the first phrase apart from its case. The
    // accent in the second phrase keeps its two code points.
    EXPECT_EQ(AppPlanner::phrases("caf\u00e9\u2028cafe\u0301\u00a0noir,Café"),
              (Phrases{"caf\u00e9", "cafe\u0301 noir"}));
}
