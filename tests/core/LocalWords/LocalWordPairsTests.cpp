// The needs folded into pairs, and the user's actions on a phrase's local word over a real database:
// use (the swap of the trackings), keep, a word of one's own and a store check.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/LocalWords/LocalWords+Pairs.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "support/ReadModelRig.h"
#include "support/Values.h"

namespace quorvel {
namespace LocalWordPairsTests {

using testing::ReadModelRig;
using testvalues::day;

// Folds hand-made needs into pairs first, then runs the user's actions against a real database and
// reads back what they left there. The fixture starts with one German phrase tracked by three
// apps, and its two readers return the trackings and the local-word record of a phrase. A swap
// moves trackings from the old phrase to the new one and writes a record under the old phrase's
// id, so both phrases are inspected. Where an action has to change nothing, the database's data
// mark is compared before and after it.
const Day today = day("2026-06-10");

// Makes a need without a database. Each phrase carries the same second value 1, so only the
// concept's name can tell two concepts apart. No source is set, so the languages given as written
// are the ones a pair reports as its origin.
LocalWordNeed needOf(int64_t id, const std::string& concept_, const Market& market, const std::string& text,
                     std::vector<std::string> written = {}) {
    LocalWordNeed need;
    need.phrase = Phrase{id, 1, market, text};
    need.concept_ = concept_;
    need.written = std::move(written);
    need.appIDs = {1};
    need.mine = {1};
    return need;
}

TEST(LocalWordPairs, OnePairPerKeywordConceptCountryAndLanguagesOverItsStores) {
    const Market deApp = Market::appStore("de", "de");
    const Market dePlay = Market::googlePlay("de", "de");
    const Market frApp = Market::appStore("fr", "fr");
    // The needs of one pair need not be neighbours: 11, 12 and 15 fold together with 13 and 14
    // between them. Case and doubled spaces are ignored, so "Calorie  Counter" joins "calorie
    // counter", and the pair shows the text of the first.
    const std::vector<LocalWordNeed> needs = {
        needOf(11, "calories", deApp, "calorie counter"),
        needOf(12, "calories", dePlay, "Calorie  Counter", {"en"}),  // same key, later stores join
        needOf(13, "calories", frApp, "calorie counter"),
        needOf(14, "food", deApp, "calorie counter"),  // another concept
        needOf(15, "calories", Market::make(Store::iPad, "de", "de"), "calorie counter"),
    };
    const std::vector<LocalWordPair> pairs = LocalWords::pairs(needs);
    ASSERT_EQ(pairs.size(), 3u);
    // Need 11 brings no language of origin, so "en" comes from need 12, which joined later. Ids
    // count from 1 in the order in which the pairs first appear among the needs.
    EXPECT_EQ(pairs[0], (LocalWordPair{1,
                                       "calorie counter",
                                       "calories",
                                       {"en"},
                                       "de",
                                       LocalWords::searchLanguages(deApp),
                                       {Store::appStore, Store::googlePlay, Store::iPad},
                                       {11, 12, 15}}));
    EXPECT_EQ(pairs[1].id, 2);
    EXPECT_EQ(pairs[1].country, "fr");
    EXPECT_EQ(pairs[1].phraseIDs, std::vector<int64_t>{13});
    EXPECT_TRUE(pairs[1].from.empty());
    EXPECT_EQ(pairs[2].id, 3);
    EXPECT_EQ(pairs[2].concept_, "food");
    EXPECT_TRUE(LocalWords::pairs({}).empty());
}

// Two own apps and a competitor tracking "calorie counter" in Germany, with an observation kept.
struct Swap : ::testing::Test {
    ReadModelRig rig;
    Market de = Market::appStore("de", "de");
    TrackedApp mine = rig.app(Store::appStore, "101", "Zorbix", true);
    TrackedApp second = rig.app(Store::appStore, "102", "Zorbix Pro", true);
    TrackedApp rival = rig.app(Store::appStore, "202", "Rival");
    Phrase old = rig.phraseOf("calories", de, "calorie counter");

    // The trackings start well before the day of the swap, so a start that was moved can be told
    // from one that was kept. Only the first app gets an observation, under the old phrase.
    void SetUp() override {
        for (const TrackedApp& app : {mine, second, rival})
            rig.track(app, old, "2026-01-05");
        rig.observe(mine, old, "2026-06-01", ObservationStatus::measured(4));
    }

    // Keyed by app id, the result compares equal whatever order the rows are read in, and it is
    // empty for a phrase that no app tracks.
    std::map<int64_t, std::string> trackingsOf(const Phrase& phrase) const {
        std::map<int64_t, std::string> since;
        for (const TrackingRow& row : rig.db->trackings())
            if (row.phrase.id == phrase.id)
                since[*row.app.id] = row.since.string();
        return since;
    }
    std::optional<LocalWordRecord> recordOf(int64_t phraseID) const {
        const auto records = LocalWordStore::localWordRecords(*rig.db);
        auto found = records.find(phraseID);
        return found == records.end() ? std::nullopt : std::optional(found->second);
    }
};

TEST_F(Swap, UsingAWordMovesEveryTrackingAndKeepsTheOldHistory) {
    // The record starts out as kept with a reason, to show that a swap takes back the keep but
    // leaves the reason standing.
    LocalWordStore::saveLocalWordRecords(
        *rig.db, {LocalWordRecord{*old.id, day("2026-06-01"), true, "was kept", {}, {}, {}}});
    // The word is cleaned before it is stored: the outer spaces and the exclamation mark go and
    // the letters become lower case, so the phrase reads "kalorienzähler".
    const std::vector<int64_t> used = LocalWords::use({*old.id}, "  Kalorienzähler! ", today, *rig.db);
    ASSERT_EQ(used.size(), 1u);
    const std::optional<Phrase> local = rig.db->phrase(used[0]);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->text, "kalorienzähler");
    EXPECT_EQ(local->market, de);
    EXPECT_EQ(local->conceptID, old.conceptID);

    // Trackings of the new phrase begin on the day of the swap, not on 2026-01-05, and the
    // competitor's moves along with the user's own two.
    EXPECT_EQ(trackingsOf(*local),
              (std::map<int64_t, std::string>{
                  {*mine.id, "2026-06-10"}, {*second.id, "2026-06-10"}, {*rival.id, "2026-06-10"}}));
    EXPECT_TRUE(trackingsOf(old).empty());
    // The old phrase stays with its observations; the new one names what it replaced.
    EXPECT_TRUE(rig.db->phrase(*old.id));
    // The observation is still found under the old phrase's id, which is why a swap must not
    // delete that phrase.
    EXPECT_EQ(ObservationStore::observations(*rig.db, *mine.id, *old.id, day("2026-06-01"), day("2026-06-01"),
                                             std::nullopt)
                  .size(),
              1u);
    EXPECT_EQ(LocalWordStore::localWordReplaced(*rig.db, *local->id),
              (LocalWordReplaced{"calorie counter", today}));
    const LocalWordRecord record = *recordOf(*old.id);
    EXPECT_FALSE(record.keep);
    EXPECT_EQ(record.reason, "was kept");
    EXPECT_EQ(record.usedPhraseID, local->id);
    EXPECT_EQ(record.usedOn, today);
    // With the keep taken back, it is the swap alone that makes the record done.
    EXPECT_TRUE(record.isDone());

    // Using the same word again later changes no day.
    EXPECT_EQ(LocalWords::use({*old.id}, "kalorienzähler", today.adding(3), *rig.db), used);
    EXPECT_EQ(recordOf(*old.id)->usedOn, today);
}

TEST_F(Swap, AWordAlreadyTrackedThereIsReusedAndItsEarlierStartStays) {
    // The word exists in the same market under another concept. It is found by market and text, so
    // no second phrase is made and this one stays in its own concept.
    const Phrase existing = rig.phraseOf("diet", de, "kalorienzähler");
    rig.track(second, existing, "2026-02-01");
    EXPECT_EQ(LocalWords::use({*old.id}, "Kalorienzähler", today, *rig.db),
              std::vector<int64_t>{*existing.id});
    // The second app tracked the word before the swap and keeps 2026-02-01; the other two had no
    // tracking of it and start on the day of the swap.
    EXPECT_EQ(trackingsOf(existing),
              (std::map<int64_t, std::string>{
                  {*mine.id, "2026-06-10"}, {*second.id, "2026-02-01"}, {*rival.id, "2026-06-10"}}));
    EXPECT_EQ(rig.db->phrase(*existing.id)->conceptID, existing.conceptID);
}

TEST_F(Swap, WordsThatCannotReplaceThePhraseChangeNothing) {
    const std::string mark = rig.db->dataMark();
    const std::string sixtyOne(61, 'k');
    // Three ways to fail: the phrase's own text in other case, a word with nothing left once it is
    // cleaned, and one character over the limit of sixty.
    for (const std::string& word : {std::string("CALORIE counter"), std::string(" ?! "), sixtyOne})
        EXPECT_TRUE(LocalWords::use({*old.id}, word, today, *rig.db).empty()) << word;
    EXPECT_TRUE(LocalWords::use({9999}, "kalorien", today, *rig.db).empty());  // no such phrase
    // An equal mark shows that the refused calls wrote nothing at all, which the count of
    // trackings alone could not.
    EXPECT_EQ(rig.db->dataMark(), mark);
    EXPECT_EQ(trackingsOf(old).size(), 3u);
    // Sixty characters is not too long.
    EXPECT_EQ(LocalWords::use({*old.id}, std::string(60, 'k'), today, *rig.db).size(), 1u);
}

TEST_F(Swap, AFailureMidSwapLeavesEveryOldTrackingWhole) {
    const Market fr = Market::appStore("fr", "fr");
    const Phrase french = rig.phraseOf("calories", fr, "calorie counter");
    rig.track(mine, french, "2026-01-05");
    // The second phrase's record cannot be written: the trackings of both have moved by then.
    rig.sql("CREATE TRIGGER refuse AFTER INSERT ON local_word WHEN NEW.phrase_id = " +
            std::to_string(*french.id) + " BEGIN SELECT RAISE(ABORT, 'injected'); END;");
    // Taken after the trigger is created, so that only the failed swap could change it.
    const std::string mark = rig.db->dataMark();
    EXPECT_THROW(LocalWords::use({*old.id, *french.id}, "kalorienzähler", today, *rig.db), SQLiteError);

    EXPECT_EQ(trackingsOf(old).size(), 3u);
    EXPECT_EQ(trackingsOf(french), (std::map<int64_t, std::string>{{*mine.id, "2026-01-05"}}));
    EXPECT_FALSE(recordOf(*old.id));
    // The new phrases have to vanish with the rest: one left over would stand in the market
    // without any tracking.
    for (const Phrase& phrase : rig.db->phrases())
        EXPECT_NE(phrase.text, "kalorienzähler");
    EXPECT_EQ(rig.db->dataMark(), mark);

    rig.sql("DROP TRIGGER refuse;");
    // The same call now succeeds for both phrases, so the failed attempt left nothing behind that
    // blocks a second one.
    EXPECT_EQ(LocalWords::use({*old.id, *french.id}, "kalorienzähler", today, *rig.db).size(), 2u);
    EXPECT_TRUE(trackingsOf(french).empty());
}

TEST_F(Swap, KeepCreatesTheRecordAndLeavesEverythingElse) {
    const LocalCandidate word{"kalorien", LocalCandidate::Source::agent, StoreCheck{true, today}};
    const Phrase other = rig.phraseOf("calories", Market::appStore("fr", "fr"), "calorie counter");
    LocalWordStore::saveLocalWordRecords(
        *rig.db, {LocalWordRecord{*old.id, day("2026-06-01"), false, "", {word}, {}, {}}});
    LocalWords::keep({*old.id, *other.id}, *rig.db);
    // Only the keep changes in a record that was there already: its day and its candidate with the
    // store's check survive.
    EXPECT_EQ(recordOf(*old.id), (LocalWordRecord{*old.id, day("2026-06-01"), true, "", {word}, {}, {}}));
    // A phrase without a record gets one holding nothing but the keep, with no day on which it was
    // asked.
    EXPECT_EQ(recordOf(*other.id), (LocalWordRecord{*other.id, {}, true, "", {}, {}, {}}));
    EXPECT_EQ(trackingsOf(old).size(), 3u);
}

TEST_F(Swap, OwnWordsJoinTheCandidatesOnce) {
    const LocalCandidate agent{"kalorienrechner", LocalCandidate::Source::agent, StoreCheck{false, today}};
    LocalWordStore::saveLocalWordRecords(*rig.db,
                                         {LocalWordRecord{*old.id, today, false, "", {agent}, {}, {}}});
    const Phrase plain = rig.phraseOf("count", de, "zähler");

    // The unknown id is passed over and does not spoil the call: one phrase that can take the word
    // is enough for true.
    EXPECT_TRUE(LocalWords::addOwn(" Kalorien Zähler. ", {*old.id, 9999}, *rig.db));
    // True here means that the phrase has the word, not that something was added. The agent's
    // candidate keeps its source and its check.
    EXPECT_TRUE(LocalWords::addOwn("KALORIENRECHNER", {*old.id}, *rig.db));  // already a candidate
    const LocalCandidate own{"kalorien zähler", LocalCandidate::Source::you, std::nullopt};
    EXPECT_EQ(recordOf(*old.id)->words, (std::vector<LocalCandidate>{agent, own}));

    // Only phrases that already are the word, or none at all: false, nothing written.
    EXPECT_FALSE(LocalWords::addOwn("Zähler", {*plain.id, 9999}, *rig.db));
    EXPECT_FALSE(LocalWords::addOwn("...", {*old.id}, *rig.db));
    EXPECT_FALSE(LocalWords::addOwn(std::string(61, 'z'), {*old.id}, *rig.db));
    EXPECT_FALSE(recordOf(*plain.id));
    EXPECT_EQ(recordOf(*old.id)->words.size(), 2u);
}

TEST_F(Swap, AStoreCheckLandsOnEveryCandidateOfTheWordsKey) {
    const LocalWordRecord record{
        *old.id,
        today,
        false,
        "",
        {{"kalorien zähler", LocalCandidate::Source::agent, StoreCheck{false, day("2026-06-01")}},
         {"kalorienrechner", LocalCandidate::Source::you, std::nullopt}},
        {},
        {}};
    LocalWordStore::saveLocalWordRecords(*rig.db, {record});
    // The key ignores case, accents and doubled spaces, so "Kalorien  Zahler" finds "kalorien
    // zähler". The older check is replaced, while the candidate's text and the other candidate
    // stay as they were.
    LocalWords::recordCheck(StoreCheck{true, today}, "Kalorien  Zahler", *old.id, *rig.db);
    LocalWordRecord expected = record;
    expected.words[0].check = StoreCheck{true, today};
    EXPECT_EQ(recordOf(*old.id), expected);

    const Phrase other = rig.phraseOf("calories", Market::appStore("fr", "fr"), "calorie counter");
    LocalWords::recordCheck(StoreCheck{true, today}, "compteur", *other.id, *rig.db);
    EXPECT_FALSE(recordOf(*other.id));  // no record, none made
}

TEST(LocalWordQueries, PhraseAndTrackersInsideTheCallersAccess) {
    ReadModelRig rig;
    const Market ch = Market::appStore("ch", "de");
    const TrackedApp a = rig.app(Store::appStore, "1", "A", true);
    const TrackedApp b = rig.app(Store::appStore, "2", "B");
    const Phrase phrase = rig.phraseOf("notes", ch, "notizen");
    const Phrase alone = rig.phraseOf("notes", ch, "notizbuch");
    // The second app tracks the phrase first and from an earlier day, yet the ids are expected in
    // ascending order, so neither insertion nor start day decides.
    rig.track(b, phrase, "2026-01-01");
    rig.track(a, phrase, "2026-01-02");
    rig.db->read([&](SQLiteConnection& connection) {
        EXPECT_EQ(LocalWordStore::phrase(connection, *phrase.id), phrase);
        EXPECT_FALSE(LocalWordStore::phrase(connection, 9999));
        EXPECT_EQ(LocalWordStore::trackers(connection, *phrase.id), (std::vector<int64_t>{*a.id, *b.id}));
        EXPECT_TRUE(LocalWordStore::trackers(connection, *alone.id).empty());
        EXPECT_FALSE(LocalWordStore::localWordRecord(connection, *phrase.id));
    });
    // A market row of a store the program does not know names no phrase.
    rig.sql("UPDATE market SET store = 'tvos' WHERE country = 'ch';");
    // The phrase's own row is untouched; it is its market that can no longer be read, and that
    // gives an empty answer instead of an exception.
    rig.db->read(
        [&](SQLiteConnection& connection) { EXPECT_FALSE(LocalWordStore::phrase(connection, *phrase.id)); });
}

}  // namespace LocalWordPairsTests
}  // namespace quorvel
