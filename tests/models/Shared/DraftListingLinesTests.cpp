// The draft editor's rows: the proposal's fields with their counts against the store's limits and
// the words to mark, and the footnote (the proposals left, then what Prepare will do once the app is
// in its store's console, each only when it applies).
#include "QuorvelModels/Shared/DraftListingLines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "QuorvelCore/Strings/Strings.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

// The store id is what varies between the footnote cases: one starting with "draft-" belongs to an
// app not yet in its store, while any other id gets no sentence about Prepare.
TrackedApp appOf(Store store, std::string storeID) {
    TrackedApp app;
    app.id = 7;
    app.store = store;
    app.storeID = std::move(storeID);
    app.name = "Soon";
    return app;
}

// English serves two countries, so its title joins both names with a plus sign. The third argument
// lists the codes already written: "en-us" sets the first flag of the English tab, although the
// tab shows the code as EN-US. The second flag marks the selected language, here French.
TEST(DraftListingLinesTabs, CountryNamesCodeWrittenAndSelected) {
    const ProposalLanguage english("us", "en-us", std::vector<std::string>{"us", "gb"});
    const ProposalLanguage french("fr", "fr-FR");
    const std::vector<DraftListingTab> tabs = DraftListingLines::tabs({english, french}, french, {"en-us"});
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0],
              (DraftListingTab{english, Strings::countryName("us") + " + " + Strings::countryName("gb"),
                               "EN-US", true, false}));
    EXPECT_EQ(tabs[1], (DraftListingTab{french, Strings::countryName("fr"), "FR-FR", false, true}));
    // No selected language, or one not in the list: no tab is selected.
    for (const std::optional<ProposalLanguage>& selected :
         {std::optional<ProposalLanguage>{},
          std::optional<ProposalLanguage>(ProposalLanguage("de", "de-DE"))})
        for (const DraftListingTab& tab : DraftListingLines::tabs({english, french}, selected, {}))
            EXPECT_FALSE(tab.selected);
    // A selection adds no tab of its own when there are no languages to show.
    EXPECT_TRUE(DraftListingLines::tabs({}, french, {}).empty());
}

// The two parts are independent. With 3 proposals left and a draft id both appear, joined by one
// space; with no quota the Prepare sentence stands alone; with the id 123456 the quota stands
// alone; and with neither the footnote is empty. A quota of 1 takes the singular.
TEST(DraftListingLinesFootnote, QuotaThenPrepareLaterEachWhenItApplies) {
    struct Case {
        std::optional<AIQuota> quota;
        TrackedApp app;
        std::string text;
    };
    // The sentences are written out in full rather than taken from Strings, so a change of wording
    // shows up as a failure here.
    const std::string apple =
        "Once the app exists in App Store Connect, Prepare puts this into its next version without "
        "submitting it.";
    const std::string play =
        "Once the app exists in the Play Console, Prepare puts this into its listing without publishing it.";
    const std::vector<Case> cases = {
        {AIQuota{3}, appOf(Store::appStore, "draft-1"), "3 proposals left this month " + apple},
        {std::nullopt, appOf(Store::googlePlay, "draft-2"), play},
        {AIQuota{1}, appOf(Store::appStore, "123456"), "1 proposal left this month"},
        {std::nullopt, appOf(Store::googlePlay, "com.example.soon"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraftListingLines::footnote(c.quota, c.app), c.text) << c.app.storeID;
}

// A slot left out of texts is simply absent from the proposal, and no description means no long
// description, so the tests can check how missing fields are shown. Target words get 0 and an
// empty string in their other fields.
Proposal proposalOf(Store store, std::map<ListingSlot, std::string> texts,
                    std::optional<std::string> description = std::nullopt,
                    std::vector<std::string> targets = {}) {
    Proposal proposal;
    proposal.store = store;
    proposal.text = ListingText{store, std::move(texts)};
    proposal.longDescription = std::move(description);
    for (std::string& word : targets)
        proposal.targets.push_back(ProposalTarget{std::move(word), 0, ""});
    return proposal;
}

// Takes a copy and sorts it, so the marked words are compared without relying on the order they
// come in.
std::vector<std::string> sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

// Counts are in characters, not bytes: "Café Noté" counts 9 although each é takes two bytes in
// UTF-8, and "Snap 📷" counts 6 with the emoji as one. A field the proposal lacks still gets its
// row, with empty text and 0. The long description is a row of Google Play's, placed last, and its
// numbers are grouped by thousands.
TEST(DraftListingLinesFields, EachStoresFieldsInOrderCountedInCharactersAgainstItsLimit) {
    struct Row {
        std::string id;
        std::string label;
        std::string text;
        int64_t count;
        int64_t limit;
        std::string countText;
    };
    struct Case {
        std::string what;
        Proposal proposal;
        std::vector<Row> rows;
    };
    // One character over the limit of 30, to show that the text is kept and counted as 31/30
    // instead of being cut.
    const std::string subtitle31(31, 's');
    const std::vector<Case> cases = {
        {"App Store, a subtitle over its limit kept whole",
         proposalOf(Store::appStore, {{ListingSlot::name, "Café Noté"},
                                      {ListingSlot::subtitle, subtitle31},
                                      {ListingSlot::keywords, "habit,tracker"}}),
         {{"name", "Name", "Café Noté", 9, 30, "9/30"},
          {"subtitle", "Subtitle", subtitle31, 31, 30, "31/30"},
          {"keywords", "Keywords", "habit,tracker", 13, 100, "13/100"}}},
        {"iPad, a missing field empty",
         proposalOf(Store::iPad, {{ListingSlot::name, "Snap 📷"}}),
         {{"name", "Name", "Snap 📷", 6, 30, "6/30"},
          {"subtitle", "Subtitle", "", 0, 30, "0/30"},
          {"keywords", "Keywords", "", 0, 100, "0/100"}}},
        {"Google Play with its long description last, grouped",
         proposalOf(Store::googlePlay,
                    {{ListingSlot::title, "Notes"}, {ListingSlot::shortDescription, "Jot it."}},
                    std::string(1234, 'd')),
         {{"title", "Title", "Notes", 5, 30, "5/30"},
          {"shortDescription", "Short Description", "Jot it.", 7, 80, "7/80"},
          {"description", "Description", std::string(1234, 'd'), 1234, 4000, "1,234/4,000"}}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to any failure below, since the row index alone would not
        // tell which proposal was at fault.
        SCOPED_TRACE(c.what);
        const std::vector<DraftField> fields = DraftListingLines::fields(c.proposal);
        ASSERT_EQ(fields.size(), c.rows.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            const Row& row = c.rows[i];
            // Whole fields are compared. The empty braces are the marked words, empty because
            // these proposals have no targets, and the last flag is true for the description row
            // alone.
            EXPECT_EQ(fields[i], (DraftField{row.id,
                                             row.label,
                                             row.text,
                                             row.count,
                                             row.limit,
                                             row.countText,
                                             {},
                                             row.id == "description"}));
        }
    }
    // French groups the description's numbers with a narrow no-break space.
    const Proposal play = cases[2].proposal;
    // The fields are built inside the callback because their labels and number grouping depend on
    // the language in force at that moment.
    textcases::in(UILanguage::fr, [&] {
        const std::vector<DraftField> fields = DraftListingLines::fields(play);
        EXPECT_EQ(fields.back().label, "Description");
        EXPECT_EQ(fields.back().countText, "1\u202F234/4\u202F000");
        EXPECT_EQ(fields.front().label, "Titre");
    });
}

// Targets are split into words at spaces and hyphens, lower-cased with accents kept, and repeats
// dropped: the three targets give habit, tracker, café, crème and 2. Every field carries the same
// list, even the short description, which has no text here.
TEST(DraftListingLinesFields, TheTargetsWordsAreMarkedOnceEachInEveryField) {
    const Proposal proposal = proposalOf(Store::googlePlay, {{ListingSlot::title, "Habit Tracker"}},
                                         "Track habits.", {"habit tracker", "Habit", "Café-crème 2"});
    const std::vector<DraftField> fields = DraftListingLines::fields(proposal);
    ASSERT_EQ(fields.size(), 3u);
    for (const DraftField& field : fields)
        EXPECT_EQ(sorted(field.marked), (std::vector<std::string>{"2", "café", "crème", "habit", "tracker"}))
            << field.id;
    // With no targets there is nothing to mark in any row.
    for (const DraftField& field :
         DraftListingLines::fields(proposalOf(Store::appStore, {{ListingSlot::name, "Snap"}})))
        EXPECT_TRUE(field.marked.empty()) << field.id;
}

}  // namespace
}  // namespace quorvel
