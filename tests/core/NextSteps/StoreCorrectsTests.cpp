// The store-corrects rule and its text operations, on a small hand-built database.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace StoreCorrectsTests {

using testing::ReadModelRig;
using testvalues::day;

const Market us = Market::make(Store::appStore, "us", "en", "143441");
// A second market in the same language, so one misspelling can be tracked, and corrected, in two
// countries.
const Market gb = Market::make(Store::appStore, "gb", "en", "143444");

// Replacing gives no value when the word is not found whole, so a caller can tell "nothing to
// change" from a changed text.
TEST(StoreCorrects, ReplacingAWholeWord) {
    struct Case {
        std::string word, replacement, text;
        std::optional<std::string> result;
    };
    // The replacement takes a capital first letter from the word it replaces, but not full
    // capitals: "EDITER" becomes "Editor". Hyphens and apostrophes end a word, while letters and
    // digits continue it, so "Editers" and "editer2" do not match. The search goes on after such a
    // near miss, as in "editers editer". In the Japanese case the word is found inside a longer
    // run, as there are no spaces to mark its ends.
    const std::vector<Case> cases = {
        {"editer", "editor", "Photo Editer Pro", "Photo Editor Pro"},
        {"editer", "editor", "Editer Pro", "Editor Pro"},
        {"editer", "editor", "Editers Pro", std::nullopt},
        {"editer", "editor", "PHOTO EDITER", "PHOTO Editor"},
        {"editer", "editor", "photo-editer", "photo-editor"},
        {"editer", "editor", "l'editer", "l'editor"},
        {"editer", "editor", "editer2", std::nullopt},
        {"editer", "editor", "editers editer", "editers editor"},
        {"写真", "カメラ", "写真編集", "カメラ編集"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NextSteps::replacing(test.word, test.replacement, test.text), test.result) << test.text;
    // The range is in bytes, with the end exclusive. In UTF-8 "é" takes two bytes: "café" fills 0
    // to 4 and the space is 5, so the free-standing "é" is 6 to 8. The one inside "café" is passed
    // over.
    EXPECT_EQ(NextSteps::wholeWords("é", "café é"), (std::pair<size_t, size_t>{6, 8}));
}

// Of the term's two words, "photo" is already an item of the keyword field, which leaves "editor".
// The misspelled "editer" in the field does not count as having it, but a word handed over in the
// last argument does.
TEST(StoreCorrects, KeywordWordsLeaveOutWhatTheListingCarries) {
    EXPECT_EQ(NextSteps::keywordWords("photo editor", "editer,photo, filters", "editer", {}),
              (std::vector<std::string>{"editor"}));
    EXPECT_TRUE(
        NextSteps::keywordWords("photo editor", "editer,photo, filters", "editer", {"editor"}).empty());
    // The split keeps spaces and empty items just as they stand between the commas, so code that
    // compares items has to trim them first.
    EXPECT_EQ(ListingRules::keywordItems("a, b ,,c"), (std::vector<std::string>{"a", " b ", "", "c"}));
}

// The app's name gives it the brand "foo" and also holds the misspelled "Editer". The rule reads
// what a country's listing carries from the snapshots saved by listing(), not from this name.
struct CorrectsRig : ReadModelRig {
    TrackedApp mine = app(Store::appStore, "1", "Foo: Photo Editer", true);

    std::vector<NextStep> steps(const std::string& today) const {
        return NextSteps::storeCorrects(NextStepsContext(db, mine, db->apps(), db->trackings(), day(today)));
    }
    // Snapshots are dated 10 March, the day for which these tests ask for steps.
    void listing(const std::string& country, const std::string& name, const std::string& subtitle) const {
        ListingStore::saveSnapshot(
            *db, day("2025-03-10"), *mine.id, country,
            ListingSnapshot{{{ListingField::name, name}, {ListingField::subtitle, subtitle}}},
            testvalues::at("2025-03-10 06:00:00.000"));
    }
};

// A correction gives a step if it was seen on the day itself or the day before, so one missed
// reading does not hide it. A phrase made up entirely of the app's brand words is left out; "foo
// editor" has one other word and stays.
TEST(StoreCorrects, WhichCorrectionsGiveAStep) {
    struct Case {
        std::string name;
        std::string typed;
        std::string readOn;
        bool step;
    };
    const std::vector<Case> cases = {
        {"corrected today", "colage", "2025-03-10", true},
        {"corrected yesterday only", "colage", "2025-03-09", true},
        {"corrected two days ago", "colage", "2025-03-08", false},
        {"the app's own brand", "foo", "2025-03-10", false},
        {"not all brand words", "foo editor", "2025-03-10", true},
    };
    for (const Case& test : cases) {
        CorrectsRig rig;
        const Phrase phrase = rig.trackedOn(rig.mine, us, test.typed, "2025-03-01");
        // The correction is "collage" whatever was typed, so only the typed phrase and the day of
        // the reading decide a case.
        rig.observe(rig.mine, phrase, test.readOn, ObservationStatus::corrected("collage"));
        EXPECT_EQ(rig.steps("2025-03-10").size(), test.step ? 1u : 0u) << test.name;
    }
}

// Follows one correction through both of its results: the right spelling to track and the listing
// text to rewrite. The United States drops out because neither is needed there, which leaves a
// step for Great Britain alone.
TEST(StoreCorrects, AStepTracksTheTermAndRewritesTheListing) {
    CorrectsRig rig;
    const Phrase inUS = rig.trackedOn(rig.mine, us, "editer", "2025-03-01");
    const Phrase inGB = rig.trackedOn(rig.mine, gb, "editer", "2025-03-01");
    for (const std::string on : {"2025-03-07", "2025-03-08", "2025-03-09", "2025-03-10"})
        rig.observe(rig.mine, inUS, on, ObservationStatus::corrected("editor"));
    // The measured rank on 6 March and the gap after it cut the British run off from 5 March, so
    // it starts on 9 March. The longer American run from 7 March must not move that date, because
    // its country is not in the step.
    rig.observe(rig.mine, inGB, "2025-03-05", ObservationStatus::corrected("editor"));
    rig.observe(rig.mine, inGB, "2025-03-06", ObservationStatus::measured(4));
    for (const std::string on : {"2025-03-09", "2025-03-10"})
        rig.observe(rig.mine, inGB, on, ObservationStatus::corrected("editor"));
    rig.listing("gb", "Photo Editer Pro", "Edit pictures");
    // The term is already tracked in the United States, where the listing does not carry the word.
    rig.trackedOn(rig.mine, us, "editor", "2025-03-01");

    const std::vector<NextStep> steps = rig.steps("2025-03-10");
    ASSERT_EQ(steps.size(), 1u);
    const NextStep& step = steps[0];
    // The id joins the app's database id with the typed and the corrected word, which lets several
    // countries share one step.
    EXPECT_EQ(step.id, "corrected|" + std::to_string(*rig.mine.id) + "|editer>editor");
    EXPECT_EQ(step.countries, (std::vector<std::string>{"gb"}));
    ASSERT_EQ(step.track.size(), 1u);
    EXPECT_EQ(step.track[0].market, gb);
    ASSERT_EQ(step.drafts.size(), 1u);
    // The subtitle "Edit pictures" does not hold "editer" as a whole word, so the draft has a
    // field for the name alone.
    ASSERT_EQ(step.drafts[0].fields.size(), 1u);
    const ListingDraft::Field& field = step.drafts[0].fields[0];
    EXPECT_EQ(field.slot, ListingSlot::name);
    EXPECT_EQ(field.text, "Photo Editor Pro");
    EXPECT_EQ(field.added, (std::vector<std::string>{"editor"}));
    EXPECT_EQ(field.removed, (std::vector<std::string>{"editer"}));
    EXPECT_EQ(step.drafts[0].readOn, day("2025-03-10"));
    ASSERT_TRUE(step.correction);
    EXPECT_EQ(step.correction->since, day("2025-03-09"));
    EXPECT_EQ(step.correction->inListing, ListingSlot::name);
    EXPECT_EQ(step.order, (std::vector<double>{0.0}));
    ASSERT_EQ(step.markets.size(), 1u);
    EXPECT_EQ(step.markets[0].status, ObservationStatus::corrected("editor"));
}

// The British phrase is spelled "Colage" and the American one "colage". They must still fall into
// one step, so the spelling shown cannot be what tells steps apart.
TEST(StoreCorrects, OneStepForTheSameCorrectionInTwoCountries) {
    CorrectsRig rig;
    const Phrase inUS = rig.trackedOn(rig.mine, us, "colage", "2025-03-01");
    const Phrase inGB = rig.phraseOf("colage", gb, "Colage");
    rig.track(rig.mine, inGB, "2025-03-01");
    rig.observe(rig.mine, inGB, "2025-03-08", ObservationStatus::corrected("collage"));
    rig.observe(rig.mine, inGB, "2025-03-09", ObservationStatus::corrected("collage"));
    rig.observe(rig.mine, inUS, "2025-03-10", ObservationStatus::corrected("collage"));
    rig.observe(rig.mine, inGB, "2025-03-10", ObservationStatus::corrected("collage"));
    rig.listing("gb", "Panda", "Colage maker");
    const std::vector<NextStep> steps = rig.steps("2025-03-10");
    ASSERT_EQ(steps.size(), 1u);
    // The countries come in the country order, us first, although the British row was read first
    // and gave the step its spelling.
    EXPECT_EQ(steps[0].countries, (std::vector<std::string>{"us", "gb"}));
    EXPECT_EQ(steps[0].word, "Colage");  // the spelling of the first row (gb before us)
    EXPECT_EQ(steps[0].track.size(), 2u);
    // The earliest start among the step's countries counts: Great Britain since 8 March, the
    // United States only since 10 March.
    EXPECT_EQ(steps[0].correction->since, day("2025-03-08"));
    // Only the British listing carries the word.
    EXPECT_EQ(steps[0].correction->inListing, ListingSlot::subtitle);
    EXPECT_EQ(steps[0].order, (std::vector<double>{0.0}));
    // Both countries get a tracking target, but only one has a listing to rewrite, so track and
    // drafts differ in length.
    ASSERT_EQ(steps[0].drafts.size(), 1u);
    EXPECT_EQ(steps[0].drafts[0].fields[0].text, "Collage maker");
}

// The readings form an unbroken run of 50 days, longer than the limit, so the limit and not a gap
// ends the search.
TEST(StoreCorrects, CorrectedSinceFollowsTheRunBackThirtyDaysAtMost) {
    CorrectsRig rig;
    const Phrase phrase = rig.trackedOn(rig.mine, us, "colage", "2025-01-01");
    for (const Day& on : day("2025-01-20").through(day("2025-03-10")))
        rig.observe(rig.mine, phrase, on.string(), ObservationStatus::corrected("collage"));
    const NextStepsContext context(rig.db, rig.mine, rig.db->apps(), rig.db->trackings(), day("2025-03-10"));
    // Thirty days before 10 March is 8 February: ten days lead back to 28 February and twenty more
    // to the 8th. For the first day of the run nothing earlier is stored, so the day asked about
    // is itself the answer.
    EXPECT_EQ(NextSteps::correctedSince(context, *phrase.id, day("2025-03-10")), day("2025-02-08"));
    EXPECT_EQ(NextSteps::correctedSince(context, *phrase.id, day("2025-01-20")), day("2025-01-20"));
}

}  // namespace StoreCorrectsTests
}  // namespace quorvel
