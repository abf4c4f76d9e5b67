// The step builder: one step per id, its countries and per-country lists in the country order.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/StepBuilder.h"

namespace quorvel {
namespace {

// The countries start out empty, because the builder's update callback adds them. The id also
// serves as the word.
NextStep stepWithID(const std::string& id) {
    return NextStep(id, NextStep::Kind::nearTop10, TrackedApp{}, id, {});
}

// Only the language is set: its country is what the builder sorts drafts by, and its locale lets
// the test tell two drafts of one country apart.
ListingDraft draftFor(const std::string& country, const std::string& locale) {
    ListingDraft draft;
    draft.language = ProposalLanguage(country, locale);
    return draft;
}

// Adding an id takes two callbacks: one makes the step and runs only for a new id, the other
// updates it and runs on every addition, the first included. Three additions of two ids therefore
// give 2 made and 3 updated, and "b" stays ahead of "a".
TEST(StepBuilder, OneStepPerIdInTheOrderOfFirstAddition) {
    StepBuilder builder;
    EXPECT_TRUE(builder.all().empty());
    int made = 0;
    int updated = 0;
    for (const std::string id : {"b", "a", "b"})
        builder.add(
            id,
            [&] {
                ++made;
                return stepWithID(id);
            },
            [&](NextStep&) { ++updated; });
    EXPECT_EQ(made, 2);
    EXPECT_EQ(updated, 3);
    const std::vector<NextStep> all = builder.all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, "b");
    EXPECT_EQ(all[1].id, "a");
}

// Countries are added as fr, us, fr, zz, be and must come out as us, fr, be, zz. The markets,
// drafts and tracking targets have to be put in the same order, or a list would no longer match
// the countries beside it.
TEST(StepBuilder, CountriesAndTheirListsComeInTheCountryOrder) {
    StepBuilder builder;
    // Each call pushes its country without looking for duplicates. The second "fr" leaves a repeat
    // that the builder has to remove.
    auto add = [&](const std::string& country, const std::function<void(NextStep&)>& more) {
        builder.add(
            "s", [] { return stepWithID("s"); },
            [&](NextStep& step) {
                step.countries.push_back(country);
                more(step);
            });
    };
    add("fr", [](NextStep& s) {
        s.markets.emplace_back("fr", 1);
        s.drafts.push_back(draftFor("fr", "fr-FR"));
    });
    add("us", [](NextStep& s) {
        s.markets.emplace_back("us", 2);
        s.drafts.push_back(draftFor("us", "en-US"));
    });
    // Adds a second French draft but no market, so the lists differ in length and cannot be
    // matched to the countries by index.
    add("fr", [](NextStep& s) { s.drafts.push_back(draftFor("fr", "fr-CA")); });
    // The target for "be" is added before that country is listed. Its place can therefore be
    // settled only once all additions are in, and it ends up last of the three.
    add("zz", [](NextStep& s) {
        // A target of a country the step does not list goes with the first country's.
        s.track.push_back({"b", "b", Market::make(Store::appStore, "be", "fr")});
        s.track.push_back({"x", "x", Market::make(Store::appStore, "xx", "en")});
    });
    add("be", [](NextStep& s) {
        s.markets.emplace_back("be", 3);
        s.track.push_back({"u", "u", Market::make(Store::appStore, "us", "en")});
    });
    const NextStep step = builder.all().at(0);
    // The unknown country "zz" goes after the known ones.
    EXPECT_EQ(step.countries, (std::vector<std::string>{"us", "fr", "be", "zz"}));
    ASSERT_EQ(step.markets.size(), 3u);
    EXPECT_EQ(step.markets[0].country, "us");
    EXPECT_EQ(step.markets[1].country, "fr");
    EXPECT_EQ(step.markets[2].country, "be");
    ASSERT_EQ(step.drafts.size(), 3u);
    EXPECT_EQ(step.drafts[0].language.locale, "en-US");
    EXPECT_EQ(step.drafts[1].language.locale, "fr-FR");  // two of one country keep their order
    EXPECT_EQ(step.drafts[2].language.locale, "fr-CA");
    ASSERT_EQ(step.track.size(), 3u);
    // "x" shares the first place with the "us" target "u" and comes before it because it was added
    // earlier. Sorting must be stable for this to hold.
    EXPECT_EQ(step.track[0].text, "x");  // unlisted: with the first country, in the order added
    EXPECT_EQ(step.track[1].text, "u");
    EXPECT_EQ(step.track[2].text, "b");
}

}  // namespace
}  // namespace quorvel
