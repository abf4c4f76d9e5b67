#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"
#include "support/AppModelRig.h"
#include "support/HiddenTextCases.h"
#include "support/ModelHandle.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

struct NotesModel : ::testing::Test {
    quorvel::testing::AppModelRig rig;
    int64_t habit = *rig.db().addConcept("habit tracker").id;
    int64_t habitUS = *rig.db().addPhrase(habit, Market::appStore("us", "en"), "habit tracker").id;

    KeywordNotesModel& notes() { return *rig.handle().notes(); }

    template <typename T>
    T await(MainTask<T> task) {
        std::optional<T> result;
        auto wrapper = [](MainTask<T> inner, std::optional<T>& out) -> MainTask<void> {
            out = co_await std::move(inner);
        };
        startOnMain(rig.queue, wrapper(std::move(task), result));
        EXPECT_TRUE(rig.queue.runUntil([&] { return result.has_value(); }, quorvel::testing::waitLimit));
        return std::move(*result);
    }
};

TEST_F(NotesModel, IsMadeOnceAndReadsNothingUntilRefreshed) {
    NoteStore::setNote(rig.db(), "seen", habit, testvalues::at("2026-03-01 10:00:00.000"));
    EXPECT_EQ(rig.handle().notes().get(), rig.handle().notes().get());
    EXPECT_EQ(notes().notes.untracked(), KeywordNotes::empty());
    auto refreshed = [](KeywordNotesModel& model) -> MainTask<bool> {
        co_await model.refresh();
        co_return true;
    };
    await(refreshed(notes()));
    EXPECT_EQ(notes().notes.untracked().noteOfPhrase(habitUS).note, "seen");
}

TEST_F(NotesModel, AWriteReplacesTheNotesAndIsSeenByATracking) {
    bool changed = false;
    Observation::track([&] { (void)notes().notes.get(); }, [&] { changed = true; });
    EXPECT_TRUE(await(notes().add("  later ", habit)));
    EXPECT_TRUE(changed);
    EXPECT_EQ(notes().notes.untracked().note(habit).tags, std::vector<std::string>{"later"});
    EXPECT_TRUE(notes().busy.untracked().empty());
    // A tag that cleans to nothing stores nothing and still succeeds.
    EXPECT_TRUE(await(notes().add("   ", habit)));
}

TEST_F(NotesModel, ASecondWriteOfABusyConceptIsRefusedWithoutFailure) {
    std::optional<bool> first;
    auto run = [](KeywordNotesModel& model, int64_t concept_, std::optional<bool>& out) -> MainTask<void> {
        out = co_await model.save("first", concept_);
    };
    // Another connection holds the write lock, so the first write waits (within the busy timeout)
    // until the second has been refused.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((rig.folder.path() / "data" / "quorvel.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    startOnMain(rig.queue, run(notes(), habit, first));
    // The first write's opening step runs on the queue and leaves the concept busy.
    ASSERT_TRUE(rig.queue.runUntil([&] { return notes().busy.untracked().contains(habit) || first; },
                                   quorvel::testing::waitLimit));
    ASSERT_TRUE(notes().busy.untracked().contains(habit));
    EXPECT_FALSE(await(notes().save("second", habit)));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(rig.queue.runUntil([&] { return first.has_value(); }, quorvel::testing::waitLimit));
    EXPECT_EQ(first, true);
    EXPECT_TRUE(notes().failures.untracked().empty());
    EXPECT_EQ(notes().notes.untracked().note(habit).note, "first");
}

TEST_F(NotesModel, AFailedWriteLeavesItsTextUntilALaterWriteSucceeds) {
    const int64_t gone = 987654;  // no such concept: the foreign key refuses it
    EXPECT_FALSE(await(notes().save("lost", gone)));
    ASSERT_TRUE(notes().failures.untracked().contains(gone));
    EXPECT_EQ(notes().failures.untracked().at(gone).rfind("The note couldn\u2019t be saved: ", 0), 0u)
        << notes().failures.untracked().at(gone);
    EXPECT_TRUE(notes().busy.untracked().empty());
    EXPECT_EQ(notes().notes.untracked(), KeywordNotes::empty());
    // A blank note deletes, which succeeds even for an unknown concept, and clears the failure.
    EXPECT_TRUE(await(notes().save(" ", gone)));
    EXPECT_FALSE(notes().failures.untracked().contains(gone));
}

// What the page sends is stored only when a person sees all of it: a note keeps its lines and tabs,
// a tag its white space (cleaned to single spaces); a control, direction or zero-width character is
// refused with its reason and nothing is written.
TEST_F(NotesModel, ANoteOrTagHoldingACharacterNoOneSeesIsRefused) {
    const std::string reason =
        "The note couldn\u2019t be saved: it holds a character that isn\u2019t shown (a control, direction "
        "or "
        "zero-width character)";
    const struct Case {
        std::string text;
        bool stored;
    } cases[] = {
        {std::string("nul\0x", 5), false},
        {"esc\x1b[31mred", false},
        {"abc\u202Edcba", false},
        {"zero\u200Bwidth", false},
        {"line\u2028sep", false},
        {"Budget\nINJECTED", true},
        {"two\tcolumns", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.text));
        EXPECT_EQ(await(notes().save(test.text, habit)), test.stored);
        EXPECT_EQ(await(notes().add(test.text, habit)), test.stored);
        if (test.stored) {
            EXPECT_FALSE(notes().failures.untracked().contains(habit));
            EXPECT_EQ(notes().notes.untracked().note(habit).note, test.text);
            continue;
        }
        ASSERT_TRUE(notes().failures.untracked().contains(habit));
        EXPECT_EQ(notes().failures.untracked().at(habit), reason);
    }
    EXPECT_EQ(NoteStore::keywordNotes(rig.db()).note(habit).tags,
              (std::vector<std::string>{"Budget INJECTED", "two columns"}));
    EXPECT_EQ(NoteStore::keywordNotes(rig.db()).note(habit).note, "two\tcolumns");
}

// A tag is checked as it is kept, cut to its length: a cut that leaves a direction mark inside without
// the right-to-left letters it went with is refused, one that would leave a break or a direction mark at
// the end is mended.
TEST_F(NotesModel, ATagIsCheckedAsItIsKept) {
    const std::string reason =
        "The note couldn\u2019t be saved: it holds a character that isn\u2019t shown (a control, direction "
        "or zero-width character)";
    EXPECT_FALSE(await(notes().add("weekly budget planner for fa\u200Fmil\u05EA\u05E7\u05E6", habit)));
    EXPECT_EQ(notes().failures.untracked().at(habit), reason);
    EXPECT_TRUE(await(notes().add("Donaudampfschifffahrtsgesellsch\u00ADaftskapit\u00E4n", habit)));
    EXPECT_FALSE(notes().failures.untracked().contains(habit));
    EXPECT_TRUE(await(notes().add("weekly budget planner for famil\u200F\u05EA\u05E7\u05E6", habit)));
    EXPECT_FALSE(notes().failures.untracked().contains(habit));
    EXPECT_EQ(
        NoteStore::keywordNotes(rig.db()).note(habit).tags,
        (std::vector<std::string>{"Donaudampfschifffahrtsgesellsch", "weekly budget planner for famil"}));
}

// A character drawn only as part of another (a flag's tags, a family's joiners) is stored with it; one
// drawn nowhere is refused as above.
TEST_F(NotesModel, ANoteOrTagKeepsWhatShapesADrawnCharacter) {
    const std::string reason =
        "The note couldn\u2019t be saved: it holds a character that isn\u2019t shown (a control, direction "
        "or zero-width character)";
    for (const quorvel::testing::HiddenTextCase& c : quorvel::testing::hiddenTextCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(await(notes().save(c.text, habit)), c.drawn);
        if (c.drawn)
            EXPECT_EQ(notes().notes.untracked().note(habit).note, c.text);
        else
            EXPECT_EQ(notes().failures.untracked().at(habit), reason);
        EXPECT_EQ(await(notes().add(c.text, habit)), c.drawn);
        const std::vector<std::string> tags = NoteStore::keywordNotes(rig.db()).note(habit).tags;
        EXPECT_EQ(std::count(tags.begin(), tags.end(), c.text), c.drawn ? 1 : 0);
    }
}

}  // namespace
