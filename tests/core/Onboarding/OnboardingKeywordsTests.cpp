// The keyword proposals of the first run: phrases of the listing, store suggestions joined to them,
// the automatic choice and the chips of a checked proposal.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Onboarding/OnboardingKeywords.h"
#include "support/TextCases.h"

namespace quorvel {

// GoogleTest finds this printer through the namespace of its argument, so it stands in quorvel
// beside the candidate type and not in the nested test namespace. It shapes failure messages only;
// a suggestion prints as "habit coach" suggested(habit).
void PrintTo(const KeywordCandidate& candidate, std::ostream* out) {
    *out << '"' << candidate.text << "\" ";
    // The pointer is null unless the source is a suggestion. Of the remaining sources, whatever is
    // not the name prints as the subtitle.
    if (const auto* suggested = candidate.source.get<KeywordCandidate::Source::Suggested>())
        *out << "suggested(" << suggested->prefix << ")";
    else
        *out << (candidate.source == KeywordCandidate::Source::name() ? "name" : "subtitle");
}

namespace OnboardingKeywordsTests {

using Source = KeywordCandidate::Source;
using Texts = std::vector<std::string>;

KeywordCandidate fromName(std::string text) {
    return {std::move(text), Source::name()};
}
KeywordCandidate fromSubtitle(std::string text) {
    return {std::move(text), Source::subtitle()};
}
// The text comes first and the query that brought it second. Both are strings, so swapped
// arguments would still compile.
KeywordCandidate suggested(std::string text, std::string prefix) {
    return {std::move(text), Source::suggested(std::move(prefix))};
}

TEST(OnboardingKeywords, ThePhrasesOfAListingText) {
    // Punctuation splits a text into phrases, and so do "and" and "et" as whole words in any case:
    // "Andes" and "Land" stay intact. A hyphen splits only between spaces, so "Photo-Editor" is
    // one phrase. Runs of spaces, the no-break space included, become one space. A phrase of
    // digits alone is dropped, as is the five-word one, which leaves "six" from "One Two Three
    // Four Five: Six". Repeats stay in the list, as "Notes: notes" shows; removing them is left to
    // the listing.
    const std::vector<std::pair<std::string, Texts>> cases = {
        {"Habit Tracker: Daily Goals & Streaks", {"habit tracker", "daily goals", "streaks"}},
        {"Build habits - stay on track", {"build habits", "stay on track"}},
        {"Sticky Notes · Widgets | Reminders • Lists", {"sticky notes", "widgets", "reminders", "lists"}},
        {"Sun AND Moon and Stars", {"sun", "moon", "stars"}},
        {"Pain et Chocolat, Croissants; Tartes", {"pain", "chocolat", "croissants", "tartes"}},
        {"Andes Maps / Land Sea", {"andes maps", "land sea"}},
        {"Photo-Editor (Pro)!", {"photo-editor", "pro"}},
        {"Calm\u2013Sleep \u2014 Focus? Yes+No", {"calm", "sleep", "focus", "yes", "no"}},
        {"Caf\u00e9   Cr\u00e8me\u00a0Br\u00fbl\u00e9e", {"caf\u00e9 cr\u00e8me br\u00fbl\u00e9e"}},
        {"Notes 2024: 2025", {"notes 2024"}},
        {"One Two Three Four Five: Six", {"six"}},
        {"Notes: notes", {"notes", "notes"}},
        {"", {}},
    };
    for (const auto& [text, phrases] : cases)
        EXPECT_EQ(OnboardingKeywords::phrases(text), phrases) << text;
}

TEST(OnboardingKeywords, TheListingCandidatesOfANameAndSubtitle) {
    using Candidates = std::vector<KeywordCandidate>;
    // Phrases of the name come before those of the subtitle, and a subtitle phrase equal to an
    // earlier one is dropped. When a name is one overlong phrase, its first word that is no
    // article stands in: "The Ultimate Planner For Busy Parents Everywhere" gives "ultimate". A
    // name of numbers alone gives nothing, even by that route.
    const struct {
        std::string name;
        std::optional<std::string> subtitle;
        Candidates candidates;
    } cases[] = {
        {"Habit Tracker: Daily Goals & Streaks",
         "Build habits - stay on track",
         {fromName("habit tracker"), fromName("daily goals"), fromName("streaks"),
          fromSubtitle("build habits"), fromSubtitle("stay on track")}},
        // Equal after composition and lower-casing: the name's phrase stays.
        {"Caf\u00e9 Notes",
         "CAFE\u0301 NOTES | Journal",
         {fromName("caf\u00e9 notes"), fromSubtitle("journal")}},
        {"The Ultimate Planner For Busy Parents Everywhere", std::nullopt, {fromName("ultimate")}},
        {"L\u2019Atelier des Chefs du Monde Entier", std::nullopt, {fromName("l\u2019atelier")}},
        {"2024 / 2025", std::nullopt, {}},
        {"", std::nullopt, {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(OnboardingKeywords::listing(test.name, test.subtitle), test.candidates) << test.name;
}

TEST(OnboardingKeywords, PreselectionTakesTheFirstTenListingCandidates) {
    // A suggestion stands at the very front to show that it is passed over and takes none of the
    // ten places.
    std::vector<KeywordCandidate> candidates = {suggested("habit coach", "habit")};
    // Twelve listing candidates, odd ones from the name and even ones from the subtitle, two more
    // than are taken. Both sources count alike, in list order.
    for (int i = 1; i <= 12; ++i)
        candidates.push_back(i % 2 ? fromName("Word " + std::to_string(i))
                                   : fromSubtitle("word " + std::to_string(i)));
    const Texts keys = OnboardingKeywords::preselected(candidates);
    ASSERT_EQ(keys.size(), 10u);
    // The candidate reads "Word 1": what comes back are keys in lower case and not the displayed
    // texts.
    EXPECT_EQ(keys.front(), "word 1");
    EXPECT_EQ(keys.back(), "word 10");
}

TEST(OnboardingKeywords, TheQueriesAskedOfTheStoresAutocomplete) {
    // Each phrase is asked as a whole and then by its first word, so "habit tracker" gives "habit
    // tracker" and "habit". The later "Habit" adds nothing, because that query is already there.
    // "your app" and "free" give no query at all. The double space in "daily  goals" is kept as it
    // stands.
    const std::vector<KeywordCandidate> listing = {fromName("habit tracker"), fromName("your app"),
                                                   fromSubtitle("Habit"), fromSubtitle("daily  goals"),
                                                   fromSubtitle("free")};
    EXPECT_EQ(OnboardingKeywords::prefixes(listing),
              (Texts{"habit tracker", "habit", "daily  goals", "daily"}));
    EXPECT_TRUE(OnboardingKeywords::prefixes({}).empty());
}

TEST(OnboardingKeywords, SuggestionsJoinTheListingSixPerQueryAtMost) {
    const std::vector<KeywordCandidate> listing = {fromName("habit tracker"), fromSubtitle("daily goals")};
    // The limit of six counts accepted suggestions. Under "habit", the first five are dropped,
    // being blank, already in the listing or broken up by punctuation; then "Habit A" to "habit f"
    // fill the six places and "habit g" is left out. "HABIT A" under the second query repeats an
    // accepted one. "unasked" is no query of this listing, so its entry is ignored.
    const std::map<std::string, Texts> suggestions = {
        {"habit",
         {" Habit Tracker \n", "  ", "habit: tracker", "Habit Tracker | Planner", "habit \u2013 coach",
          "Habit A", "habit b", "habit c", "habit d", "habit e", "habit f", "habit g"}},
        {"daily goals", {"daily goals app", "HABIT A"}},
        {"unasked", {"never"}},
    };
    // The suggestions follow the order of the queries and not that of the map, where "daily goals"
    // would sort before "habit". Each keeps the store's spelling, as in "Habit A", and is
    // attributed to the query that brought it first.
    const std::vector<KeywordCandidate> expected = {
        fromName("habit tracker"),
        fromSubtitle("daily goals"),
        suggested("Habit A", "habit"),
        suggested("habit b", "habit"),
        suggested("habit c", "habit"),
        suggested("habit d", "habit"),
        suggested("habit e", "habit"),
        suggested("habit f", "habit"),
        suggested("daily goals app", "daily goals"),
    };
    EXPECT_EQ(OnboardingKeywords::candidates(listing, suggestions), expected);
    EXPECT_EQ(OnboardingKeywords::candidates(listing, {}), listing);
}

TEST(OnboardingKeywords, TheNextProposalsToCheck) {
    std::vector<KeywordCandidate> candidates;
    for (int i = 0; i < 30; ++i)
        candidates.push_back(suggested("word " + std::to_string(i), "word"));
    // Differs from "word 0" in case and source only, so it has the same key, and the earlier
    // candidate is the one that stays.
    candidates.insert(candidates.begin() + 1, fromName("WORD 0"));  // the same proposal again
    const std::vector<KeywordCandidate> next =
        OnboardingKeywords::toCheck(candidates, {"word 2", "word 5"}, OnboardingKeywords::checkCap);
    // Of the 30 distinct words, two are already checked and 28 remain, which the cap cuts to 24.
    // Words 0 to 25 without 2 and 5 make those 24, so the last one is "word 25".
    ASSERT_EQ(next.size(), 24u);
    EXPECT_EQ(next[0], suggested("word 0", "word"));
    EXPECT_EQ(next[1], suggested("word 1", "word"));
    EXPECT_EQ(next[2], suggested("word 3", "word"));
    EXPECT_EQ(next.back(), suggested("word 25", "word"));
    EXPECT_TRUE(OnboardingKeywords::toCheck(candidates, {}, 0).empty());
}

TEST(OnboardingKeywords, AGenericWordAddsNothingToAPick) {
    const std::vector<KeywordCandidate> picks = {fromName("habit tracker")};
    // True when a text holds all words of a pick, in any order, and whatever it adds is generic.
    // "Tracker Habit" adds nothing and counts too. "habit tracker for kids" fails because of
    // "kids"; "habit" and "tracker app" fail because a word of the pick is missing.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"habit tracker app", true}, {"Tracker Habit", true},           {"free habit tracker pro", true},
        {"habit tracker für", true}, {"habit tracker for kids", false}, {"habit", false},
        {"tracker app", false},
    };
    for (const auto& [text, generic] : cases)
        EXPECT_EQ(OnboardingKeywords::onlyAddsAGenericWord(text, picks), generic) << text;
    // With no picks there is nothing to add to, so the answer is false.
    EXPECT_FALSE(OnboardingKeywords::onlyAddsAGenericWord("habit tracker", {}));
}

// A habit app called Streaks, its listing phrases and what the store suggested for them.
std::vector<KeywordCandidate> streaksCandidates() {
    // The order matters, since the chosen keys below follow it. The list mixes what the choice has
    // to tell apart: the brand, suggestions typed from the brand, generic additions such as "app"
    // and "free", a text with a colon, and suggestions that add a word of their own.
    return {
        fromName("streaks"),
        fromName("habit tracker"),
        suggested("streaks habit tracker", "streaks"),
        suggested("habit tracker app", "habit tracker"),
        suggested("habit tracker for kids", "habit tracker"),
        suggested("habit tracker: planner", "habit tracker"),
        suggested("habit tracker planner", "habit tracker"),
        suggested("habit tracker journal", "habit tracker"),
        suggested("habit tracker widget", "habit tracker"),
        suggested("habit free", "habit"),
        suggested("habit builder", "habit"),
        suggested("habit planner daily", "habit"),
        suggested("habit coach", "habit"),
    };
}

// Listing phrases come first in the result and suggestions after them, both as lower-case keys.
// With the shared candidates, "streaks" goes because it is the brand, and "habit tracker app" and
// "habit free" go because their extra word is generic.
TEST(OnboardingKeywords, ChooseForMeKeepsTheListingWithoutTheBrandAndAddsMeaningfulSuggestions) {
    const struct {
        const char* what;
        std::vector<KeywordCandidate> candidates;
        // The part before the separator acts as the short name: "Streaks: Habit Tracker" gives
        // "Streaks", and "Notes Daily - Journal" gives "Notes Daily". In the latter case the
        // suggestion "Notes Daily" is left out, while "daily habit", which only shares a word with
        // it, stays.
        Texts names;
        // When present, a suggestion stays only if the description contains the words it adds.
        // "planner" and "kids" are there, "journal" and "builder" are not, and "habit planner
        // daily" falls because of "daily". Listing phrases need no such backing: "habit tracker"
        // stays although the description mentions neither word.
        std::optional<std::string> about;
        // Counts listing phrases and suggestions together: with 2, "habit tracker" leaves room for
        // a single suggestion.
        int64_t cap;
        Texts keys;
    } cases[] = {
        {"without a description",
         streaksCandidates(),
         {"Streaks: Habit Tracker"},
         std::nullopt,
         10,
         {"habit tracker", "habit tracker for kids", "habit tracker planner", "habit tracker journal",
          "habit builder", "habit planner daily"}},
        {"with a description, only words it backs",
         streaksCandidates(),
         {"Streaks: Habit Tracker"},
         "A planner for kids who build routines.",
         10,
         {"habit tracker", "habit tracker for kids", "habit tracker planner"}},
        {"at most the cap",
         streaksCandidates(),
         {"Streaks: Habit Tracker"},
         std::nullopt,
         2,
         {"habit tracker", "habit tracker for kids"}},
        {"nothing but the brand",
         {fromName("streaks"), suggested("streaks app", "streaks"), suggested("streaks widget", "streaks")},
         {"Streaks"},
         std::nullopt,
         10,
         {"streaks"}},
        {"a brand suggestion is never chosen",
         {fromName("daily"), suggested("daily habit", "daily"), suggested("Notes Daily", "daily")},
         {"Notes Daily - Journal"},
         std::nullopt,
         10,
         {"daily", "daily habit"}},
        {"a Japanese word differing from its query",
         {fromName("\u65e5\u8a18"), suggested("\u65e5\u8a18", "\u65e5\u8a18"),
          suggested("\u65e5\u8a18\u5e33", "\u65e5\u8a18"),
          suggested("\u65e5\u8a18 \u30a2\u30d7\u30ea", "\u65e5\u8a18"),
          suggested("\u65e5\u8a18 \u7121\u6599", "\u65e5\u8a18")},
         {"Nikki: \u65e5\u8a18"},
         std::nullopt,
         10,
         {"\u65e5\u8a18", "\u65e5\u8a18\u5e33", "\u65e5\u8a18 \u30a2\u30d7\u30ea"}},
        {"no candidate", {}, {"Streaks"}, std::nullopt, 10, {}},
    };
    // Two rows show the edges. If the brand is the only listing phrase, it is kept after all, so
    // the choice does not come out empty, but its suggestions still go. In the Japanese row, a
    // suggestion equal to its query is not listed twice, while one that extends the query without
    // a space counts as a different word.
    for (const auto& test : cases)
        EXPECT_EQ(OnboardingKeywords::chooseForMe(test.candidates, test.names, test.about, test.cap),
                  test.keys)
            << test.what;
}

TEST(OnboardingKeywords, ASuggestionOfTheShortNameIsNeverChosen) {
    // "Streaks" is the short name: its phrase goes, and so does every suggestion typed from it.
    const Texts keys =
        OnboardingKeywords::chooseForMe(streaksCandidates(), {"Streaks: Habit Tracker"}, std::nullopt, 10);
    // The keys are in lower case, so a plain search for "streaks" is enough. It would also catch
    // "streaks habit tracker", which contains a listing phrase but was typed from the brand.
    for (const std::string& key : keys)
        EXPECT_EQ(key.find("streaks"), std::string::npos) << key;
}

TEST(OnboardingKeywords, TheChipOfACheckedProposal) {
    const Competition crowded{126, 10, Competition::Level::medium};  // difficulty 42
    const struct {
        const char* what;
        std::optional<Ideas::Checked> checked;
        // The chip's short text, made of the rank and the difficulty where each is known and
        // joined by a dot when both are. No value means there is nothing to show: the proposal is
        // unchecked or unavailable, or has neither part.
        std::optional<textcases::TextPair> detail;
        // The same facts as full sentences. A corrected search gives no rank, so only the
        // difficulty sentence remains.
        std::optional<textcases::TextPair> help;
    } cases[] = {
        {"ranked third", Ideas::Checked::of(ObservationStatus::measured(3), crowded),
         textcases::TextPair{"3rd \u00b7 42/100", "3e \u00b7 42/100"},
         textcases::TextPair{"Today, your app is 3rd in this search. Difficulty 42/100.",
                             "Aujourd'hui, ton app est 3e sur cette recherche. Difficult\u00e9 42/100."}},
        {"first, unknown competition", Ideas::Checked::of(ObservationStatus::measured(1), std::nullopt),
         textcases::TextPair{"1st", "1er"},
         textcases::TextPair{"Today, your app is 1st in this search.",
                             "Aujourd'hui, ton app est 1er sur cette recherche."}},
        {"beyond the cap", Ideas::Checked::of(ObservationStatus::notRanked(30), std::nullopt),
         textcases::TextPair{"30+", "30+"},
         textcases::TextPair{
             "Today, your app isn\u2019t in the first 30 results of this search.",
             "Aujourd'hui, ton app n'est pas dans les 30 premiers r\u00e9sultats de cette recherche."}},
        {"corrected, with competition", Ideas::Checked::of(ObservationStatus::corrected("habit"), crowded),
         textcases::TextPair{"42/100", "42/100"},
         textcases::TextPair{"Difficulty 42/100.", "Difficult\u00e9 42/100."}},
        {"corrected, nothing known", Ideas::Checked::of(ObservationStatus::corrected("habit"), std::nullopt),
         std::nullopt, std::nullopt},
        {"unavailable", Ideas::Checked::unavailable(), std::nullopt, std::nullopt},
        {"not checked", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& test : cases) {
        // The ordinals differ by language, "1st" and "3rd" against "1er" and "3e", so each row is
        // checked in both.
        for (const UILanguage language : {UILanguage::en, UILanguage::fr}) {
            const bool english = language == UILanguage::en;
            const auto expected =
                [&](const std::optional<textcases::TextPair>& pair) -> std::optional<std::string> {
                if (!pair)
                    return std::nullopt;
                return english ? pair->en : pair->fr;
            };
            // Both texts are built inside the callback, while the chosen language is in force. The
            // checked value itself carries no wording, so one value serves both languages.
            textcases::in(language, [&] {
                EXPECT_EQ(OnboardingKeywords::detail(test.checked), expected(test.detail)) << test.what;
                EXPECT_EQ(OnboardingKeywords::detailHelp(test.checked), expected(test.help)) << test.what;
            });
        }
    }
}

TEST(OnboardingKeywords, TheWordSetsAndTheCandidateKey) {
    // The sizes pin the word sets: adding or removing a word means changing the number here as
    // well.
    EXPECT_EQ(OnboardingKeywords::articles().size(), 17u);
    EXPECT_EQ(OnboardingKeywords::genericElsewhere().size(), 11u);
    EXPECT_EQ(OnboardingKeywords::genericWords().size(), 30u);
    EXPECT_TRUE(OnboardingKeywords::genericWords().contains("f\u00fcr"));
    EXPECT_EQ(OnboardingKeywords::key("CAFE\u0301 Cr\u00e8me"), "caf\u00e9 cr\u00e8me");
    // The id ignores the source, so the same phrase from the name and from the subtitle is one
    // candidate.
    EXPECT_EQ((KeywordCandidate{"Caf\u00e9", Source::name()}).id(),
              (KeywordCandidate{"CAFE\u0301", Source::subtitle()}).id());
    // Unlike the phrases, the words split at a hyphen inside a word, and a number counts as a
    // word.
    EXPECT_EQ(OnboardingKeywords::words("Caf\u00e9-Cr\u00e8me 2 go!"),
              (Texts{"caf\u00e9", "cr\u00e8me", "2", "go"}));
}

}  // namespace OnboardingKeywordsTests
}  // namespace quorvel
