/*
 * Pins down how a search term is recognised as the name of an app. AppTitle::separators lists the
 * texts that split a store title, isName compares a term with the titles or with the part before
 * the separator, and looksLikeATitle asks just whether a separator occurs in the term.
 * NicheFinder's phrase joins the two: either a title-like shape or a match with one of its top
 * apps makes it an app name. The tests share no state, and most of them run through a table of
 * cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Search/AppTitle.h"

using namespace quorvel;

namespace {

TEST(AppTitle, SeparatorsAreTheFiveTextsInOrder) {
    // The last two entries are the UTF-8 bytes of the en dash and the em dash, with a space on
    // both sides.
    const std::vector<std::string> expected = {":", "|", " - ", " \xE2\x80\x93 ", " \xE2\x80\x94 "};
    // The sizes are asserted first, because the loop uses the index of one list on the other.
    ASSERT_EQ(AppTitle::separators.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(AppTitle::separators[i], expected[i]) << i;
}

TEST(AppTitle, IsNameMatchesAWholeTitleOrTheNameBeforeItsSeparator) {
    struct Case {
        std::string term;
        std::vector<std::string> titles;
        bool expected;
    };
    const std::vector<std::string> moon = {"Moon Notes: Daily Journal"};
    // Case, accents, character width and extra white space don't count, so "MOON   notes" equals
    // "Moon Notes". The name has to match as a whole: "moon" is not enough for it.
    const std::vector<Case> cases = {
        {"moon notes", moon, true},
        {"daily journal", moon, false},
        {"Moon Notes: Daily Journal", moon, true},
        {"moon", moon, false},
        {"  moon notes\n", moon, true},
        {"MOON   notes", moon, true},
        {"cafe", {"Café"}, true},
        {"café noir", {"Cafe Noir - Sip & Relax"}, true},
        {"ｍｏｏｎ notes", moon, true},
        {"moon notes", {"Moon Notes | Journal"}, true},
        {"moon notes", {"Moon Notes \u2013 Journal"}, true},
        {"moon notes", {"Moon Notes \u2014 Journal"}, true},
        // A bare hyphen or dash without spaces does not separate.
        {"notes", {"Notes-App: Pro"}, false},
        {"moon", {"Moon\u2013Notes"}, false},
        {"notes-app", {"Notes-App: Pro"}, true},
        // The earliest separator cuts, whichever comes first in the list.
        {"moon", {"Moon | Notes: Journal"}, true},
        {"moon | notes", {"Moon | Notes: Journal"}, false},
        // Later titles are looked at too; a title with an empty name is passed over.
        {"moon notes", {"Sun Diary: Notes", "Moon Notes"}, true},
        {"moon", {": Moon"}, false},
        {"", moon, false},
        {" \n", moon, false},
        {"moon notes", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppTitle::isName(c.term, c.titles), c.expected)
            << "term \"" << c.term << "\", first title \"" << (c.titles.empty() ? "" : c.titles[0]) << "\"";
    }
}

TEST(AppTitle, LooksLikeATitleWhenAnySeparatorOccurs) {
    struct Case {
        std::string term;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"best notes | free", true},
        {"notes: daily", true},
        {"notes - daily", true},
        {"notes \u2013 daily", true},
        {"notes \u2014 daily", true},
        {"notes-app", false},
        {"notes\u2013daily", false},
        {"notes \u2014daily", false},
        {"notes", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppTitle::looksLikeATitle(c.term), c.expected) << "\"" << c.term << "\"";
}

// Sets just the term and the top apps and leaves the other fields at their defaults.
NicheFinder::Phrase phraseOf(std::string term, std::vector<NicheFinder::TopApp> top) {
    NicheFinder::Phrase phrase;
    phrase.term = std::move(term);
    phrase.top = std::move(top);
    return phrase;
}

TEST(NicheFinderPhrase, IsAppNameWhenTitleShapedOrTheNameOfATopApp) {
    const std::vector<NicheFinder::TopApp> top = {
        {"111111111", "Sun Diary", std::nullopt, 4.5, 120},
        {"222222222", "Moon Notes: Daily Journal", std::nullopt, std::nullopt, std::nullopt},
    };
    EXPECT_TRUE((phraseOf("moon notes", top).isAppName()));
    // "Sun Diary" has no separator, so its whole title is the name. "moon notes" above matches the
    // second app, which shows that the search goes past the first.
    EXPECT_TRUE((phraseOf("Sun Diary", top).isAppName()));
    EXPECT_FALSE((phraseOf("daily journal", top).isAppName()));
    EXPECT_TRUE((phraseOf("best notes | free", {}).isAppName()));
    // The same term as in the first check, now without top apps: it has no separator either, so
    // nothing is left to make it a name.
    EXPECT_FALSE((phraseOf("moon notes", {}).isAppName()));
}

}  // namespace
