// Local-word records as table local_word holds them, and the phrase a tracking swapped out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testing::ReadModelRig;

// Writes rows of local-word records as raw SQL or through the store, then checks what the store
// reads back. The fixture holds three phrases, the last of which serves as the word that replaces
// the others. Raw rows are needed for contents that a save would not produce, such as broken JSON
// or text in place of a day. The two kinds of damage end differently: a bad day counts as none,
// while bad words fail the read.
struct Records : ::testing::Test {
    ReadModelRig rig;
    Phrase first = rig.phrase(Market::appStore("de", "de"), "calorie counter");
    Phrase second = rig.phrase(Market::appStore("fr", "fr"), "calorie counter");
    Phrase local = rig.phrase(Market::appStore("de", "de"), "kalorienzähler");

    // Both strings start with a comma because they continue the list after phrase_id. Passing two
    // empty ones writes the id alone and leaves the other columns to their defaults.
    void row(const Phrase& phrase, const std::string& columns, const std::string& values) const {
        rig.sql("INSERT INTO local_word (phrase_id" + columns + ") VALUES (" + std::to_string(*phrase.id) +
                values + ");");
    }
};

TEST_F(Records, RowsDecodeWithTheirCandidatesAndDays) {
    // The second candidate names its source before its text and has no check: the order of the
    // keys does not matter, and the check may be missing.
    row(first, ", asked_on, keep, reason, words",
        ", '2026-03-02', 1, 'People type it so.', "
        "'[{\"text\":\"Kalorienzähler\",\"source\":\"agent\",\"check\":{\"suggested\":true,\"day\":\"2026-03-"
        "03\"}},"
        "{\"source\":\"you\",\"text\":\"kalorien\"}]'");
    row(second, ", asked_on, used_phrase_id, used_on",
        ", 'soon', " + std::to_string(*local.id) + ", '2026-04-01'");
    row(local, "", "");

    const std::map<int64_t, LocalWordRecord> records = LocalWordStore::localWordRecords(*rig.db);
    ASSERT_EQ(records.size(), 3u);
    const LocalWordRecord& kept = records.at(*first.id);
    EXPECT_EQ(kept.askedOn, (Day{2026, 3, 2}));
    EXPECT_TRUE(kept.keep);
    EXPECT_EQ(kept.reason, "People type it so.");
    ASSERT_EQ(kept.words.size(), 2u);
    EXPECT_EQ(kept.words[0], (LocalCandidate{"Kalorienzähler", LocalCandidate::Source::agent,
                                             StoreCheck{true, Day{2026, 3, 3}}}));
    EXPECT_EQ(kept.words[1], (LocalCandidate{"kalorien", LocalCandidate::Source::you, std::nullopt}));
    // The id folds case and accents, so "Kalorienzähler" and "kalorienzahler" count as one
    // candidate.
    EXPECT_EQ(kept.words[0].id(), "kalorienzahler");

    const LocalWordRecord& used = records.at(*second.id);
    EXPECT_FALSE(used.askedOn);  // text that is no day reads as none
    EXPECT_EQ(used.usedPhraseID, local.id);
    EXPECT_EQ(used.usedOn, (Day{2026, 4, 1}));

    const LocalWordRecord& fresh = records.at(*local.id);
    // A row with nothing but its id decodes to an empty record, not to an error.
    EXPECT_EQ(fresh, (LocalWordRecord{*local.id, std::nullopt, false, "", {}, std::nullopt, std::nullopt}));

    // Done when kept or used, whatever the words.
    EXPECT_TRUE(kept.isDone());
    EXPECT_TRUE(used.isDone());
    EXPECT_FALSE(fresh.isDone());
}

TEST_F(Records, OneRowWithBadWordsFailsTheWholeRead) {
    // Each entry breaks one rule: text that is no JSON, an object in place of the list, a missing
    // source, a missing text, an unknown source, a check without its answer, the day February 30,
    // and a candidate that is no object.
    const std::string bad[] = {
        "not json",
        "{}",
        "[{\"text\":\"a\"}]",
        "[{\"source\":\"you\"}]",
        "[{\"text\":\"a\",\"source\":\"ai\"}]",
        "[{\"text\":\"a\",\"source\":\"you\",\"check\":{\"day\":\"2026-01-01\"}}]",
        "[{\"text\":\"a\",\"source\":\"you\",\"check\":{\"suggested\":true,\"day\":\"2026-02-30\"}}]",
        "[\"a\"]",
    };
    // This row is readable and stands beside the bad one, so a read that merely skipped bad rows
    // would return it instead of throwing.
    row(second, "", "");
    for (const std::string& words : bad) {
        rig.sql("DELETE FROM local_word WHERE phrase_id = " + std::to_string(*first.id) + ";");
        rig.db->write([&](SQLiteConnection& connection) {
            // Bound as parameters, the broken texts reach the column exactly as written, with no
            // SQL quoting to get right.
            connection.execute("INSERT INTO local_word (phrase_id, words) VALUES (?, ?)", *first.id, words);
        });
        try {
            LocalWordStore::localWordRecords(*rig.db);
            // Reached only when the read did not throw; the words then say which entry was
            // accepted.
            ADD_FAILURE() << words;
        } catch (const StorageError& error) {
            EXPECT_EQ(error.text(), "local_word words") << words;
        }
    }
}

TEST_F(Records, ACandidateWithoutACheckEncodesWithoutOne) {
    const LocalCandidate candidate{"Zähler", LocalCandidate::Source::you, std::nullopt};
    const JSON json = candidate;
    // The key for the check is left out, not written as null, and the text comes before the
    // source.
    EXPECT_EQ(writeJSON(json), R"({"text":"Zähler","source":"you"})");
    EXPECT_EQ(json.get<LocalCandidate>(), candidate);
    const LocalCandidate checked{"Zähler", LocalCandidate::Source::agent, StoreCheck{false, Day{2026, 1, 9}}};
    EXPECT_EQ(writeJSON(JSON(checked)),
              R"({"text":"Zähler","source":"agent","check":{"suggested":false,"day":"2026-01-09"}})");
    EXPECT_EQ(JSON(checked).get<LocalCandidate>(), checked);
}

TEST_F(Records, TheReplacedPhraseIsTheEarliestSwap) {
    const std::string by = std::to_string(*local.id);
    // The later swap is inserted first, so the order of the rows cannot give the right answer by
    // chance. Both replaced phrases have the same text, which leaves the day to show which row was
    // chosen.
    row(second, ", used_phrase_id, used_on", ", " + by + ", '2026-05-09'");
    row(first, ", used_phrase_id, used_on", ", " + by + ", '2026-05-02'");
    EXPECT_EQ(LocalWordStore::localWordReplaced(*rig.db, *local.id),
              (LocalWordReplaced{"calorie counter", Day{2026, 5, 2}}));
    EXPECT_FALSE(LocalWordStore::localWordReplaced(*rig.db, *first.id));  // it replaced nothing

    // A swap without a day, or with a day that does not read, is none.
    Records::row(rig.phrase(Market::appStore("it", "it"), "contacalorie"), ", used_phrase_id", ", " + by);
    const Phrase other = rig.phrase(Market::appStore("es", "es"), "contador");
    const Phrase swapped = rig.phrase(Market::appStore("es", "es"), "calorías");
    row(other, ", used_phrase_id, used_on", ", " + std::to_string(*swapped.id) + ", 'someday'");
    EXPECT_FALSE(LocalWordStore::localWordReplaced(*rig.db, *swapped.id));
}

TEST_F(Records, ASaveReplacesTheWholeRowAndAnEmptyOneTouchesNothing) {
    const LocalWordRecord used{
        *first.id,
        Day{2026, 3, 2},
        false,
        "",
        {{"Kalorienzähler", LocalCandidate::Source::agent, StoreCheck{true, Day{2026, 3, 3}}}},
        *local.id,
        Day{2026, 3, 4}};
    const LocalWordRecord kept{*second.id, std::nullopt, true, "Typed so.", {}, std::nullopt, std::nullopt};
    LocalWordStore::saveLocalWordRecords(*rig.db, {used, kept});
    EXPECT_EQ(LocalWordStore::localWordRecords(*rig.db),
              (std::map<int64_t, LocalWordRecord>{{*first.id, used}, {*second.id, kept}}));

    // Fields emptied in the record must be emptied in the row as well. If the save only filled in
    // what is set, the old swap and words would remain.
    LocalWordRecord cleared = used;
    cleared.usedPhraseID.reset();
    cleared.usedOn.reset();
    cleared.words.clear();
    LocalWordStore::saveLocalWordRecords(*rig.db, {cleared});
    EXPECT_EQ(LocalWordStore::localWordRecords(*rig.db).at(*first.id), cleared);
    // What a phrase replaced is read from the records of others, so clearing the swap there is
    // enough to make it disappear.
    EXPECT_FALSE(LocalWordStore::localWordReplaced(*rig.db, *local.id));

    const std::string mark = rig.db->dataMark();
    LocalWordStore::saveLocalWordRecords(*rig.db, {});
    EXPECT_EQ(rig.db->dataMark(), mark);

    // A record of a phrase that does not exist fails the whole batch.
    LocalWordRecord orphan = kept;
    orphan.phraseID = 9999;
    // The valid change stands before the failing record, so it may already be written when the
    // batch fails. Finding the old reason afterwards shows that it was rolled back.
    LocalWordRecord changed = kept;
    changed.reason = "changed";
    EXPECT_ANY_THROW(LocalWordStore::saveLocalWordRecords(*rig.db, {changed, orphan}));
    EXPECT_EQ(LocalWordStore::localWordRecords(*rig.db).at(*second.id), kept);
}

}  // namespace
}  // namespace quorvel
