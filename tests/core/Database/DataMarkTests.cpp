/*
 * Checks the mark a database gives for its data: nineteen values joined by bars, equal as long as
 * nothing it covers changes. The first tests work in memory: they take the mark, make a write, and
 * compare the two value by value through changed, which splits them with valuesOf. The later ones
 * open a file, where marks are kept between commits, and ask from many threads at once. There
 * MarkScans counts how often SQLite really runs the statement, and it must exist before the
 * connections it is to watch are opened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "support/RecordBuilders.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testvalues::at;
using quorvel::testvalues::day;

namespace {

// Cuts at each bar and keeps empty values, so positions stay fixed: "0|0||0.0" gives "0", "0", ""
// and "0.0". A text without a bar gives one value.
std::vector<std::string> valuesOf(const std::string& mark) {
    std::vector<std::string> values;
    size_t start = 0;
    for (;;) {
        const size_t bar = mark.find('|', start);
        // At the last value bar is npos; the length is then far too long and substr stops at the
        // end of the text.
        values.push_back(mark.substr(start, bar - start));
        if (bar == std::string::npos)
            return values;
        start = bar + 1;
    }
}

// The positions (counted from 1) at which two marks differ.
std::vector<int> changed(const std::string& before, const std::string& after) {
    const std::vector<std::string> a = valuesOf(before);
    const std::vector<std::string> b = valuesOf(after);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. The
    // loop stops at the shorter list, so a wrong size does not read past an end.
    EXPECT_EQ(a.size(), 19u);
    EXPECT_EQ(b.size(), 19u);
    std::vector<int> positions;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            positions.push_back(static_cast<int>(i) + 1);
    }
    return positions;
}

class DataMark : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    int64_t app = 0;
    int64_t phrase = 0;

    // Sets app and phrase, which are 0 until then and which reading uses. Its writes move the mark
    // too, so a test takes its first mark after this call.
    void track() {
        app = *db->upsert(TrackedApp{std::nullopt, Store::appStore, "100", "Sleep", true, std::nullopt}).id;
        const int64_t idea = *db->addConcept("sleep").id;
        phrase = *db->addPhrase(idea, Market::make(Store::appStore, "us", "en", "143441"), "sleep").id;
        db->track(app, phrase, day("2024-03-01"));
    }

    RankObservation reading(int64_t rank, const std::string& when) const {
        return quorvel::testing::observationOf(day("2024-03-05"), app, phrase, 0,
                                               ObservationStatus::measured(rank), at(when));
    }
};

TEST_F(DataMark, AnEmptyDatabaseGivesNineteenZeroesAndEmptyTexts) {
    EXPECT_EQ(db->dataMark(), "0|0||0.0|0|0|0||0|0|0|0|0|0|0.0|0|0.0|0:0:0.0|");
}

TEST_F(DataMark, ARankReadingMovesItsFourFigures) {
    track();
    const std::string before = db->dataMark();

    ObservationStore::record(*db, reading(7, "2024-03-05 08:00:00.000"));

    const std::string after = db->dataMark();
    EXPECT_EQ(changed(before, after), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(valuesOf(after)[3], "7.0");
}

TEST_F(DataMark, DeletingATrackingMovesItsCountAndPhraseSum) {
    track();
    const std::string before = db->dataMark();
    // Index 14 is position 15, the sum of the tracked phrase ids. A count alone would not show one
    // tracking replaced by another phrase's; the sum does.
    EXPECT_EQ(valuesOf(before)[14], std::to_string(phrase) + ".0");

    db->untrack(app, phrase);

    EXPECT_EQ(changed(before, db->dataMark()), (std::vector<int>{10, 15}));
}

TEST_F(DataMark, TheOpportunityWeekMovesOnlyTheLastValue) {
    track();
    const std::string before = db->dataMark();

    SettingStore::setSetting(*db, "opportunities.week", "2024-W10");
    SettingStore::setSetting(*db, "some.other.key", "x");

    const std::string after = db->dataMark();
    EXPECT_EQ(changed(before, after), (std::vector<int>{19}));
    EXPECT_EQ(valuesOf(after)[18], "2024-W10");
    EXPECT_EQ(db->dataMark(), after);
}

TEST_F(DataMark, MarkingALocalWordToKeepMovesOnlyItsSum) {
    track();
    auto sql = [&](const std::string& text) {
        db->write([&](SQLiteConnection& c) { c.executeScript(text); });
    };
    // Inserted before the first mark, so that only the change of keep lies between the two: the
    // count at position 16 stays 1 and the sum at 17 becomes 1.0.
    sql("INSERT INTO local_word (phrase_id) VALUES (" + std::to_string(phrase) + ")");
    const std::string before = db->dataMark();
    EXPECT_EQ(valuesOf(before)[15], "1");

    sql("UPDATE local_word SET keep = 1");

    const std::string after = db->dataMark();
    EXPECT_EQ(changed(before, after), (std::vector<int>{17}));
    EXPECT_EQ(valuesOf(after)[16], "1.0");
}

TEST_F(DataMark, KeywordOpportunitiesJoinCountNewestRowAndPopularity) {
    track();
    db->write([&](SQLiteConnection& c) {
        c.execute(
            "INSERT INTO keyword_opportunity (app_id, store, country, language, week, term_key, term, "
            "source, "
            "depth, popularity, found_on, searched_at) VALUES (?, 'ios', 'us', 'en', '2024-W10', 'nap', "
            "'nap', "
            "'scan', 1, 40, '2024-03-05', '2024-03-05 08:00:00.000')",
            app);
    });
    EXPECT_EQ(valuesOf(db->dataMark())[17], "1:1:40.0");
}

}  // namespace

// On a file each reader keeps its last mark until a connection commits: a write through this
// database, one through another opened on the same file (as the agent's process writes) and a
// setting each move what the next read answers.
namespace {

class DataMarkOnFile : public DataMark {
  protected:
    TempFolder folder{"keldra-datamark"};
    std::filesystem::path file = folder.path() / "quorvel.sqlite";

    // Opened in the body, since the base class is built before folder and file exist; this
    // replaces the in-memory database the base made.
    DataMarkOnFile() { db = QuorvelDatabase::open(file, 5000); }

    // More reads than there are readers, side by side, so that each reader answers; all must agree.
    std::string everyReader() {
        std::vector<std::string> marks(16);
        std::vector<std::thread> readers;
        // Each thread writes only its own element and the vector does not grow, so no lock is
        // needed; the marks are read only after the joins.
        for (std::string& mark : marks)
            readers.emplace_back([&] { mark = db->dataMark(); });
        for (std::thread& reader : readers)
            reader.join();
        EXPECT_EQ(std::set<std::string>(marks.begin(), marks.end()).size(), 1u);
        return marks.front();
    }
};

}  // namespace

TEST_F(DataMarkOnFile, EveryCommitMovesTheMarkOfEveryReader) {
    track();
    const std::shared_ptr<QuorvelDatabase> other = QuorvelDatabase::open(file, 5000);
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"a reading through this database",
         [&] { ObservationStore::record(*db, reading(7, "2024-03-05 08:00:00.000")); }},
        {"a reading through another connection to the file",
         [&] { ObservationStore::record(*other, reading(5, "2024-03-05 09:00:00.000")); }},
        {"the opportunity week set elsewhere",
         [&] { SettingStore::setSetting(*other, "opportunities.week", "2024-W10"); }},
    };
    for (const auto& [what, write] : writes) {
        const std::string before = everyReader();
        EXPECT_EQ(everyReader(), before) << what;
        write();
        const std::string after = everyReader();
        EXPECT_NE(after, before) << what;
        EXPECT_EQ(after, other->dataMark()) << what;
    }
}

namespace {

// Counts the runs of the mark's statement on every connection opened while it lives.
class MarkScans {
  public:
    MarkScans() {
        // The counter belongs to the whole process, so each new object starts it again from 0.
        runs() = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(watch));
    }
    // Stops new connections from being watched. Those already open keep their trace, and the
    // static counter outlives the object for them.
    ~MarkScans() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(watch)); }
    int count() const { return runs(); }

  private:
    static std::atomic<int>& runs() {
        static std::atomic<int> shared{0};
        return shared;
    }
    static int seen(unsigned, void*, void* statement, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        // Matches the mark's statement by its first words, so changing how that SQL begins would
        // leave the count at 0.
        if (sql && std::string_view(sql).starts_with("SELECT measurements.*"))
            ++runs();
        return 0;
    }
    static int watch(sqlite3* connection, char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, seen, nullptr);
        return SQLITE_OK;
    }
};

}  // namespace

// The scan behind the mark is long on a large file: however many ask, side by side or one after
// another, it runs once after each commit, not once on each of the pool's readers.
TEST_F(DataMarkOnFile, TheMarkIsReadOnceAfterEachCommitHoweverManyAsk) {
    track();
    const MarkScans scans;
    // Opened again because the fixture's connections were there before scans and are not watched.
    db = QuorvelDatabase::open(file, 5000);
    const std::shared_ptr<QuorvelDatabase> other = QuorvelDatabase::open(file, 5000);
    const std::string first = everyReader();
    everyReader();
    // Thirty-two asks in two rounds, with no commit between them, cost one scan.
    EXPECT_EQ(scans.count(), 1);
    EXPECT_EQ(other->dataMark(), first);  // another database keeps its own
    EXPECT_EQ(scans.count(), 2);

    ObservationStore::record(*db, reading(7, "2024-03-05 08:00:00.000"));
    EXPECT_NE(everyReader(), first);
    EXPECT_EQ(scans.count(), 3);
    ObservationStore::record(*other, reading(5, "2024-03-05 09:00:00.000"));
    everyReader();
    everyReader();
    // The write through the other database costs db one scan more; other is not asked again, so it
    // adds none.
    EXPECT_EQ(scans.count(), 4);
}
