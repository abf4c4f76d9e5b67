// The local-word step of the next steps: built from the needs for one own app, its title and its
// evidence in both languages, and its place in the day's report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testing::ReadModelRig;
using testvalues::day;

// The id also supplies the string id and the name, so appOf(7) gives "7" and "App 7", and two
// calls with the same arguments build equal apps. The check on step->app depends on that.
TrackedApp appOf(int64_t id, Store store = Store::appStore) {
    return TrackedApp{id, store, std::to_string(id), "App " + std::to_string(id), true, std::nullopt};
}

// An empty concept falls back to the text, so needs with the same text share a concept unless a
// test passes another one. That fallback decides how many keywords a step counts, and a text with
// other capitals needs its concept spelled out to join a group.
LocalWordNeed needOf(int64_t phraseID, const Market& market, const std::string& text,
                     std::vector<int64_t> mine, std::vector<std::string> written = {}, bool foreign = false,
                     std::string concept_ = "") {
    LocalWordNeed need;
    need.phrase = Phrase{phraseID, 1, market, text};
    need.concept_ = concept_.empty() ? text : concept_;
    need.written = std::move(written);
    need.foreign = foreign;
    // The ids are copied here before the next line moves the vector away. With the two lines
    // swapped, appIDs would be filled from a moved-from vector.
    need.appIDs = mine;
    need.mine = std::move(mine);
    return need;
}

// Titles and evidence are put into words when they are asked for, not when the step is built. The
// call therefore has to run inside fn, while the scoped language is in force; a text made earlier
// and passed in would keep the other language.
template <typename Fn>
auto in(UILanguage language, Fn&& fn) {
    return Strings::scoped.withValue(language, std::forward<Fn>(fn));
}

const Market deApp = Market::appStore("de", "de");
const Market frApp = Market::appStore("fr", "fr");
// Same country and language as deApp with another store, so a difference between the two comes
// from the store alone.
const Market dePlay = Market::googlePlay("de", "de");

TEST(LocalWordsStep, OneWordPerConceptAndKeywordOverItsCountries) {
    // For app 7 the needs 11 and 13 remain: 12 belongs to app 8 on the other store and 14 to app
    // 9. Those two form one word although 13 is spelled with capitals, because it is given the
    // lower-case concept. The French need stands first, which is why "fr" leads the expected
    // countries.
    const std::vector<LocalWordNeed> needs = {
        needOf(11, frApp, "calorie counter", {7}),
        needOf(12, dePlay, "calorie counter", {8}, {"en"}),  // another app's store
        needOf(13, deApp, "Calorie Counter", {7, 9}, {"en"}, false, "calorie counter"),
        needOf(14, deApp, "other app's", {9}),
    };
    const std::optional<NextStep> step = NextSteps::localWords(needs, appOf(7));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->id, "local|7");
    EXPECT_EQ(step->kind, NextStep::Kind::localWords);
    EXPECT_EQ(step->app, appOf(7));
    // A step can cover several keywords, so the single word stays empty and the keywords are found
    // in localWords.
    EXPECT_FALSE(step->word);
    EXPECT_EQ(step->countries, (std::vector<std::string>{"fr", "de"}));
    // Minus the number of needs taken in, here 11 and 13. A step with more of them gets a smaller
    // value.
    EXPECT_EQ(step->order, std::vector<double>{-2});
    EXPECT_TRUE(step->markets.empty());
    EXPECT_TRUE(step->drafts.empty());
    EXPECT_TRUE(step->track.empty());
    // The word keeps its first need's text and letters, and takes the first written languages met.
    EXPECT_EQ(
        step->localWords,
        (LocalWordsReading{{{"calorie counter", "calorie counter", {"en"}, false, {"fr", "de"}, {11, 13}}}}));

    // The same list read for the Google Play app 8 keeps need 12 alone, although its concept is
    // also that of 11 and 13.
    EXPECT_EQ(NextSteps::localWords(needs, appOf(8, Store::googlePlay))->localWords->words[0].phraseIDs,
              std::vector<int64_t>{12});
    // No id, not the user's own on any need, or only needs of another store: no step.
    TrackedApp noID = appOf(7);
    // Need 11 would match app 7, so the missing id is the sole reason for the empty result here.
    noID.id.reset();
    EXPECT_FALSE(NextSteps::localWords(needs, noID));
    EXPECT_FALSE(NextSteps::localWords(needs, appOf(5)));
    // App 8 is listed on need 12, but appOf defaults to the App Store and that need is on Google
    // Play. A matching id is not enough without a matching store.
    EXPECT_FALSE(NextSteps::localWords(needs, appOf(8)));
    EXPECT_FALSE(NextSteps::localWords({}, appOf(7)));
}

// One need gives the singular "word", while one concept in two countries gives the plural with a
// single quoted keyword. The third case quotes "photo" twice because its concepts differ though
// the texts are equal. In the last, four needs make three concepts, so the title quotes the first
// and counts 2 others.
TEST(LocalWordsStep, TitlesByTheNumberOfKeywordsAndCountries) {
    const struct {
        std::vector<LocalWordNeed> needs;
        std::string en;
        std::string fr;
    } cases[] = {
        {{needOf(1, frApp, "photo", {7})},
         "Use the local word for \u201Cphoto\u201D",
         "Utilise le mot local pour \u00AB photo \u00BB"},
        {{needOf(1, frApp, "photo", {7}), needOf(2, deApp, "photo", {7})},
         "Use the local words for \u201Cphoto\u201D",
         "Utilise les mots locaux pour \u00AB photo \u00BB"},
        {{needOf(1, frApp, "photo", {7}), needOf(2, frApp, "photo", {7}, {}, false, "picture")},
         "Use the local words for \u201Cphoto\u201D and \u201Cphoto\u201D",
         "Utilise les mots locaux pour \u00AB photo \u00BB et \u00AB photo \u00BB"},
        {{needOf(1, frApp, "photo", {7}), needOf(2, frApp, "notes", {7}), needOf(3, deApp, "notes", {7}),
          needOf(4, frApp, "diary", {7})},
         "Use the local words for \u201Cphoto\u201D and 2 other keywords",
         "Utilise les mots locaux pour \u00AB photo \u00BB et 2 autres mots-cl\u00E9s"},
    };
    for (const auto& c : cases) {
        const NextStep step = *NextSteps::localWords(c.needs, appOf(7));
        EXPECT_EQ(in(UILanguage::en, [&] { return step.title(); }), c.en);
        EXPECT_EQ(in(UILanguage::fr, [&] { return step.title(); }), c.fr);
        // The order counts needs, not concepts: the last case has three keywords but expects -4.
        EXPECT_EQ(step.order, std::vector<double>{-static_cast<double>(c.needs.size())});
    }
    // Built by hand without a localWords reading. The title then falls back to the kind's general
    // name, and the evidence is empty rather than reading an absent value.
    NextStep bare("local|7", NextStep::Kind::localWords, appOf(7), std::nullopt, {"fr"});
    EXPECT_EQ(in(UILanguage::en, [&] { return bare.title(); }), "Local Words");
    EXPECT_TRUE(bare.evidence(day("2026-06-10")).empty());
}

TEST(LocalWordsStep, EvidenceSaysWhyEachKeywordNeedsItsLocalWord) {
    // Each keyword shows one of three reasons. The foreign flag takes precedence over the written
    // languages, since the first need has both and gets the sentence about letters. A written
    // language names the keywords it was copied from, and an empty list gives the plain sentence.
    // Needs 2 and 3 share a concept, so they become one line with both countries.
    const std::vector<LocalWordNeed> needs = {
        needOf(1, frApp, "калории", {7}, {"ru"}, true),
        needOf(2, frApp, "calorie counter", {7}, {"en"}),
        needOf(3, deApp, "calorie counter", {7}, {"en"}),
        needOf(4, deApp, "carnet", {7}),
    };
    const NextStep step = *NextSteps::localWords(needs, appOf(7));
    // One step is read in both languages, which shows that it holds no finished sentences.
    const auto lines = [&](UILanguage language) {
        return in(language, [&] { return step.evidence(day("2026-06-10")); });
    };
    EXPECT_EQ(lines(UILanguage::en),
              (std::vector<StepLine>{
                  {std::vector<std::string>{"fr"}, std::nullopt,
                   "\u201C\u043A\u0430\u043B\u043E\u0440\u0438\u0438\u201D is written with letters people "
                   "there don\u2019t type."},
                  {std::vector<std::string>{"fr", "de"}, std::nullopt,
                   "\u201Ccalorie counter\u201D is tracked as written, copied from your English keywords: "
                   "people there "
                   "search in another language."},
                  {std::vector<std::string>{"de"}, std::nullopt,
                   "\u201Ccarnet\u201D is tracked as written where people search in another language."},
              }));
    const std::vector<StepLine> french = lines(UILanguage::fr);
    ASSERT_EQ(french.size(), 3u);
    EXPECT_EQ(french[0].text,
              "\u00AB \u043A\u0430\u043B\u043E\u0440\u0438\u0438 \u00BB est \u00E9crit avec des lettres "
              "qu'on n'y tape pas.");
    EXPECT_EQ(french[1].text,
              "\u00AB calorie counter \u00BB est suivi tel quel, recopi\u00E9 de tes mots-cl\u00E9s en "
              "anglais : on y cherche dans une autre langue.");
    EXPECT_EQ(french[2].text,
              "\u00AB carnet \u00BB est suivi tel quel l\u00E0 o\u00F9 l'on cherche dans une autre langue.");
}

TEST(LocalWordsStep, TheReportSpeaksOfANeededKeywordOnlyInTheLocalWordStep) {
    ReadModelRig rig;
    const TrackedApp mine = rig.app(Store::appStore, "1", "Panda", true);
    // Both phrases have the same spelling and later get the same corrected readings. Whatever
    // separates them in the report therefore comes from their markets.
    const Phrase us = rig.phraseOf("collage", Market::make(Store::appStore, "us", "en", "143441"), "colage");
    const Phrase de = rig.phraseOf("collage", Market::make(Store::appStore, "de", "de", "143443"), "colage");
    for (const Phrase& phrase : {us, de}) {
        rig.track(mine, phrase, "2025-03-01");
        // Two days of readings for each phrase; they are the 2 that measuredDays expects below.
        for (const std::string on : {"2025-03-07", "2025-03-10"})
            rig.observe(mine, phrase, on, ObservationStatus::corrected("collage"));
    }
    const NextStepsReport report = NextSteps::compute(rig.db, day("2025-03-10"));
    // The German phrase goes to the local-word step and leaves the correction step with the US
    // alone. If the rules still handled it too, "de" would also appear among the countries of the
    // second step.
    ASSERT_EQ(report.steps.size(), 2u);
    EXPECT_EQ(report.steps[0].id, "local|" + std::to_string(*mine.id));
    EXPECT_EQ(report.steps[0].localWords->words.at(0).phraseIDs, std::vector<int64_t>{*de.id});
    EXPECT_EQ(report.steps[1].kind, NextStep::Kind::storeCorrects);
    EXPECT_EQ(report.steps[1].countries, std::vector<std::string>{"us"});
    EXPECT_EQ(report.measuredDays, 2);  // the needed keyword's readings still count

    // Once kept as written, the keyword is the rules' again.
    LocalWordStore::saveLocalWordRecords(*rig.db,
                                         {LocalWordRecord{*de.id, std::nullopt, true, "", {}, {}, {}}});
    // The report has to be computed again after the record is saved, since the first one is a
    // finished value. Now the German phrase joins the US one in a single correction step and the
    // local-word step is gone.
    const NextStepsReport kept = NextSteps::compute(rig.db, day("2025-03-10"));
    ASSERT_EQ(kept.steps.size(), 1u);
    EXPECT_EQ(kept.steps[0].countries, (std::vector<std::string>{"us", "de"}));
}

}  // namespace
}  // namespace quorvel
