// The sentence that opens an app's Today view and its texts, byte for byte in both languages.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/Headline.h"
#include "QuorvelCore/Strings/Headline.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

namespace Texts = Strings::Headline;

using Pair = quorvel::textcases::TextPair;
using quorvel::textcases::both;

// `climbs` moves up, `falls` moves down and `flat` unchanged ones.
std::vector<Move> moves(int climbs, int falls, int flat = 0) {
    // Ids start at 0, 100 and 200, so the three groups stay distinct as long as climbs and falls
    // are at most 100 each. A climb goes from 20 to 10 because the smaller rank is the better one;
    // an unchanged move holds 10 twice.
    std::vector<Move> list;
    for (int i = 0; i < climbs; ++i)
        list.push_back(Move{i, "up", "us", Store::appStore, 20, 10});
    for (int i = 0; i < falls; ++i)
        list.push_back(Move{100 + i, "down", "us", Store::appStore, 10, 20});
    for (int i = 0; i < flat; ++i)
        list.push_back(Move{200 + i, "flat", "us", Store::appStore, 10, 10});
    return list;
}

// The text functions are passed uncalled, so that both can evaluate them once under each language.
// A Pair holds the English text first, then the French.
TEST(HeadlineTexts, FixedTexts) {
    EXPECT_EQ(both(Texts::noMeasureYet),
              (Pair{"No measurement yet today.", "Pas encore de mesure aujourd'hui."}));
    EXPECT_EQ(both(Texts::firstDay),
              (Pair{"First day of measuring: moves will show from tomorrow.",
                    "Premier jour de mesure : les mouvements apparaîtront dès demain."}));
    EXPECT_EQ(both(Texts::nothingMoved), (Pair{"Nothing moved in 7 days.", "Rien n'a bougé en 7 jours."}));
}

// Counts from one to ten are spelled out; zero, negative counts and everything from 11 up stay in
// digits.
TEST(HeadlineTexts, Numbers) {
    struct Case {
        int64_t n;
        Pair text;
    };
    // The rows at 0, 1, 10 and 11 pin the two edges of the spelled range: 10 gives "ten" and
    // "dix", 11 gives "11" in both languages.
    const std::vector<Case> cases = {
        {0, {"0", "0"}},         {1, {"one", "un"}},    {2, {"two", "deux"}}, {3, {"three", "trois"}},
        {4, {"four", "quatre"}}, {5, {"five", "cinq"}}, {6, {"six", "six"}},  {7, {"seven", "sept"}},
        {8, {"eight", "huit"}},  {9, {"nine", "neuf"}}, {10, {"ten", "dix"}}, {11, {"11", "11"}},
        {-1, {"-1", "-1"}},      {250, {"250", "250"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(both([&] { return Texts::number(c.n); }), c.text) << c.n;
}

// One takes the singular in noun and verb, other counts the plural. The second argument of falling
// drops the noun, for use after a rising clause that has already said it: falling(2, true) is "two
// fall", not "two keywords fall".
TEST(HeadlineTexts, RisesAndFalls) {
    struct Case {
        // Held as a function, since the language is read when the text is built. A plain string in
        // the table would be fixed in one language before both could switch it.
        std::function<std::string()> text;
        Pair expected;
    };
    // The clauses start in lower case and have no full stop; the sentence adds both when it joins
    // them.
    const std::vector<Case> cases = {
        {[] { return Texts::rising(1); }, {"one keyword rises", "un mot monte"}},
        {[] { return Texts::rising(3); }, {"three keywords rise", "trois mots montent"}},
        {[] { return Texts::rising(12); }, {"12 keywords rise", "12 mots montent"}},
        {[] { return Texts::falling(1, false); }, {"one keyword falls", "un mot recule"}},
        {[] { return Texts::falling(2, false); }, {"two keywords fall", "deux mots reculent"}},
        {[] { return Texts::falling(1, true); }, {"one falls", "un recule"}},
        {[] { return Texts::falling(2, true); }, {"two fall", "deux reculent"}},
        {[] { return Texts::falling(11, true); }, {"11 fall", "11 reculent"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(both(c.text), c.expected);
}

// The last argument adds "still" or "toujours". The quotation marks change with the language, and
// the spaces inside the French ones are part of the compared text.
TEST(HeadlineTexts, Corrections) {
    EXPECT_EQ(both([] { return Texts::corrects("Apple", "notse", "notes", false); }),
              (Pair{"Apple corrects “notse” to “notes”.", "Apple corrige « notse » en « notes »."}));
    EXPECT_EQ(both([] { return Texts::corrects("Google Play", "notse", "notes", true); }),
              (Pair{"Google Play still corrects “notse” to “notes”.",
                    "Google Play corrige toujours « notse » en « notes »."}));
}

// The sentence is put together from the rising and falling clauses: with 3 climbs and 2 falls,
// "three keywords rise" and "two fall" are joined by a comma, capitalised and closed with a full
// stop.
TEST(HeadlineSentence, CountsClimbsAndFalls) {
    struct Case {
        int climbs;
        int falls;
        int flat;
        bool firstDay;
        Pair expected;
    };
    // Unchanged moves add nothing to a count, so 4 falls and 2 flat read "Four keywords fall." The
    // first-day text appears only when nothing climbed or fell: 2 climbs and 1 fall on a first day
    // are still reported. An empty list reads the same as a list of flat moves.
    const std::vector<Case> cases = {
        {3, 2, 0, false, {"Three keywords rise, two fall.", "Trois mots montent, deux reculent."}},
        {1, 0, 0, false, {"One keyword rises.", "Un mot monte."}},
        {0, 1, 0, false, {"One keyword falls.", "Un mot recule."}},
        {0, 4, 2, false, {"Four keywords fall.", "Quatre mots reculent."}},
        {11, 0, 0, false, {"11 keywords rise.", "11 mots montent."}},
        {1, 11, 0, false, {"One keyword rises, 11 fall.", "Un mot monte, 11 reculent."}},
        {2, 1, 0, true, {"Two keywords rise, one falls.", "Deux mots montent, un recule."}},
        {0, 0, 3, false, {"Nothing moved in 7 days.", "Rien n'a bougé en 7 jours."}},
        {0,
         0,
         3,
         true,
         {"First day of measuring: moves will show from tomorrow.",
          "Premier jour de mesure : les mouvements apparaîtront dès demain."}},
        {0, 0, 0, false, {"Nothing moved in 7 days.", "Rien n'a bougé en 7 jours."}},
    };
    for (const Case& c : cases) {
        auto list = moves(c.climbs, c.falls, c.flat);
        EXPECT_EQ(both([&] {
                      return Headline::sentence(list, {}, SealState::complete, c.firstDay, Store::appStore);
                  }),
                  c.expected);
    }
}

// A day without a run outranks all else. The moves and the correction would each add words if the
// seal were not looked at first.
TEST(HeadlineSentence, NoRunTodaySaysOnlyThat) {
    std::vector<Correction> corrections = {{"notse", "notes", {"us"}, true}};
    EXPECT_EQ(both([&] {
                  return Headline::sentence(moves(2, 1), corrections, SealState::noRunToday, false,
                                            Store::googlePlay);
              }),
              (Pair{"No measurement yet today.", "Pas encore de mesure aujourd'hui."}));
}

// A partial, suspect or interrupted run still has readings to report, so of the seals tried here
// only noRunToday silences the counts. One language is enough, as the wording is covered above.
TEST(HeadlineSentence, OtherSealsStillReport) {
    for (SealState seal : {SealState::partial, SealState::suspect, SealState::interrupted})
        EXPECT_EQ(
            Strings::scoped.withValue(
                UILanguage::en, [&] { return Headline::sentence(moves(1, 0), {}, seal, false, Store::mac); }),
            "One keyword rises.");
}

// Only the first correction of the list is told, so "memo" must not show up in any case, and the
// order of the list decides what the reader sees. Its countries are left out of the text.
TEST(HeadlineSentence, FirstCorrectionFollowsNamedByMaker) {
    std::vector<Correction> corrections = {{"notse", "notes", {"us", "gb"}, false},
                                           {"memo", "memos", {}, true}};
    struct Case {
        Store store;
        Pair expected;
    };
    // The three Apple stores are named by their maker, "Apple", while Google Play goes by the
    // store's own name.
    const std::vector<Case> cases = {
        {Store::appStore,
         {"One keyword rises. Apple corrects “notse” to “notes”.",
          "Un mot monte. Apple corrige « notse » en « notes »."}},
        {Store::iPad,
         {"One keyword rises. Apple corrects “notse” to “notes”.",
          "Un mot monte. Apple corrige « notse » en « notes »."}},
        {Store::mac,
         {"One keyword rises. Apple corrects “notse” to “notes”.",
          "Un mot monte. Apple corrige « notse » en « notes »."}},
        {Store::googlePlay,
         {"One keyword rises. Google Play corrects “notse” to “notes”.",
          "Un mot monte. Google Play corrige « notse » en « notes »."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(both([&] {
                      return Headline::sentence(moves(1, 0), corrections, SealState::complete, false,
                                                c.store);
                  }),
                  c.expected);

    // The correction also follows the sentence for no moves, and its true flag brings in "still".
    std::vector<Correction> ongoing = {{"notse", "notes", {}, true}};
    EXPECT_EQ(
        Strings::scoped.withValue(
            UILanguage::en,
            [&] { return Headline::sentence({}, ongoing, SealState::complete, false, Store::appStore); }),
        "Nothing moved in 7 days. Apple still corrects “notse” to “notes”.");
}

}  // namespace
}  // namespace quorvel
