// The local-words sheet's pure rules: needs folded into rows and groups, the candidates' order and
// the selection, the row's choice and suggestion, and selecting.
#include "QuorvelModels/LocalWords/LocalWordsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"

namespace LocalWordsModelTests {

using namespace quorvel;

using Model = LocalWordsModel;
using State = Model::Row::State;

// The country code doubles as the market's language, and the concept defaults to the usual text,
// so a test spells out just what it wants to differ. Without a source the need doesn't say where
// its words came from.
LocalWordNeed need(int64_t id, Store store, const std::string& country, const std::string& text,
                   const std::string& concept_ = "calorie tracker",
                   std::optional<Market> source = std::nullopt) {
    LocalWordNeed made;
    made.phrase = Phrase{id, 1, Market::on(store, country, country), text};
    made.concept_ = concept_;
    made.source = std::move(source);
    made.mine = {1};
    return made;
}

// An empty map of checks means that no store has been asked about the word, which is different
// from a store that said no.
Model::Candidate word(const std::string& text, std::map<Store, StoreCheck> checks = {}) {
    return Model::Candidate{text, LocalCandidate::Source::agent, std::move(checks)};
}

// Both answers have the same day, so that results can differ by the answer alone.
const StoreCheck yes{true, Day{2026, 12, 20}};
const StoreCheck no{false, Day{2026, 12, 20}};

// The id is the same for each row built here, so a test that looks rows up by id should put just
// one of them in a model.
Model::Row rowWith(std::vector<Model::Candidate> candidates, std::map<Store, Phrase> phrases = {},
                   State state = State::proposed()) {
    // An empty map stands for the default App Store phrase, so this helper can't build a row
    // without phrases.
    if (phrases.empty())
        phrases = {{Store::appStore, Phrase{1, 1, Market::appStore("de", "de"), "calorie tracker"}}};
    return Model::Row("c|calorie tracker|de", "calorie tracker", "c", "de", {"de"}, {}, false,
                      std::move(phrases), std::move(state), std::move(candidates));
}

std::vector<std::string> texts(const std::vector<Model::Candidate>& candidates) {
    std::vector<std::string> out;
    for (const Model::Candidate& candidate : candidates)
        out.push_back(candidate.text);
    return out;
}

// The needs come with Google Play first, yet stores and phrase ids come out in the order of the
// stores: the result doesn't depend on the order of the needs.
TEST(LocalWordsRows, OneRowPerConceptWordAndCountryWithAPhrasePerStore) {
    const std::vector<Model::Row> rows = Model::rowsOf({need(2, Store::googlePlay, "de", "calorie tracker"),
                                                        need(1, Store::appStore, "de", "calorie tracker")},
                                                       std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, "calorie tracker|calorie tracker|de");
    EXPECT_EQ(rows[0].stores(), (std::vector<Store>{Store::appStore, Store::googlePlay}));
    EXPECT_EQ(rows[0].phraseIDs(), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(rows[0].state, State::notAsked());
    EXPECT_EQ(rows[0].languages, (std::vector<std::string>{"de"}));
    EXPECT_TRUE(rows[0].from.empty());
}

// The two texts fold to one key, so there is one row. It shows the first need's spelling, double
// space included, while its phrase is replaced by the later one, which leaves id 2 alone.
TEST(LocalWordsRows, WordsThatDifferOnlyInCaseAccentsOrSpacingShareTheFirstNeedsRow) {
    const std::vector<Model::Row> rows = Model::rowsOf(
        {need(1, Store::appStore, "fr", "Éditeur  Photo"), need(2, Store::appStore, "fr", "editeur photo")},
        std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].word, "Éditeur  Photo");
    EXPECT_EQ(rows[0].phraseIDs(), (std::vector<int64_t>{2}));  // the later phrase of the same store
}

// Concept and country both separate rows, giving three. Groups leave the country out: needs 1 and
// 3 meet in the first group although the "diet" row lies between them, and the groups stand in the
// order their first rows come.
TEST(LocalWordsRows, ConceptsAndCountriesSplitRowsAndOnlyCountriesShareAGroup) {
    Model model(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    model.rows = Model::rowsOf({need(1, Store::appStore, "de", "calorie tracker"),
                                need(2, Store::appStore, "de", "calorie tracker", "diet"),
                                need(3, Store::appStore, "fr", "calorie tracker")},
                               std::nullopt);
    ASSERT_EQ(model.rows.untracked().size(), 3u);
    const std::vector<Model::Group> groups = model.groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id(), "calorie tracker|calorie tracker");
    ASSERT_EQ(groups[0].rows.size(), 2u);
    EXPECT_EQ(groups[0].rows[1].country, "fr");
    EXPECT_EQ(groups[1].id(), "diet|calorie tracker");
}

// The three needs share a row. The first has no source and is passed over, the second gives the
// languages of the US market, and the third's Japanese source comes too late to count or to be
// added.
TEST(LocalWordsRows, TheSourceLanguagesComeFromTheFirstNeedThatNamesASource) {
    const Market us = Market::appStore("us", "en");
    const Market jp = Market::appStore("jp", "ja");
    const std::vector<Model::Row> rows =
        Model::rowsOf({need(1, Store::appStore, "de", "calorie tracker"),
                       need(2, Store::iPad, "de", "calorie tracker", "calorie tracker", us),
                       need(3, Store::mac, "de", "calorie tracker", "calorie tracker", jp)},
                      std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].from, LocalWords::searchLanguages(us));
}

// The focus moves rows without dropping any: with "two", rows 2 and 4 come first and 1 and 3
// follow, each pair in its old order.
TEST(LocalWordsRows, AFocusListsItsConceptFirstInOrder) {
    const std::vector<LocalWordNeed> needs = {
        need(1, Store::appStore, "de", "a", "one"), need(2, Store::appStore, "de", "b", "two"),
        need(3, Store::appStore, "fr", "a", "one"), need(4, Store::appStore, "fr", "b", "two")};
    // Each need differs in concept or country, so each row has one phrase and its id can stand for
    // the row.
    auto ids = [](const std::vector<Model::Row>& rows) {
        std::vector<int64_t> out;
        for (const Model::Row& row : rows)
            out.push_back(row.phraseIDs().front());
        return out;
    };
    EXPECT_EQ(ids(Model::rowsOf(needs, std::string("two"))), (std::vector<int64_t>{2, 4, 1, 3}));
    // The focus is compared exactly: "Two" matches no concept, and the order stays as it was
    // without a focus.
    EXPECT_EQ(ids(Model::rowsOf(needs, std::string("Two"))), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(ids(Model::rowsOf(needs, std::nullopt)), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(Model::rowsOf({}, std::nullopt).empty());
}

// One store's yes outweighs another's no, which is why "second" ranks as suggested. A word is
// refused when each of the row's stores said no, so "half", with one store still open, ranks as
// unchecked.
TEST(LocalWordsCandidates, SuggestedFirstThenUncheckedThenRefusedEachInOrder) {
    const std::map<Store, Phrase> two = {
        {Store::appStore, Phrase{1, 1, Market::appStore("de", "de"), "x"}},
        {Store::googlePlay, Phrase{2, 1, Market::googlePlay("de", "de"), "x"}}};
    // Checked "half" in one store only, refused there: not refused on the row's two stores.
    const Model::Row row = Model::reordered(
        rowWith({word("refused", {{Store::appStore, no}, {Store::googlePlay, no}}),
                 word("half", {{Store::appStore, no}}), word("first", {{Store::googlePlay, yes}}),
                 word("second", {{Store::appStore, yes}, {Store::googlePlay, no}})},
                two));
    EXPECT_EQ(texts(row.candidates), (std::vector<std::string>{"first", "second", "half", "refused"}));
    // The selection moves to the new first word, since nobody had picked one.
    EXPECT_EQ(row.selected, "first");
    // With no stores to ask, refused() is true even for an unchecked word, so callers have to pass
    // the row's stores.
    EXPECT_TRUE(word("any").refused({}));
}

// The picked flag decides whether the selection survives a new order. In the first case "late"
// stays selected although "early" now stands before it; without the flag the same selection would
// move.
TEST(LocalWordsCandidates, ReorderingKeepsAPickWhileItsCandidateIsThere) {
    const struct {
        const char* name;
        std::optional<std::string> selected;
        bool picked;
        std::vector<Model::Candidate> candidates;
        std::optional<std::string> expected;
    } cases[] = {
        {"a pick still there stays",
         "late",
         true,
         {word("early", {{Store::appStore, yes}}), word("late")},
         "late"},
        {"a pick gone goes to the first",
         "gone",
         true,
         {word("late"), word("early", {{Store::appStore, yes}})},
         "early"},
        {"no pick follows the first",
         "late",
         false,
         {word("late"), word("early", {{Store::appStore, yes}})},
         "early"},
        {"no candidates, no selection", "late", true, {}, std::nullopt},
    };
    for (const auto& each : cases) {
        Model::Row row = rowWith(each.candidates);
        // rowWith() has already selected the first candidate, so the case's own selection is set
        // over it.
        row.selected = each.selected;
        row.picked = each.picked;
        const Model::Row settled = Model::reordered(row);
        EXPECT_EQ(settled.selected, each.expected) << each.name;
        // The flag comes out as it went in, even when the picked word is gone and the selection
        // has moved on.
        EXPECT_EQ(settled.picked, each.picked) << each.name;
    }
}

// choice() looks for the selected word and falls back to the first candidate. suggested() returns
// the choice if a store suggests it, and otherwise the first suggested word: with "three"
// selected, which is unchecked, it gives "one".
TEST(LocalWordsCandidates, TheChoiceFallsBackToTheFirstAndTheSuggestionPrefersTheChoice) {
    Model::Row row = rowWith(
        {word("one", {{Store::appStore, yes}}), word("two", {{Store::appStore, yes}}), word("three")});
    EXPECT_EQ(row.selected, "one");  // a new row starts on its first candidate
    row.selected = "two";
    EXPECT_EQ(row.choice()->text, "two");
    EXPECT_EQ(row.suggested()->text, "two");
    row.selected = "three";
    EXPECT_EQ(row.suggested()->text, "one");
    row.selected = "nobody";
    EXPECT_EQ(row.choice()->text, "one");
    // The fallback needs a candidate: an empty row has no choice, and a row of unchecked words has
    // no suggestion.
    EXPECT_FALSE(rowWith({}).choice());
    EXPECT_FALSE(rowWith({word("plain")}).suggested());
}

// The two counted are the first and the last row. Kept and used rows are settled; the nothing
// state isn't, so its suggested word counts, and "plain" has no store behind it.
TEST(LocalWordsCandidates, SuggestedCountLeavesSettledRowsOut) {
    Model model(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const Model::Candidate liked = word("liked", {{Store::appStore, yes}});
    model.rows = {rowWith({liked}), rowWith({liked}, {}, State::kept("")),
                  rowWith({liked}, {}, State::used("liked", Day{2026, 12, 20})), rowWith({word("plain")}),
                  rowWith({liked}, {}, State::nothing())};
    EXPECT_EQ(model.suggestedCount(), 2);
}

TEST(LocalWordsSelect, SetsTheTextAsGivenAndMarksThePickInTwoChanges) {
    Model model(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // The rows are set before the watch starts, so this assignment isn't among the changes
    // counted.
    model.rows = {rowWith({word("Eins"), word("zwei")})};
    int changes = 0;
    // Reading the rows inside track() is what ties the watch to them. The change callback starts
    // the watch again, so that a second change is counted as well; it captures the function by
    // reference and has to run while this test does.
    std::function<void()> watch = [&] {
        Observation::track([&] { (void)model.rows.get(); },
                           [&] {
                               ++changes;
                               watch();
                           });
    };
    watch();
    // An unknown row id must not write the rows at all, or watchers would be told of a change that
    // isn't one.
    model.select("nothing here", "unknown row");
    EXPECT_EQ(changes, 0);
    model.select("ZWEI", "c|calorie tracker|de");
    // The selected word and the picked flag are written one after the other, so a watcher is
    // called twice for one selection.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(model.rows.untracked()[0].selected, "ZWEI");  // not keyed again
    EXPECT_TRUE(model.rows.untracked()[0].picked);
    EXPECT_EQ(model.rows.untracked()[0].choice()->text, "Eins");  // no id matches: the first
}

}  // namespace LocalWordsModelTests
