// Candidate phrases from chart app names and store suggestions, and the score of a searched phrase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Catalogue/NicheFinder.h"

using namespace quorvel;

namespace {

using Candidate = NicheFinder::Candidate;
using Entry = AppStoreCharts::Entry;
using Source = NicheFinder::Source;

// The position comes last here, though Entry takes it before the developer, so that cases where
// rank plays no part can leave it at 1. Entry's third field stays empty throughout.
Entry app(std::string id, std::string name, std::optional<std::string> developer, int64_t position = 1) {
    return Entry{std::move(id), std::move(name), std::nullopt, position, std::move(developer)};
}

// The words of a name, part by part, a gap written as "_".
std::vector<std::vector<std::string>> shownWords(const std::string& name) {
    std::vector<std::vector<std::string>> out;
    for (const auto& part : NicheFinder::words(name)) {
        std::vector<std::string> words;
        // A gap is an empty optional that keeps its place in the part, so "Best Photo App" reads
        // as "_", "photo", "_" and not as the single word "photo".
        for (const auto& word : part)
            words.push_back(word ? word->shown : "_");
        out.push_back(words);
    }
    return out;
}

std::vector<std::string> termsOf(const std::vector<Candidate>& list) {
    std::vector<std::string> out;
    for (const Candidate& candidate : list)
        out.push_back(candidate.term);
    return out;
}

bool holds(const std::vector<Candidate>& list, const std::string& term) {
    for (const Candidate& candidate : list)
        if (candidate.term == term)
            return true;
    return false;
}

TEST(NicheFinderTerms, WordsOfANamePartByPart) {
    using Words = std::vector<std::vector<std::string>>;
    // The colon and the ampersand each close a part, as does a dash with spaces around it in the
    // next case. The hyphen inside "Photo-Editor" closes nothing and stays in the word.
    EXPECT_EQ(shownWords("Dreamy: Sleep & Meditation"), (Words{{"dreamy"}, {"sleep"}, {"meditation"}}));
    EXPECT_EQ(shownWords("Photo Editor - Collage Maker"), (Words{{"photo", "editor"}, {"collage", "maker"}}));
    // "Best", "App", "Pro", "2" and "Go" turn into gaps instead of vanishing, so words on either
    // side of one do not become neighbours.
    EXPECT_EQ(shownWords("Best Photo App"), (Words{{"_", "photo", "_"}}));
    EXPECT_EQ(shownWords("Photo-Editor Pro"), (Words{{"photo-editor", "_"}}));
    EXPECT_EQ(shownWords("Tiny 2 Go"), (Words{{"tiny", "_", "_"}}));

    // Each word carries its spelling in the name ("Dreamy") beside the lowercase form that is
    // shown. The first mark belongs to the opening word of the whole name: "sleep" opens the
    // second part and is not marked.
    const auto dreamy = NicheFinder::words("Dreamy: Sleep & Meditation");
    EXPECT_TRUE(dreamy[0][0]->first);
    EXPECT_EQ(dreamy[0][0]->text, "Dreamy");
    EXPECT_FALSE(dreamy[1][0]->first);
    // A first word that is a gap leaves no word marked first.
    const auto best = NicheFinder::words("Best Photo App");
    EXPECT_FALSE(best[0][1]->first);
}

TEST(NicheFinderTerms, WhatLooksLikeABrand) {
    struct Case {
        const char* word;
        bool first;
        bool brand;
    };
    // A capital after a small letter, four capitals, or letters with digits look like a brand.
    // Three capitals, digits alone or one leading capital do not. The plain word "photo" does once
    // it is marked first. É counts as a capital, so "ÉCOLE" is judged like "KORA".
    const std::vector<Case> cases = {
        {"PixLab", false, true}, {"KORA", false, true},   {"ABC", false, false},   {"Math42", false, true},
        {"photo", false, false}, {"photo", true, true},   {"Photo", false, false}, {"42", false, false},
        {"ÉCOLE", false, true},  {"École", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NicheFinder::looksLikeABrand(c.word, c.first), c.brand) << c.word;
}

TEST(NicheFinderTerms, NameTermsByHowManyAppsShareThem) {
    // Apps 1, 2 and 3 hold "sleep sounds" in a row, which gives the pair and both its words a
    // count of 3. "Pro" is a gap and forms no term.
    const std::vector<Entry> chart = {
        app("1", "Dreamy: Sleep Sounds", "Dream Co", 1),
        app("2", "Calm Sleep Sounds", "Calm Inc", 2),
        app("3", "Night Sleep Sounds Pro", "Night Ltd", 3),
        app("1", "Dreamy: Again", "Dream Co", 9),  // a second row of an app is not read
        app("4", "Dreamy Noise", "Dream Co", 4),
    };
    const NicheFinder::Terms terms = NicheFinder::terms(chart);
    // First words of one developer each are brands; dreamy though two apps use it.
    EXPECT_EQ(terms.brands, (std::set<std::string>{"calm", "dreamy", "night"}));
    // Both apps with "dreamy" come from Dream Co, so the word stays a brand and takes the pair
    // "dreamy noise" with it. "noise" alone is kept, with a count of 1.
    EXPECT_FALSE(holds(terms.kept, "dreamy"));
    EXPECT_FALSE(holds(terms.kept, "dreamy noise"));
    EXPECT_FALSE(holds(terms.kept, "calm sleep"));  // a pair with a brand word, of one developer
    // A pair before single words of as many apps; equal places, then by the text; one-app terms last.
    EXPECT_EQ(terms.kept, (std::vector<Candidate>{{"sleep sounds", Source::names, 3},
                                                  {"sleep", Source::names, 3},
                                                  {"sounds", Source::names, 3},
                                                  {"noise", Source::names, 1}}));
    EXPECT_EQ(NicheFinder::nameTerms(chart), terms.kept);
}

TEST(NicheFinderTerms, ABrandWordOfTwoDevelopersStays) {
    // "PixLab" stands second in both names, so its inner capital makes it look like a brand, not
    // its place. Two apps use it, but one developer is behind both, and it is dropped.
    const std::vector<Entry> oneDeveloper = {app("1", "Sun PixLab", "Pix"), app("2", "Moon PixLab", "Pix")};
    EXPECT_TRUE(NicheFinder::terms(oneDeveloper).brands.count("pixlab"));
    EXPECT_FALSE(holds(NicheFinder::terms(oneDeveloper).kept, "pixlab"));

    // The names are the same and only the second developer differs, which is enough to turn
    // "pixlab" from a brand into a shared word.
    const std::vector<Entry> twoDevelopers = {app("1", "Sun PixLab", "Pix"), app("2", "Moon PixLab", "Lab")};
    EXPECT_FALSE(NicheFinder::terms(twoDevelopers).brands.count("pixlab"));
    EXPECT_TRUE(holds(NicheFinder::terms(twoDevelopers).kept, "pixlab"));

    // Without a developer each app counts as its own.
    const std::vector<Entry> noDeveloper = {app("1", "Sun PixLab", std::nullopt),
                                            app("2", "Moon PixLab", std::nullopt)};
    EXPECT_TRUE(holds(NicheFinder::terms(noDeveloper).kept, "pixlab"));
}

TEST(NicheFinderTerms, SharedByCountsAppsWithTheWordsInARow) {
    const std::vector<Entry> chart = {
        app("1", "Photo Editor - Collage", "A"), app("2", "Photo-Editor Pro", "B"),
        app("3", "Editor: Photo", "C"),          app("4", "PHOTO  editor!", "D"),
        app("1", "Photo Editor", "A"),
    };
    // App 2 has the single word "photo-editor" and app 3 has the words in the other order across a
    // colon, so neither counts. App 4 matches despite its capitals, double space and exclamation
    // mark, and the second row of app 1 adds nothing.
    EXPECT_EQ(NicheFinder::sharedBy("photo editor", chart), 2);  // 1 and 4
    // Apps 1, 3 and 4; "photo-editor" in app 2 is a different word.
    EXPECT_EQ(NicheFinder::sharedBy("Photo", chart), 3);
    // The two words meet in app 1 only across the dash, and a match does not run from one part
    // into the next.
    EXPECT_EQ(NicheFinder::sharedBy("editor collage", chart), 0);
    // A blank phrase has no words and counts no app, rather than matching each of them.
    EXPECT_EQ(NicheFinder::sharedBy("  ", chart), 0);
}

TEST(NicheFinderCandidates, SuggestionsRoundByRoundWithoutRepeatsTitlesOrBrands) {
    // Two apps of one developer make "pixlab" a brand, which is what removes "pixlab pro" below.
    const std::vector<Entry> chart = {app("1", "Sun PixLab", "Pix"), app("2", "Moon PixLab", "Pix")};
    const std::vector<Candidate> names = {{"photo", Source::names, 2}};
    // "photo editor: free" is written like a title, "PHOTO" repeats the name term in other
    // letters, and the second "xone" repeats the first list. The two-letter "ab" is left out as
    // well.
    const std::vector<std::vector<std::string>> suggested = {
        {"xone", "xtwo", "photo editor: free", "PHOTO", "pixlab pro"},
        {"yone", "xone", "ab"},
    };
    // After the name term, the first of each list is taken, "xone" and "yone", and then the second
    // of each: "xtwo" and the repeated "xone".
    EXPECT_EQ(termsOf(NicheFinder::candidates(names, suggested, chart, 60)),
              (std::vector<std::string>{"photo", "xone", "yone", "xtwo"}));
    // The double space shrinks to one while the capitals stay. The count is 0 because no chart
    // name holds these words.
    EXPECT_EQ(NicheFinder::candidates({}, {{"Lake  View"}}, chart, 60),
              (std::vector<Candidate>{{"Lake View", Source::suggested, 0}}));
    // A suggestion gets its count from the chart too. This chart is a new one because in the one
    // above "sun" opens a name of one developer and would be a brand.
    EXPECT_EQ(NicheFinder::candidates({}, {{"sun lake"}}, {app("1", "Moon Sun Lake", "A")}, 60),
              (std::vector<Candidate>{{"sun lake", Source::suggested, 1}}));
}

TEST(NicheFinderCandidates, StrongNamesInTurnWithSuggestionsThenWeakNames) {
    // "weakone" has one app and waits until the end although it stands second; the names with two
    // or more apps take turns with the suggestions.
    const std::vector<Candidate> names = {
        {"nameone", Source::names, 3}, {"weakone", Source::names, 1}, {"nametwo", Source::names, 2}};
    const std::vector<std::vector<std::string>> suggested = {{"sugone", "sugtwo", "sugthree"}};
    // With a limit of 5 the places run out just before the weak name gets its turn.
    EXPECT_EQ(termsOf(NicheFinder::candidates(names, suggested, {}, 5)),
              (std::vector<std::string>{"nameone", "sugone", "nametwo", "sugtwo", "sugthree"}));
    EXPECT_EQ(termsOf(NicheFinder::candidates(names, suggested, {}, 10)),
              (std::vector<std::string>{"nameone", "sugone", "nametwo", "sugtwo", "sugthree", "weakone"}));
    EXPECT_EQ(termsOf(NicheFinder::candidates(names, suggested, {}, 2)),
              (std::vector<std::string>{"nameone", "sugone"}));
    EXPECT_TRUE(NicheFinder::candidates(names, suggested, {}, 0).empty());
    EXPECT_EQ(termsOf(NicheFinder::candidates(names, {}, {}, 60)),
              (std::vector<std::string>{"nameone", "nametwo", "weakone"}));
}

TEST(NicheFinderScore, PopularityTimesReach) {
    struct Case {
        int64_t popularity, difficulty, withinReach, score;
    };
    // The rows fit a reach of 0.8 × (100 − difficulty) + 2 × withinReach, and a score of
    // popularity × reach / 100, rounded. For 50, 40, 3 that is 48 + 6 = 54, and half of it is 27.
    // Values out of range are held to it: 150 counts as 100, 14 as 10 and −5 as 0.
    const std::vector<Case> cases = {
        {50, 40, 3, 27},  {100, 0, 10, 100}, {100, 100, 0, 0}, {150, 0, 14, 100},
        {100, -5, 0, 80}, {0, 0, 10, 0},     {1, 0, 10, 1},    {33, 60, 5, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NicheFinder::score(c.popularity, c.difficulty, c.withinReach), c.score)
            << c.popularity << " " << c.difficulty << " " << c.withinReach;
}

TEST(NicheFinderScore, NeedsPopularityFactsAndAMedian) {
    NicheFinder::Facts facts;
    facts.results = 20;
    // Without a median there is no difficulty, so the score is absent and not 0.
    EXPECT_FALSE(NicheFinder::score(50, facts));
    facts.medianRatings = 100;  // difficulty 40
    // With 20 results no place of the first ten is open, so the three weak apps alone are within
    // reach, as in the first row of the test above.
    facts.weak = 3;
    EXPECT_EQ(NicheFinder::score(50, facts), 27);
    EXPECT_FALSE(NicheFinder::score(std::nullopt, facts));
    EXPECT_FALSE(NicheFinder::score(50, std::nullopt));
}

}  // namespace
