// What a person reads of a stored proposal: the checklist of the draft editor, the clipboard text,
// the words added and removed, the cost, the keep note, the fact word chips and the export table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/AI/DataTables+Proposal.h"
#include "QuorvelCore/AI/PlanChecks.h"
#include "QuorvelCore/AI/ProposalDiff.h"
#include "QuorvelCore/AI/ProposalText.h"
#include "QuorvelCore/Strings/Keep.h"
#include "support/TextCases.h"

using namespace quorvel;
using textcases::in;

namespace {

// Renders proposals built in memory and compares the exact wording, with no database or AI
// involved. Most tests start from one App Store proposal, change a field or two and render it
// again, so the assertions in a test depend on the changes made above them. Wording follows the
// interface language, so it is checked inside a callback run in English or in French. The data
// inside a text, such as a proposed title, stays as it is in both.
FactWord scored(std::string text, std::optional<int64_t> popularity,
                std::optional<int64_t> estimate = std::nullopt) {
    FactWord word;
    word.text = std::move(text);
    word.popularity = popularity;
    if (estimate)
        word.estimate = FactEstimate{*estimate, "suggérée"};
    return word;
}

// Starts without findings or measured words, so the checks pass until a test adds some. The live
// listing holds a name only, which leaves the subtitle and keywords without a previous text in the
// export table.
Proposal appleProposal() {
    Proposal proposal;
    proposal.store = Store::appStore;
    proposal.locale = "en-US";
    proposal.text = ListingText{Store::appStore,
                                {{ListingSlot::name, "Snap Photo"},
                                 {ListingSlot::subtitle, "Editor"},
                                 {ListingSlot::keywords, "filters"}}};
    proposal.facts.app = "Snap";
    proposal.facts.day = "2026-03-10";
    proposal.facts.live = ListingText{Store::appStore, {{ListingSlot::name, "Snap"}}};
    return proposal;
}

// Keeps only the flags, for assertions where the wording is compared separately.
std::vector<bool> passed(const std::vector<PlanCheck>& checks) {
    std::vector<bool> flags;
    for (const PlanCheck& check : checks)
        flags.push_back(check.passed);
    return flags;
}

}  // namespace

TEST(PlanChecks, LinesInOrder) {
    in(UILanguage::en, [] {
        Proposal proposal = appleProposal();
        // Four lines and no fifth: without measured words there is no most searched keyword to
        // place.
        EXPECT_EQ(
            PlanChecks::lines(proposal),
            (std::vector<PlanCheck>{{true, "Every field fits its limit."},
                                    {true, "Each word appears once across the name, subtitle and keywords."},
                                    {true, "Commas without spaces; no plural of a word already there."},
                                    {true, "No competitor's name."}}));
        // "filters" has an estimate of 40 and no popularity, "snap" a popularity of 40. The
        // estimate counts like a popularity, and on the tie the earlier word wins.
        proposal.facts.words = {scored("photo editor", 20), scored("filters", std::nullopt, 40),
                                scored("snap", 40)};
        EXPECT_EQ(PlanChecks::lines(proposal).back(),
                  (PlanCheck{
                      true, "“filters”, the most searched of your keywords, is in the keyword field only."}));
        // Two duplicates give one line, worded after the first of them. The emoji finding, on a
        // title, changes none of the App Store lines.
        proposal.findings = {RuleFinding::make(ListingSlot::keywords, FindingKind::duplicateWord("a")),
                             RuleFinding::make(ListingSlot::keywords, FindingKind::duplicateWord("b")),
                             RuleFinding::make(ListingSlot::title, FindingKind::emoji()),
                             RuleFinding::make(ListingSlot::keywords, FindingKind::plural("cats", "cat"))};
        const std::vector<PlanCheck> lines = PlanChecks::lines(proposal);
        EXPECT_EQ(passed(lines), (std::vector<bool>{true, false, false, true, true}));
        EXPECT_EQ(lines[1].text, proposal.findings[0].message());
        EXPECT_EQ(lines[2].text, proposal.findings[3].message());
        // On Google Play the third line is about the title, so it now reports the emoji instead of
        // the plural.
        proposal.store = Store::googlePlay;
        EXPECT_EQ(PlanChecks::lines(proposal)[2].text, proposal.findings[2].message());
    });
}

TEST(PlanChecks, TheDescriptionLimit) {
    in(UILanguage::en, [] {
        Proposal proposal = appleProposal();
        // The limit is inclusive: 4,000 characters pass and 4,001 fail, on the same first line
        // that covers the fields.
        proposal.longDescription = std::string(4000, 'a');
        EXPECT_TRUE(PlanChecks::lines(proposal)[0].passed);
        proposal.longDescription = std::string(4001, 'a');
        EXPECT_EQ(PlanChecks::lines(proposal)[0],
                  (PlanCheck{false, "The description is 4,001 characters long: 4,000 at most."}));
    });
}

TEST(PlanChecks, MostSearchedAndItsPlace) {
    // Words with neither a popularity nor an estimate can't be ranked, so there is no answer
    // rather than the first word.
    EXPECT_EQ(PlanChecks::mostSearched({scored("a", std::nullopt), scored("b", std::nullopt)}), std::nullopt);
    EXPECT_EQ(PlanChecks::mostSearched({scored("a", 30), scored("b", 30)}), "a");
    in(UILanguage::en, [] {
        // No field holds both words: "photo" is in the name and "editor" in the subtitle. That
        // still passes, as spread across the fields.
        const ListingText split{
            Store::appStore, {{ListingSlot::name, "Photo Snap"}, {ListingSlot::subtitle, "Editor for all"}}};
        EXPECT_EQ(
            PlanChecks::placeOf("photo editor", split),
            (PlanCheck{true,
                       "“photo editor”, the most searched of your keywords, is spread across the fields."}));
        EXPECT_EQ(
            PlanChecks::placeOf("collage", split),
            (PlanCheck{false, "“collage”, the most searched of your keywords, is not in the listing."}));
        // The whole phrase sits in one field here, so the sentence names that field.
        const ListingText play{Store::googlePlay, {{ListingSlot::shortDescription, "A photo editor"}}};
        EXPECT_EQ(PlanChecks::placeOf("photo editor", play).text,
                  "“photo editor”, the most searched of your keywords, is in the short description.");
    });
}

TEST(PlanChecks, CopyText) {
    Proposal proposal = appleProposal();
    // The store is set on the proposal and again on its text, as both carry one.
    proposal.store = Store::googlePlay;
    proposal.text = ListingText{Store::googlePlay, {{ListingSlot::title, "Snap Photo"}}};
    in(UILanguage::en, [&] {
        // A slot without a text keeps its heading, followed by an empty line.
        EXPECT_EQ(PlanChecks::copyText(proposal), "Title\nSnap Photo\n\nShort Description\n");
        // An empty description is treated like an absent one: no heading.
        proposal.longDescription = "";
        EXPECT_EQ(PlanChecks::copyText(proposal), "Title\nSnap Photo\n\nShort Description\n");
        proposal.longDescription = "Long.";
        // Of the three line breaks after "Short Description", the first ends the heading and the
        // other two separate the blocks; the empty text lies between them.
        EXPECT_EQ(PlanChecks::copyText(proposal),
                  "Title\nSnap Photo\n\nShort Description\n\n\nDescription\nLong.");
    });
    in(UILanguage::fr, [&] {
        EXPECT_TRUE(PlanChecks::copyText(proposal).starts_with("Titre\nSnap Photo\n\nDescription courte\n"));
    });
}

TEST(ProposalDiff, AddedAndRemovedWords) {
    // Without a previous text there is nothing to compare with, so no word counts as added.
    EXPECT_FALSE(ProposalDiff(std::nullopt, "anything at all").isChanged());
    // Words are compared without case or punctuation, and the repeated "photo" counts once: only
    // "pro" goes and only "filters" comes.
    const ProposalDiff diff("photo, editor, pro", "Photo EDITOR: photo, Filters");
    EXPECT_EQ(diff.added, std::vector<std::string>{"filters"});
    EXPECT_EQ(diff.removed, std::vector<std::string>{"pro"});
    EXPECT_TRUE(diff.isChanged());
    const ListingText text{Store::appStore,
                           {{ListingSlot::name, "Snap Photo"},
                            {ListingSlot::subtitle, "Retouch"},
                            {ListingSlot::keywords, "collage,photo"}}};
    // Finds where words gone from the subtitle ended up. "photo" is in both the name and the
    // keywords and the name wins; "gone" is in no field and gets no entry.
    EXPECT_EQ(ProposalDiff::destinations({"collage", "photo", "gone"}, ListingSlot::subtitle, text),
              (std::map<std::string, ListingSlot>{{"collage", ListingSlot::keywords},
                                                  {"photo", ListingSlot::name}}));
}

TEST(ProposalText, CostAndCustomPages) {
    Proposal proposal = appleProposal();
    proposal.usage = {1200, 300, 40, 5};
    in(UILanguage::en, [&] {
        // Tokens sent add up the input and both cache counts: 1,200 + 40 + 5 = 1,245.
        EXPECT_EQ(
            ProposalText::cost(proposal),
            "Proposed in 1 call: 1,245 tokens sent (40 cached, 5 read from the cache) · 300 tokens written");
        // A repair is a second request, so this flag alone turns "1 call" into "2 calls".
        proposal.repaired = true;
        proposal.servedByFallback = true;
        EXPECT_TRUE(
            ProposalText::cost(proposal).starts_with("Proposed in 2 calls (another model answered): "));
        // The short line gives a single total, 1,245 sent + 300 written.
        EXPECT_EQ(ProposalText::costLine(proposal), "2 calls · 1,545 tokens");
        // An unset list means nobody said which words are used, while an empty one says that none
        // are. The names are then joined in the order given, not sorted.
        EXPECT_EQ(ProposalText::customPages(std::nullopt), Strings::Keep::unknown());
        EXPECT_EQ(ProposalText::customPages(std::vector<std::string>{}), Strings::Keep::noneUsed());
        EXPECT_EQ(ProposalText::customPages(std::vector<std::string>{"zoo", "alpha"}),
                  Strings::Keep::kept("zoo, alpha"));
    });
}

TEST(FactWordTexts, StatusAndCompetition) {
    FactWord word;
    word.status = "3e";
    word.competition = "faible";
    in(UILanguage::en, [&] {
        // The stored status is French text, so English builds its own from the rank and shows a
        // dash without one.
        EXPECT_EQ(word.statusText(), "–");
        word.rank = 3;
        EXPECT_EQ(word.statusText(), "3rd");
        // The stored French word for the competition is not shown in English either; with no
        // reading there is nothing to build a text from.
        EXPECT_EQ(word.competitionText(), std::nullopt);
    });
    in(UILanguage::fr, [&] {
        EXPECT_EQ(word.statusText(), "3e");
        EXPECT_EQ(word.competitionText(), "faible");
    });
    word.reading = FactReading{};
    // A reading without numbers gives no text, even though the stored word is still set.
    EXPECT_EQ(word.competitionText(), std::nullopt);
    in(UILanguage::en, [&] {
        word.reading->medianReviews = 999;
        EXPECT_NE(word.competitionText()->find("999"), std::string::npos);
        word.reading->medianReviews = 1000;
        EXPECT_NE(word.competitionText()->find("k"), std::string::npos);
        // 999,500 rounds to a thousand thousands, so it has to move up to the next unit instead of
        // showing 1000k.
        word.reading->medianReviews = 999'500;
        EXPECT_NE(word.competitionText()->find("M"), std::string::npos);
    });
}

TEST(ProposalTable, OneRowPerFieldAndTheDescription) {
    Proposal proposal = appleProposal();
    in(UILanguage::en, [&] {
        DataTable table = DataTables::proposal(proposal);
        ASSERT_EQ(table.rows.size(), 3u);
        // The live text and its length come first, then the proposed text and its length: "Snap"
        // is 4 of 30, "Snap Photo" 10 of 30.
        EXPECT_EQ(table.rows[0], (std::vector<std::string>{"Name", "Snap", "4/30", "Snap Photo", "10/30"}));
        // The live subtitle is unknown, so its length is blank rather than 0/30.
        EXPECT_EQ(table.rows[1][2], "");
        EXPECT_EQ(table.rows[2][4], "7/100");
        EXPECT_TRUE(table.name.starts_with("Snap · App Store · en-US · "));
        // Unlike the clipboard text, the table keeps a row for a description that is present but
        // empty.
        proposal.longDescription = "";
        table = DataTables::proposal(proposal);
        ASSERT_EQ(table.rows.size(), 4u);
        EXPECT_EQ(table.rows[3][4], "0/4000");
    });
}
