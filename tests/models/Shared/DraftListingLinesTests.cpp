// The rows of the draft editor: the language tabs, the listing fields with their counts, and the
// footnote (the proposals left, then what Prepare will do once the app is in its store's console).
#include "QuorvelModels/Shared/DraftListingLines.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel {
namespace {

TrackedApp appOf(Store store, std::string storeID) {
    TrackedApp app;
    app.id = 7;
    app.store = store;
    app.storeID = std::move(storeID);
    app.name = "Soon";
    return app;
}

TEST(DraftListingLinesFootnote, QuotaThenPrepareLaterEachWhenItApplies) {
    struct Case {
        std::optional<AIQuota> quota;
        TrackedApp app;
        std::string text;
    };
    const std::string apple =
        "Once the app exists in App Store Connect, Prepare puts this into its next version without submitting it.";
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

TEST(DraftListingLinesTabs, CountryNamesJoinedTheCodeUpperCasedAndOnlyAnEqualLanguageSelected) {
    const ProposalLanguage english("us", "en-us", std::vector<std::string>{"us", "gb"});
    const ProposalLanguage french("fr", "fr-FR");
    const std::vector<DraftListingTab> tabs = DraftListingLines::tabs({english, french}, french, {"en-us"});
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], (DraftListingTab{english, "United States + United Kingdom", "EN-US", true, false}));
    EXPECT_EQ(tabs[1], (DraftListingTab{french, "France", "FR-FR", false, true}));

    // The same locale for another country group is another language.
    const ProposalLanguage elsewhere("gb", "en-us", std::vector<std::string>{"gb"});
    for (const std::optional<ProposalLanguage>& selected : {std::optional<ProposalLanguage>(), std::optional(elsewhere)})
        for (const DraftListingTab& tab : DraftListingLines::tabs({english, french}, selected, {}))
            EXPECT_FALSE(tab.selected) << tab.code;
    EXPECT_TRUE(DraftListingLines::tabs({}, french, {"fr-FR"}).empty());
}

Proposal proposalOn(Store store, std::map<ListingSlot, std::string> values) {
    Proposal proposal;
    proposal.store = store;
    proposal.text = ListingText{store, std::move(values)};
    return proposal;
}

TEST(DraftListingLinesFields, TheStoresSlotsInOrderThenTheDescription) {
    Proposal play = proposalOn(Store::googlePlay, {{ListingSlot::title, "Carnet"}});
    play.longDescription = std::string(4001, 'a');
    const std::vector<DraftField> fields = DraftListingLines::fields(play);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], (DraftField{"title", "Title", "Carnet", 6, 30, "6/30", {}, false}));
    EXPECT_EQ(fields[1], (DraftField{"shortDescription", "Short Description", "", 0, 80, "0/80", {}, false}));
    EXPECT_EQ(fields[2].id, "description");
    EXPECT_TRUE(fields[2].isDescription);
    EXPECT_EQ(fields[2].count, 4001) << "a count over the limit is kept";
    EXPECT_EQ(fields[2].limit, 4000);
    EXPECT_EQ(fields[2].countText, "4,001/4,000");

    std::vector<std::string> ids;
    for (const DraftField& field : DraftListingLines::fields(proposalOn(Store::appStore, {})))
        ids.push_back(field.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"name", "subtitle", "keywords"})) << "no description without one";
}

TEST(DraftListingLinesFields, CountsCharactersAndMarksEachTargetTokenOnce) {
    Proposal proposal = proposalOn(Store::appStore, {{ListingSlot::subtitle, std::string(31, 'x')},
                                                     {ListingSlot::name, "Caf\u00E9 \U0001F600"}});
    proposal.targets = {ProposalTarget{"Habit tracker", 1, ""}, ProposalTarget{"habit", 2, ""},
                        ProposalTarget{"to-do", 3, ""}, ProposalTarget{"\u65E5\u8A18", 4, ""}};
    const std::vector<DraftField> fields = DraftListingLines::fields(proposal);
    EXPECT_EQ(fields[0].count, 6) << "an accented letter and an emoji are one character each";
    EXPECT_EQ(fields[1].countText, "31/30");
    std::vector<std::string> marked = fields[1].marked;
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (std::vector<std::string>{"do", "habit", "to", "tracker", "\u65E5\u8A18"}));
}

}  // namespace
}  // namespace quorvel
