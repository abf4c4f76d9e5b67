// The niche page's pickers, its idea rows with their byline and cost line, and what it hands to the
// plan-a-new-app sheet.
#include <gtest/gtest.h>

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/Niche/NicheIdeaRows.h"
#include "QuorvelModels/Niche/NichePickers.h"
#include "QuorvelModels/Niche/NichePlanRequest.h"
#include "models/Niche/NicheRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using testing::phrasesOf;
using textcases::in;

// The comparison is exact, case included, so callers pass codes in the lower case the pickers
// return.
bool holds(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST(NichePickers, CountriesMatchTheStartOfTheCodeAWordOrTheName) {
    // A query of nothing but white space counts as no query and gives the complete offered list,
    // in its own order.
    EXPECT_EQ(NichePickers::countries("  \n"), OnboardingCountries::all());
    EXPECT_EQ(NichePickers::countries("king"), (std::vector<std::string>{"gb"}));  // United Kingdom
    // The match may run across a space: "new z" is compared with the name from the start of a word
    // onwards, not with one word at a time. That is how it reaches New Zealand and leaves out
    // other names beginning with "New".
    EXPECT_EQ(NichePickers::countries("new z"), (std::vector<std::string>{"nz"}));
    EXPECT_EQ(NichePickers::countries("ew"),
              std::vector<std::string>{});  // no prefix in the middle of a word
    // An upper-case query still finds the lower-case code. Names can match the same letters, so
    // the result may hold more than "fr". The capital in the search for "Fr" stands for the start
    // of a word: a name with "fr" only inside a word, as in "Africa", would fail the check.
    const std::vector<std::string> fr = NichePickers::countries("FR");
    EXPECT_TRUE(holds(fr, "fr"));
    EXPECT_TRUE(std::all_of(fr.begin(), fr.end(), [](const std::string& code) {
        return code == "fr" || Strings::countryName(code).find("Fr") != std::string::npos;
    }));
    // Names are matched in the interface language with accents and case ignored, so "etats" finds
    // États-Unis. A hyphen also starts a new word, which lets "UNIS" match there.
    in(UILanguage::fr, [] {
        EXPECT_EQ(NichePickers::countries("etats"), (std::vector<std::string>{"us"}));  // États-Unis
        EXPECT_EQ(NichePickers::countries("UNIS"),
                  (std::vector<std::string>{"us", "ae"}));  // in the offered order
    });
}

TEST(NichePickers, CategoriesHoldTheQueryAnywhereAndSubGenresStayIndented) {
    const std::vector<NichePickers::Category> all = NichePickers::categories("");
    EXPECT_EQ(all.size(), NicheFinder::categories().size());
    // The position is kept, not only the row, because the checks below look at the neighbour after
    // Games and at what comes before it. The assertion has to come first, since the end iterator
    // can't be dereferenced.
    const auto games = std::find_if(all.begin(), all.end(), [](const auto& row) { return row.id == 6014; });
    ASSERT_NE(games, all.end());
    EXPECT_FALSE(games->indented);
    // Sub-genres directly follow their parent, so the row after Games must be its first kind, and
    // indented.
    EXPECT_EQ((games + 1)->name, "Action");
    EXPECT_TRUE((games + 1)->indented);
    // Iterators compare by position, so this says that 6000 is listed before Games. It also fails
    // if 6000 is absent, because the search would then give the end.
    EXPECT_LT(std::find_if(all.begin(), all.end(), [](const auto& row) { return row.id == 6000; }), games);

    // The query is trimmed and its case ignored, then looked for inside the name: "usi" sits in
    // "Business" and in "Music". The two Music rows differ by id and indent, and the matches keep
    // the order of the full list, so the game kind comes before the category.
    const std::vector<NichePickers::Category> usi = NichePickers::categories(" USI ");
    EXPECT_EQ(usi, (std::vector<NichePickers::Category>{
                       {6000, "Business", false}, {7011, "Music", true}, {6011, "Music", false}}));
    EXPECT_EQ(JSON(usi[1]).dump(), R"({"id":7011,"name":"Music","indented":true})");
    in(UILanguage::fr, [] {
        // "DES" must match "Dés" without its accent. Other French names may hold the same letters,
        // so only the presence of 7007 is required.
        const std::vector<NichePickers::Category> dice = NichePickers::categories("DES");
        EXPECT_TRUE(
            std::any_of(dice.begin(), dice.end(), [](const auto& row) { return row.id == 7007; }));  // Dés
    });
}

// Two ideas kept for run 3. "lost phrase" is absent from the phrases the rows are built with,
// which gives the case of a chip without figures. The hour is late enough for the day to depend on
// the reader's zone.
NicheIdeas::Kept keptIdeas() {
    return NicheIdeas::Kept{
        3,
        {NicheIdeas::Idea{"Calm Habits", {"habit tracker", "mood diary"}, "Both are open."},
         NicheIdeas::Idea{"Timer", {"focus timer", "lost phrase"}, "Quiet top 10."}},
        testvalues::at("2026-03-08 22:30:00.000")};
}

TEST(NicheIdeaRows, ChipsCarryTheFiguresOfTheRunsPhrases) {
    std::vector<NicheFinder::Phrase> phrases =
        phrasesOf({{"habit tracker", 60, 50, 45}, {"mood diary", 55}, {"focus timer", 50, 900, 25}});
    // If a later duplicate replaced the first, the chip for "habit tracker" would show popularity
    // 1 in place of 60.
    phrases.push_back(testing::phraseOf(9, {"habit tracker", 1, 1, 1}));  // a repeated term: the first counts
    // Without kept ideas there are no rows, however many phrases were measured.
    EXPECT_TRUE(NicheIdeaRows::rows(std::nullopt, phrases).empty());
    const std::vector<NicheIdeaRows::Row> rows = NicheIdeaRows::rows(keptIdeas(), phrases);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 0);
    EXPECT_EQ(rows[0].label, "Calm Habits, for habit tracker and mood diary");
    // The spoken label lists the figures only when both are known. "mood diary" has a popularity
    // of 55 but no difficulty, so its chip shows the 55 while its label is just the term.
    EXPECT_EQ(rows[0].chips, (std::vector<NicheIdeaRows::Chip>{
                                 {"habit tracker", "60", "33", "habit tracker, popularity 60, difficulty 33"},
                                 {"mood diary", "55", std::nullopt, "mood diary"}}));
    // A row's id is the idea's position in the kept list, counted from 0.
    EXPECT_EQ(rows[1].id, 1);
    EXPECT_EQ(rows[1].why, "Quiet top 10.");
    EXPECT_EQ(rows[1].phrases, (std::vector<std::string>{"focus timer", "lost phrase"}));
    // A phrase the run did not measure keeps its chip, and its missing figures are left out of the
    // JSON instead of being written as null.
    EXPECT_EQ(JSON(rows[1].chips[1]).dump(), R"({"term":"lost phrase","label":"lost phrase"})");
    const JSON row = JSON(rows[1]);
    // Collecting the keys into a vector makes their order part of the check, not only their
    // presence.
    std::vector<std::string> keys;
    for (const auto& [key, value] : row.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "chips", "why", "phrases", "label"}));
}

TEST(NicheIdeaRows, TheBylineAndTheCostFollowTheQuota) {
    const Calendar paris{"Europe/Paris"};
    // The first value is the number of proposals left, which both the byline and the cost line
    // read.
    const AIQuota five{5, std::nullopt};
    // With the flag true the byline gives no day. Without a quota it stops after its first
    // sentence.
    EXPECT_EQ(NicheIdeaRows::byline(keptIdeas(), true, std::nullopt, paris),
              "Written by the agent from the measurements above.");
    EXPECT_EQ(NicheIdeaRows::byline(keptIdeas(), true, five, paris),
              "Written by the agent from the measurements above. 5 proposals left this month");
    // Asked at 23:30 in Paris: its day there.
    EXPECT_EQ(NicheIdeaRows::byline(keptIdeas(), false, five, paris),
              "Written by the agent on 8 March from the measurements above.");
    // The same instant falls on the next day in Tokyo: 23:30 in Paris in early March is 07:30
    // there on 9 March.
    EXPECT_EQ(NicheIdeaRows::byline(keptIdeas(), false, five, Calendar{"Asia/Tokyo"}),
              "Written by the agent on 9 March from the measurements above.");
    EXPECT_EQ(NicheIdeaRows::cost(five), "Uses 1 of your 5 proposals left this month");
    EXPECT_EQ(NicheIdeaRows::cost(AIQuota{0, std::nullopt}), "No proposals left this month");
    // An unknown quota is not treated as zero: the line still tells the price of one proposal.
    // Only the opening words are compared, so the rest of the sentence may change freely.
    EXPECT_TRUE(NicheIdeaRows::cost(std::nullopt).starts_with("Uses 1 agent proposal: "));
    in(UILanguage::fr, [] {
        EXPECT_TRUE(NicheIdeaRows::cost(std::nullopt).starts_with("Utilise 1 proposition de l'agent : "));
    });
}

TEST(NichePlanRequest, ComesFromARunWithPhrasesOnly) {
    NicheFinder::Run run;
    run.store = Store::iPad;
    run.country = "fr";
    run.genre = 6013;
    // An empty phrase list gives no request at all, even when a name is supplied.
    EXPECT_FALSE(NichePlanRequest::of(run, {}, "Calm Habits"));
    const std::optional<NichePlanRequest> plan = NichePlanRequest::of(run, {"habit tracker"}, std::nullopt);
    ASSERT_TRUE(plan);
    EXPECT_EQ(*plan, (NichePlanRequest{{"habit tracker"}, "fr", Store::iPad, std::nullopt, 6013}));
    // The sheet's name field is a plain string, so a missing name becomes empty text. The genre
    // stays on the request and is not passed on to the sheet.
    EXPECT_EQ(plan->prefill(), (PlanPrefill{"", {"habit tracker"}, Store::iPad, "fr"}));
    EXPECT_EQ(NichePlanRequest::of(run, {"a", "b"}, "Calm Habits")->prefill().name, "Calm Habits");
}

}  // namespace
}  // namespace quorvel
