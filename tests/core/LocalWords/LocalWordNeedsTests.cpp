// Which tracked keywords need a local word, on small hand-built databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/LocalWords/LocalWords+Needs.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testing::ReadModelRig;

// Builds small sets of tracked phrases, asks which of them need a local word, and compares the
// answer with the expected needs. The fixture owns a database rig with one app of the user's and
// one competitor, and its helper creates a concept's phrases market by market and tracks them. A
// test then reads the full list, the need of a single phrase, or both. Phrases and trackings have
// to be in place before that read, and their order of creation can decide which sibling counts as
// the source.
constexpr const char* since = "2026-01-05";

// One line per need: concept, market, foreign or copied, the source's market.
std::vector<std::string> summary(const std::vector<LocalWordNeed>& needs) {
    std::vector<std::string> lines;
    for (const LocalWordNeed& need : needs)
        lines.push_back(need.concept_ + " " + need.phrase.market.key() +
                        (need.foreign ? " foreign" : " copied") +
                        (need.source ? " from " + need.source->key() : ""));
    return lines;
}

// The rig stays the first member: members are initialized in the order of their declaration, and
// both apps are created through it. The trailing true marks an app as the user's own, which
// decides whether its keywords can need a word at all.
struct Needs : ::testing::Test {
    ReadModelRig rig;
    TrackedApp mine = rig.app(Store::appStore, "101", "Zorbix: Calorie Counter", true);
    TrackedApp rival = rig.app(Store::appStore, "202", "Calorie Counter - Pro");

    // The concept's phrase in each market, in order, tracked by the apps.
    std::vector<Phrase> tracked(const std::string& concept_, const std::vector<Market>& markets,
                                const std::string& text, const std::vector<TrackedApp>& by) const {
        // The result follows the order of the markets, so with {us, de} phrases[1] is the German
        // phrase. That order is also the order of creation, which the choice of a source depends
        // on.
        std::vector<Phrase> phrases;
        for (const Market& market : markets) {
            phrases.push_back(rig.phraseOf(concept_, market, text));
            for (const TrackedApp& app : by)
                rig.track(app, phrases.back(), since);
        }
        return phrases;
    }
};

TEST_F(Needs, AKeywordCopiedFromTheUnitedStatesIntoGermanyNeedsOne) {
    const auto phrases =
        tracked("calorie tracker", {Market::appStore("us", "en"), Market::appStore("de", "de")},
                "calorie tracker", {mine, rival});
    const std::vector<LocalWordNeed> needs = LocalWords::needs(*rig.db);
    // Only the German phrase is listed: the American one is in a language searched in its own
    // market and so needs nothing.
    ASSERT_EQ(needs.size(), 1u);
    const LocalWordNeed& need = needs[0];
    EXPECT_EQ(need.phrase, phrases[1]);
    EXPECT_EQ(need.concept_, "calorie tracker");
    EXPECT_EQ(need.source, Market::appStore("us", "en"));
    EXPECT_FALSE(need.foreign);
    // A competitor's tracking is listed beside the user's once the phrase has a need, while the
    // narrower list holds the user's apps alone.
    EXPECT_EQ(need.appIDs, (std::vector<int64_t>{*mine.id, *rival.id}));
    EXPECT_EQ(need.mine, (std::vector<int64_t>{*mine.id}));
    EXPECT_EQ(need.id(), *phrases[1].id);
    // The phrase was created for the market us/en, yet Spanish comes back too: the languages are
    // those searched in the source's market, not the one it was entered with.
    EXPECT_EQ(need.from(), (std::vector<std::string>{"en", "es"}));  // the languages of its source
}

// The cases pile up in one database and a single check at the end covers them, so a case that
// wrongly needs a word shows up there by its concept and market.
TEST_F(Needs, WhatNeedsNothing) {
    // Same language searched there.
    tracked("meal planner", {Market::appStore("us", "en"), Market::appStore("gb", "en")}, "meal planner",
            {mine});
    // Only a competitor tracks it.
    tracked("counter", {Market::appStore("fr", "fr")}, "счетчик калорий", {rival});
    // The same us-to-de copy that gives a need when the user's app tracks it; here the tracker
    // alone makes the difference.
    tracked("diet", {Market::appStore("us", "en"), Market::appStore("de", "de")}, "diet", {rival});
    // The one-word name of a followed app before ":".
    tracked("zorbix", {Market::appStore("us", "en"), Market::appStore("de", "de")}, "Zorbix", {mine});
    // Every word is a word of one of the user's apps' label.
    const TrackedApp labelled =
        rig.app(Store::appStore, "103", "PhotoMagic - Edit Pictures", true, "Photo Editor");
    // The words stand in the reverse order of the label "Photo Editor": they are matched one by
    // one, not as a phrase.
    tracked("editor", {Market::appStore("us", "en"), Market::appStore("de", "de")}, "editor photo",
            {labelled});
    // Kept as written, or already swapped for a local word.
    const auto kept =
        tracked("water", {Market::appStore("us", "en"), Market::appStore("de", "de")}, "water", {mine});
    const auto used =
        tracked("steps", {Market::appStore("us", "en"), Market::appStore("de", "de")}, "steps", {mine});
    // The row goes to the German phrase, the one that would otherwise be listed. The American one
    // needs no row, being in a language of its market.
    rig.sql("INSERT INTO local_word (phrase_id, keep) VALUES (" + std::to_string(*kept[1].id) + ", 1);");
    rig.sql("INSERT INTO local_word (phrase_id, used_phrase_id, used_on) VALUES (" +
            std::to_string(*used[1].id) + ", " + std::to_string(*used[0].id) + ", '2026-02-01');");
    // Cyrillic where Arabic is searched too: Arabic has no letter set, so nothing is foreign there.
    tracked("counter", {Market::appStore("ae", "ar")}, "счетчик", {mine});
    EXPECT_EQ(summary(LocalWords::needs(*rig.db)), std::vector<std::string>{});
}

TEST_F(Needs, NamesThatDoNotExcludeAKeyword) {
    // "Calorie Counter - Pro" cuts to two words: no brand key.
    tracked("calorie counter", {Market::appStore("us", "en"), Market::appStore("de", "de")},
            "calorie counter", {mine});
    // One word more than the label.
    const TrackedApp labelled =
        rig.app(Store::appStore, "103", "PhotoMagic - Edit Pictures", true, "Photo Editor");
    // Two of the three words are in the label, but "pro" is not, and one word outside it is enough
    // to keep the need.
    tracked("photo editor pro", {Market::appStore("us", "en"), Market::appStore("de", "de")},
            "photo editor pro", {labelled});
    EXPECT_EQ(summary(LocalWords::needs(*rig.db)),
              (std::vector<std::string>{"calorie counter ios:de copied from ios:us",
                                        "photo editor pro ios:de copied from ios:us"}));
}

// With one market there is no sibling to have been copied from. The letters alone make the phrase
// foreign, and from() then falls back on the languages the phrase is written in.
TEST_F(Needs, ACyrillicKeywordInFranceIsForeignWithoutASource) {
    tracked("counter", {Market::appStore("fr", "fr")}, "счетчик калорий", {mine});
    const std::vector<LocalWordNeed> needs = LocalWords::needs(*rig.db);
    ASSERT_EQ(needs.size(), 1u);
    EXPECT_TRUE(needs[0].foreign);
    EXPECT_FALSE(needs[0].source);
    EXPECT_EQ(needs[0].from(), needs[0].written);
}

// Concepts sort without regard to case: by bytes "Budget" would come before "abs". Countries do
// not sort by code, since fr comes before de here, and within Germany the App Store precedes
// Google Play.
TEST_F(Needs, OrderedByConceptThenCountryThenStore) {
    const TrackedApp play = rig.app(Store::googlePlay, "com.zorbix", "Zorbix", true);
    tracked("Budget", {Market::appStore("us", "en")}, "budget", {mine});
    // This phrase is created before the App Store's German one and still has to be listed after
    // it. Its source is the App Store phrase of the United States, so a source may come from the
    // other store.
    tracked("Budget", {Market::googlePlay("de", "de")}, "budget", {play});
    tracked("Budget", {Market::appStore("de", "de"), Market::appStore("fr", "fr")}, "budget", {mine});
    tracked("abs", {Market::appStore("us", "en"), Market::appStore("jp", "ja")}, "abs workout", {mine});
    EXPECT_EQ(summary(LocalWords::needs(*rig.db)), (std::vector<std::string>{
                                                       "abs ios:jp copied from ios:us",
                                                       "Budget ios:fr copied from ios:us",
                                                       "Budget ios:de copied from ios:us",
                                                       "Budget android:de copied from ios:us",
                                                   }));
}

// The order of the markets in the call is what makes the British phrase the earliest; with the
// United States first, the expected source would change.
TEST_F(Needs, TheEarliestNativeSiblingIsTheSource) {
    // The British phrase came first: it is the source and the home of the German copy; the American
    // one has the same home, but English is searched in the United States.
    tracked("sleep",
            {Market::appStore("gb", "en"), Market::appStore("us", "en"), Market::appStore("de", "de")},
            "sleep sounds", {mine});
    EXPECT_EQ(summary(LocalWords::needs(*rig.db)),
              (std::vector<std::string>{"sleep ios:de copied from ios:gb"}));
}

// The broken row belongs to an Italian phrase that nobody tracks and that could have no need
// itself. The records are read as a whole, so it still fails the read instead of being skipped.
TEST_F(Needs, ABadLocalWordRowFailsTheRead) {
    tracked("calorie tracker", {Market::appStore("us", "en"), Market::appStore("de", "de")},
            "calorie tracker", {mine});
    const Phrase other = rig.phrase(Market::appStore("it", "it"), "other");
    rig.sql("INSERT INTO local_word (phrase_id, words) VALUES (" + std::to_string(*other.id) + ", 'oops');");
    EXPECT_THROW(LocalWords::needs(*rig.db), StorageError);
}

// Two ways to the same answer are held together here: the full list and the query for one phrase.
// Of the eleven phrases three have a need, the two copies of "calorie tracker" in Germany and
// France and the Cyrillic keyword; for the other eight the single query has to return nothing.
TEST_F(Needs, OnePhrasesNeedIsItsEntryAmongAllTheNeeds) {
    const TrackedApp play = rig.app(Store::googlePlay, "com.zorbix", "Zorbix", true);
    std::vector<Phrase> phrases;
    const auto add = [&](const std::vector<Phrase>& more) {
        phrases.insert(phrases.end(), more.begin(), more.end());
    };
    add(tracked("calorie tracker", {Market::appStore("us", "en"), Market::appStore("de", "de")},
                "calorie tracker", {mine, rival}));
    add(tracked("calorie tracker", {Market::googlePlay("fr", "fr")}, "calorie tracker", {play}));
    add(tracked("counter", {Market::appStore("fr", "fr")}, "счетчик калорий", {mine}));
    add(tracked("diet", {Market::appStore("us", "en"), Market::appStore("de", "de")}, "diet", {rival}));
    add(tracked("zorbix", {Market::appStore("us", "en"), Market::appStore("de", "de")}, "Zorbix", {mine}));
    const auto kept =
        tracked("water", {Market::appStore("us", "en"), Market::appStore("de", "de")}, "water", {mine});
    add(kept);
    rig.sql("INSERT INTO local_word (phrase_id, keep) VALUES (" + std::to_string(*kept[1].id) + ", 1);");
    phrases.push_back(
        rig.phraseOf("sleep", Market::appStore("it", "it"), "sleep sounds"));  // tracked by none

    const std::vector<LocalWordNeed> all = LocalWords::needs(*rig.db);
    ASSERT_EQ(all.size(), 3u);
    for (const Phrase& phrase : phrases) {
        // An entry equal to end() means that no need is expected for this phrase. The assertion
        // below stops the test when the two disagree, so the entry is dereferenced only where it
        // exists.
        const auto entry = std::find_if(all.begin(), all.end(),
                                        [&](const LocalWordNeed& need) { return need.id() == *phrase.id; });
        const std::optional<LocalWordNeed> one = LocalWords::need(*rig.db, *phrase.id);
        ASSERT_EQ(one.has_value(), entry != all.end()) << phrase.market.key() << " " << phrase.text;
        if (one) {
            EXPECT_EQ(one->phrase, entry->phrase);
            EXPECT_EQ(one->concept_, entry->concept_);
            EXPECT_EQ(one->source, entry->source);
            EXPECT_EQ(one->foreign, entry->foreign);
            EXPECT_EQ(one->appIDs, entry->appIDs);
            EXPECT_EQ(one->mine, entry->mine);
        }
    }
    // An id that names no phrase gives an empty answer, not an exception.
    EXPECT_FALSE(LocalWords::need(*rig.db, 9999));
}

}  // namespace
}  // namespace quorvel
