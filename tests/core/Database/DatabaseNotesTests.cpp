/*
 * Checks how tags are cleaned and sorted, then how notes and tags of a concept are stored and read
 * back. The first tests call the pure tag functions and a hand-filled KeywordNotes; the later ones
 * write through NoteStore into an in-memory database. Their results are checked against return
 * values, against raw table rows, or against the KeywordNotes snapshot, which reaches a note from
 * a phrase by way of its concept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Search/KeywordTags.h"
#include "support/Values.h"

using namespace quorvel;

namespace {

// Members initialise in declaration order, so db must stay first, and the concepts must stay
// before the phrases that take their ids. habit has phrases in two markets, focus in one.
struct NotesDatabase : ::testing::Test {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    int64_t habit = *db->addConcept("habit tracker").id;
    int64_t focus = *db->addConcept("focus").id;
    int64_t habitUS = *db->addPhrase(habit, Market::appStore("us", "en"), "habit tracker").id;
    int64_t habitFR = *db->addPhrase(habit, Market::appStore("fr", "fr"), "suivi habitudes").id;
    int64_t focusUS = *db->addPhrase(focus, Market::appStore("us", "en"), "focus").id;

    // Reads the table directly, so that a test sees the stored rows and not NoteStore's view of
    // them.
    std::vector<std::string> storedTags(int64_t conceptID) const {
        return db->read([&](SQLiteConnection& connection) {
            std::vector<std::string> tags;
            connection.query("SELECT tag FROM concept_tag WHERE concept_id = ? ORDER BY tag", conceptID)
                .forEach([&](const SQLiteRow& row) { tags.push_back(row.get<std::string>(0)); });
            return tags;
        });
    }
    // Stays nullopt when no row exists; a row holding an empty text would give "" instead. That
    // difference lets a test prove that a note was deleted.
    std::optional<std::string> storedNote(int64_t conceptID) const {
        return db->read([&](SQLiteConnection& connection) {
            std::optional<std::string> note;
            connection.query("SELECT note FROM concept_note WHERE concept_id = ?", conceptID)
                .forEach([&](const SQLiteRow& row) { note = row.get<std::string>(0); });
            return note;
        });
    }
};

TEST(KeywordTagsClean, CleansTypedTags) {
    struct Case {
        std::string typed;
        std::optional<std::string> cleaned;
    };
    // 26 letters, 10 digits and 4 capitals make 40 characters, so the cut at 32 ends after
    // "012345".
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    // 31 characters leave room for exactly one more, which puts the interesting character right at
    // the limit of 32.
    const std::string as(31, 'a'), xs(31, 'x');
    std::vector<Case> cases = {
        {"  to   watch \t later ", "to watch later"},
        {"line\nbreak", "line break"},
        {"", std::nullopt},
        {" \u00A0\t\n ", std::nullopt},
        {forty, forty.substr(0, 32)},
    };
    // The cut falls on a space: the space goes too.
    cases.push_back({as + " b", as});
    // Characters as the user sees them: an e with a combining accent is one.
    cases.push_back({xs + "e\u0301z", xs + "e\u0301"});
    for (const Case& c : cases)
        EXPECT_EQ(KeywordTags::clean(c.typed), c.cleaned) << c.typed;
}

// The exact text breaks ties of lower case: "A" sorts before "a" by its bytes. sortedDistinct
// keeps the first spelling in that order, so "B" wins although "b" was given first.
TEST(KeywordTagsSorted, ByLowerCaseThenExactText) {
    EXPECT_EQ(KeywordTags::sorted({"b", "a", "B", "A"}), (std::vector<std::string>{"A", "a", "B", "b"}));
    EXPECT_EQ(KeywordTags::sortedDistinct({"b", "a", "B", "Later"}),
              (std::vector<std::string>{"a", "B", "Later"}));
}

// The tags of any list of phrases: in any order, repeated, unknown, past the last known phrase, of
// a concept without a note, and of two phrases of one concept.
TEST(KeywordNotesTags, OfPhrasesInAnyOrder) {
    KeywordNotes notes;
    // Pairs of phrase and concept. Phrases 5 and 7 share concept 10, and concept 30 gets no note
    // below.
    notes.conceptOfPhrase = {{2, 20}, {5, 10}, {7, 10}, {9, 30}, {12, 40}};
    notes.byConcept[10] = KeywordNote{"", {"later", "Core"}};
    notes.byConcept[20] = KeywordNote{"x", {"core", "été"}};
    notes.byConcept[40] = KeywordNote{"", {"Zed"}};
    struct Case {
        std::vector<int64_t> phrases;
        std::vector<std::string> tags;
    };
    // For {12, 9, 7, 5, 2} both "Core" and "core" are reached; one remains, the spelling that
    // sorts first.
    const Case cases[] = {
        {{}, {}},
        {{1, 3, 99}, {}},
        {{9}, {}},
        {{7}, {"Core", "later"}},
        {{12, 7, 5, 7}, {"Core", "later", "Zed"}},
        {{99, 2, 12, 1}, {"core", "Zed", "été"}},
        {{12, 9, 7, 5, 2}, {"Core", "later", "Zed", "été"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes.tags(c.phrases), c.tags) << ::testing::PrintToString(c.phrases);
}

TEST_F(NotesDatabase, ReadsNotesTagsAndThePhrasesOfEachConcept) {
    NoteStore::setNote(*db, "  keep an eye  ", habit, testvalues::at("2026-03-01 10:00:00.000"));
    NoteStore::addTag(*db, "later", habit);
    NoteStore::addTag(*db, "Core", habit);
    NoteStore::addTag(*db, "core", focus);  // takes the existing spelling

    const KeywordNotes notes = NoteStore::keywordNotes(*db);
    EXPECT_EQ(notes.byConcept.at(habit), (KeywordNote{"  keep an eye  ", {"Core", "later"}}));
    // A concept with tags but no note still has an entry, its note an empty text.
    EXPECT_EQ(notes.byConcept.at(focus), (KeywordNote{"", {"Core"}}));
    EXPECT_EQ(notes.conceptOfPhrase.at(habitFR), habit);
    EXPECT_EQ(notes.conceptOfPhrase.at(focusUS), focus);
    EXPECT_TRUE(notes.matches(habitUS, "CORE"));
    EXPECT_FALSE(notes.matches(focusUS, "later"));
    // No tag asked for means no filter, so the phrase matches.
    EXPECT_TRUE(notes.matches(focusUS, std::nullopt));
    EXPECT_EQ(notes.tags({habitUS}), (std::vector<std::string>{"Core", "later"}));
    EXPECT_EQ(notes.tags({focusUS}), (std::vector<std::string>{"Core"}));
    EXPECT_EQ(notes.allTags(), (std::vector<std::string>{"Core", "later"}));
}

TEST_F(NotesDatabase, ABlankNoteDeletesAndAnotherKeepsItsSpaces) {
    const Instant at = testvalues::at("2026-03-01 10:00:00.000");
    NoteStore::setNote(*db, "first", habit, at);
    // The row written just before makes this a real deletion rather than a note never stored.
    NoteStore::setNote(*db, " \n\t ", habit, at);
    EXPECT_EQ(storedNote(habit), std::nullopt);
    NoteStore::setNote(*db, "  second  ", habit, at);
    EXPECT_EQ(storedNote(habit), "  second  ");
    NoteStore::setNote(*db, "", habit, at);
    EXPECT_EQ(storedNote(habit), std::nullopt);
}

TEST_F(NotesDatabase, AddTagCleansAndAnswersTheSpellingUsed) {
    EXPECT_EQ(NoteStore::addTag(*db, "  Watch   list ", habit), "Watch list");
    // The spelling comes from another concept: tags share one spelling across the database.
    EXPECT_EQ(NoteStore::addTag(*db, "watch LIST", focus), "Watch list");
    EXPECT_EQ(NoteStore::addTag(*db, "watch list", habit), "Watch list");  // already there: stored once
    EXPECT_EQ(NoteStore::addTag(*db, "   ", habit), std::nullopt);
    EXPECT_EQ(NoteStore::addTag(*db, std::string(40, 'q'), focus), std::string(32, 'q'));
    EXPECT_EQ(storedTags(habit), (std::vector<std::string>{"Watch list"}));
    // "W" sorts before "q" by bytes; an order that ignores case would swap the two.
    EXPECT_EQ(storedTags(focus), (std::vector<std::string>{"Watch list", std::string(32, 'q')}));
}

TEST_F(NotesDatabase, RemoveTagIgnoresCaseAndTouchesOnlyThatConcept) {
    NoteStore::addTag(*db, "Later", habit);
    // Stored as "Later", the spelling habit already uses.
    NoteStore::addTag(*db, "later", focus);
    NoteStore::removeTag(*db, "LATER", habit);
    // Removing a tag the concept lacks is no error.
    NoteStore::removeTag(*db, "absent", habit);
    EXPECT_EQ(storedTags(habit), std::vector<std::string>{});
    EXPECT_EQ(storedTags(focus), (std::vector<std::string>{"Later"}));
}

}  // namespace
