// The rank histories' reads of the finals give what the whole rows give: the same day, phrase and
// status of every final, and the same error for a row that does not read.
#include <gtest/gtest.h>
#include <optional>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/MeasuredRanks.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RankHistoryStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"

namespace DatabaseRankHistoryTests {

using namespace quorvel;

Day day(const char* text) {
    return Day::parse(text).value();
}

using Final = std::tuple<Day, int64_t, ObservationStatus>;

// Observations written as the stored columns, so that odd and damaged rows can be made.
class DatabaseRankHistory : public ::testing::Test {
  protected:
    // Must be declared before app and rival: their initialisers call addApp, which writes through
    // db.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    int64_t app = addApp("1");
    // A second app whose rows share days and phrases with the first, to show that reads of one app
    // leave the other's out.
    int64_t rival = addApp("2");

    // Takes the id inside the same write as the insert, before another insert can change the
    // connection's last row id.
    int64_t addApp(const std::string& storeID) {
        return db->write([&](SQLiteConnection& c) {
            c.execute("INSERT INTO app (store, store_id, name) VALUES ('ios', ?, 'An app')", storeID);
            return c.lastInsertRowID();
        });
    }

    // The first call creates the market and later calls keep it. The subquery for the market id
    // has no condition, so it relies on the table holding that single row.
    int64_t addPhrase(const std::string& text) {
        return db->write([&](SQLiteConnection& c) {
            c.execute("INSERT OR IGNORE INTO market (store, country, language) VALUES ('ios', 'us', 'en')");
            c.execute("INSERT INTO concept (label) VALUES (?)", text);
            // Must be read before the phrase is inserted, since that insert replaces the last row
            // id.
            const int64_t conceptID = c.lastInsertRowID();
            c.execute(
                "INSERT INTO phrase (concept_id, market_id, text) VALUES (?, (SELECT id FROM market), ?)",
                conceptID, text);
            return c.lastInsertRowID();
        });
    }

    // The status columns as SQL values: "'measured'", "4", "NULL", "4.0" ...
    void put(const std::string& on, int64_t appID, int64_t phrase, int64_t sample, const std::string& kind,
             const std::string& rank, const std::string& rankMin, const std::string& rankMax,
             const std::string& detail) {
        // The day and status values are spliced into the statement as SQL literals, so the caller
        // picks the stored type: "4" is an integer, "4.0" a real, "'four'" a text and "X'3132'" a
        // blob. Texts must therefore bring their own quotes. The ids and the sample are bound as
        // usual.
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, rank, rank_min, "
                "rank_max, detail, measured_at, source) VALUES (" +
                    on + ", ?, ?, ?, " + kind + ", " + rank + ", " + rankMin + ", " + rankMax + ", " +
                    detail + ", '2024-03-05 06:00:00.000', 'ios-native')",
                appID, phrase, sample);
        });
    }

    // The finals as the whole rows read them, by day then phrase.
    std::vector<Final> wholeRows(Day from, Day to) const {
        // The reference for the other reads. The app and sample are dropped from the tuple, so a
        // test that cares about them has to check them separately.
        std::vector<Final> finals;
        for (RankObservation& final : ObservationStore::finalObservations(*db, app, from, to))
            finals.emplace_back(final.day, final.phraseID, std::move(final.status));
        // Sorting by day and phrase makes the comparison independent of the order in which the
        // query delivers rows within a day. The status needs no part in it, as the tests store one
        // final for a day, app and phrase.
        std::sort(finals.begin(), finals.end(), [](const Final& a, const Final& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
        });
        return finals;
    }

    // Collects what the visitor is handed, in the same shape and order as wholeRows, so that the
    // two vectors can be compared directly.
    std::vector<Final> visited(Day from, Day to) const {
        std::vector<Final> finals;
        RankHistoryStore::forEachFinalStatus(*db, app, from, to,
                                             [&](Day on, int64_t phrase, ObservationStatus&& status) {
                                                 // The status arrives as an rvalue, so it is moved
                                                 // into the tuple instead of copied.
                                                 finals.emplace_back(on, phrase, std::move(status));
                                             });
        std::stable_sort(finals.begin(), finals.end(), [](const Final& a, const Final& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
        });
        return finals;
    }
};

// What a read gives: "read", or the kind of error and its text.
std::string outcome(const std::function<void()>& read) {
    // Turning an error into text lets one EXPECT_EQ compare two reads, whether they succeed or
    // fail. The prefix keeps the two error types apart even if their messages agree. An exception
    // of another type passes through and fails the test.
    try {
        read();
    } catch (const StorageError& error) {
        return std::string("corrupt: ") + error.what();
    } catch (const SQLiteError& error) {
        return std::string("SQLite: ") + error.what();
    }
    return "read";
}

TEST_F(DatabaseRankHistory, TheFinalsReadAsTheWholeRowsReadThem) {
    const int64_t a = addPhrase("a"), b = addPhrase("b"), c = addPhrase("c"), d = addPhrase("d");
    // The text fields are SQL literals for put, quotes included, which is why an absent value is
    // the word NULL and not a null pointer.
    struct Row {
        const char* day;
        int64_t phrase;
        const char *kind, *rank, *rankMin, *rankMax, *detail;
    };
    // Phrases come and go from day to day, a day is missing altogether, and every status appears in
    // its stored forms.
    const std::vector<Row> rows = {
        {"'2024-03-01'", a, "'measured'", "4", "3", "6", "NULL"},
        {"'2024-03-01'", b, "'measured'", "7", "NULL", "NULL", "NULL"},
        {"'2024-03-01'", c, "'measured'", "5", "NULL", "9", "NULL"},
        {"'2024-03-02'", b, "'notRanked'", "NULL", "NULL", "NULL", "'250'"},
        {"'2024-03-02'", c, "'notRanked'", "NULL", "NULL", "NULL", "'+200'"},
        {"'2024-03-03'", a, "'measured'", "5.0", "NULL", "NULL", "NULL"},
        {"'2024-03-03'", b, "'measured'", "10000", "2", "10000", "NULL"},  // the deepest kept
        {"'2024-03-03'", c, "'measured'", "8", "2.0", "9", "NULL"},
        {"'2024-03-03'", d, "'measured'", "2", "1", "3", "'left over'"},  // detail of measured is ignored
        {"'2024-03-05'", a, "'corrected'", "4", "NULL", "NULL", "'notes app'"},
        {"'2024-03-05'", b, "'corrected'", "NULL", "7", "NULL", "NULL"},
        {"'2024-03-05'", c, "'suspect'", "5", "NULL", "NULL", "'canary'"},
        {"'2024-03-05'", d, "'failed'", "NULL", "NULL", "NULL", "'offline'"},
        {"'2024-03-06'", a, "'skipped'", "NULL", "NULL", "NULL", "'noRunThatDay'"},
        {"'2024-03-06'", b, "'failed'", "3", "1", "4", "'dayEnded'"},
        {"'2024-03-06'", d, "'measured'", "1", "1", "1", "NULL"},
        {"'2024-03-06'", c, "'notRanked'", "NULL", "NULL", "NULL", "'10000'"},
        {"'2024-03-07'", a, "'measured'", "9", "NULL", "NULL", "NULL"},  // after the range
    };
    // Sample -1 marks a final; samples from 0 up are single readings.
    for (const Row& row : rows)
        put(row.day, app, row.phrase, -1, row.kind, row.rank, row.rankMin, row.rankMax, row.detail);
    // Samples of the days, and another app's finals, are no finals of the app.
    put("'2024-03-06'", app, c, 0, "'measured'", "2", "NULL", "NULL", "NULL");
    put("'2024-03-06'", app, c, 1, "'measured'", "3", "NULL", "NULL", "NULL");
    // Rank 1 would be easy to spot in the results if the app filter were lost.
    put("'2024-03-06'", rival, c, -1, "'measured'", "1", "NULL", "NULL", "NULL");

    // Both ends belong to the range: the rows of 6 March are expected, the one of 7 March is not.
    const Day from = day("2024-03-01"), to = day("2024-03-06");
    const std::vector<Final> expected = wholeRows(from, to);
    // 18 rows are stored for the app's finals and one lies after the range, which leaves 17. This
    // has to be an ASSERT, because the next line indexes into the vector.
    ASSERT_EQ(expected.size(), 17u);
    // 1 March has three finals and 2 March two, so index 5 is phrase a on 3 March. Its rank was
    // given as the real 5.0 and reads as the whole number 5.
    EXPECT_EQ(std::get<2>(expected[5]), ObservationStatus::measured(5));
    EXPECT_EQ(visited(from, to), expected);

    std::vector<Final> collected;
    // Here the finals come as full observations, so the app and the sample are checked before the
    // tuple drops them.
    for (RankObservation& final : ObservationStore::finalStatuses(*db, app, from, to)) {
        EXPECT_EQ(final.appID, app);
        EXPECT_EQ(final.sample, RankObservation::final);
        collected.emplace_back(final.day, final.phraseID, std::move(final.status));
    }
    std::stable_sort(collected.begin(), collected.end(), [](const Final& x, const Final& y) {
        return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
    });
    EXPECT_EQ(collected, expected);

    // The history holds each phrase's finals by day, whichever phrases the days before it named.
    std::map<int64_t, std::vector<DayStatus>> byPhrase;
    // expected is sorted by day first, so appending in its order leaves each phrase's list in day
    // order, as the history must hold it.
    for (const auto& [on, phrase, status] : expected)
        byPhrase[phrase].push_back(DayStatus{on, status});
    EXPECT_EQ(History(*db, app, from, to).finals(), byPhrase);
    // Over two spans, the days between them left out.
    std::map<int64_t, std::vector<DayStatus>> spanned;
    for (const auto& [on, phrase, status] : expected)
        if (on != day("2024-03-03") && on != day("2024-03-04"))
            spanned[phrase].push_back(DayStatus{on, status});
    // The spans are 1 to 2 March and 5 to 6 March. The four finals of 3 March fall into the gap
    // and must be missing; 4 March has none to begin with.
    EXPECT_EQ(History(*db, app, {{from, day("2024-03-02")}, {day("2024-03-05"), to}}).finals(), spanned);
    // Of some phrases alone, asked in any order and more than once: theirs of the same spans.
    const std::vector<int64_t> some = {d, b, d};
    // Phrase d is asked twice but its finals must appear once. Both phrases have finals inside the
    // spans, so the lookups by [] find filled entries rather than creating empty ones.
    std::map<int64_t, std::vector<DayStatus>> someSpanned = {{b, spanned[b]}, {d, spanned[d]}};
    EXPECT_EQ(History(*db, app, {{from, day("2024-03-02")}, {day("2024-03-05"), to}}, some).finals(),
              someSpanned);
    // Naming all four phrases gives the same as naming none through the constructor without a
    // phrase list.
    EXPECT_EQ(History(*db, app, {{from, to}}, {a, b, c, d}).finals(), byPhrase);
    // An empty phrase list asks for nothing; it does not stand for all phrases.
    EXPECT_TRUE(History(*db, app, {{from, to}}, {}).empty());

    // Read in parts, each starting where the one before ends, and joined: the whole range's history,
    // whether the first part holds room for the whole range or not. Phrase b is in every part, d in
    // the later ones alone.
    struct Split {
        const char* name;
        std::vector<Day> starts;  // of the parts after the first
        // Whether the first part is also told the end of the whole range, so that it can hold room
        // for the parts joined to it. The joined result must be the same either way.
        bool roomForAll;
    };
    const Split splits[] = {
        {"two parts", {day("2024-03-03")}, false},
        {"two parts, the first with room for all", {day("2024-03-03")}, true},
        {"three parts", {day("2024-03-02"), day("2024-03-05")}, true},
        {"a first part of one day", {day("2024-03-02")}, true},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        std::vector<History> parts;
        Day start = from;
        // The bound is <= because n starts make n + 1 parts. With starts on 2 and 5 March the
        // parts are 1 to 1, 2 to 4 and 5 to 6 March.
        for (size_t index = 0; index <= split.starts.size(); ++index) {
            const bool last = index == split.starts.size();
            // A part ends on the day before the next one starts, so the parts share no day and
            // leave none out. A shared day would put a final twice into the joined history.
            const Day end = last ? to : split.starts[index].adding(-1);
            // The last part has no successor, so it uses the plain constructor without a next
            // start.
            if (last)
                parts.push_back(History(*db, app, start, end));
            else
                parts.push_back(History(*db, app, start, end, split.starts[index],
                                        split.roomForAll && index == 0 ? std::optional(to) : std::nullopt));
            // Moves on to the next part; after the last one there is no start left to read from
            // the vector.
            if (!last)
                start = split.starts[index];
        }
        // The parts are given away here and built afresh for the next split.
        EXPECT_EQ(History::joined(std::move(parts)).finals(), byPhrase);
    }
    // Joining no parts is allowed and gives an empty history.
    EXPECT_TRUE(History::joined({}).empty());
}

// More phrases than one statement takes are read in slices, each day's in phrase order all the same.
TEST_F(DatabaseRankHistory, ManyPhrasesAloneAreTheirsOfTheWholeHistory) {
    std::vector<int64_t> phrases;
    // All rows go in through one write, which spares a transaction for each of the thousands of
    // inserts.
    db->write([&](SQLiteConnection& c) {
        // This market and the concept after it are the first rows of their tables, since the
        // fixture inserts apps alone. The phrases below can therefore name both by id 1.
        c.execute("INSERT INTO market (store, country, language) VALUES ('ios', 'us', 'en')");
        c.execute("INSERT INTO concept (label) VALUES ('many')");
        for (int i = 0; i < 1200; ++i) {
            c.execute("INSERT INTO phrase (concept_id, market_id, text) VALUES (1, 1, ?)",
                      "p" + std::to_string(i));
            phrases.push_back(c.lastInsertRowID());
        }
        // on[9] is the last digit of the date. Phrases with i % 7 == 3, such as 3, 10 and 17, skip
        // 1 March, while 2 March is there for every phrase. Ranks run from 1 to 250 and start
        // over: i = 249 gives 250, i = 250 gives 1.
        for (size_t i = 0; i < phrases.size(); ++i)
            for (const char* on : {"2024-03-01", "2024-03-02"})
                if (i % 7 != 3 || on[9] == '2')  // some phrases miss a day
                    c.execute(
                        "INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, rank, "
                        "measured_at, source) VALUES (?, ?, ?, -1, 'measured', ?, '2024-03-02 06:00:00.000', "
                        "'ios-native')",
                        on, app, phrases[i], static_cast<int64_t>(1 + i % 250));
    });
    const Day from = day("2024-03-01"), to = day("2024-03-02");
    // The history without a phrase list serves as the reference for the reads by phrase.
    const std::map<int64_t, std::vector<DayStatus>> whole = History(*db, app, from, to).finals();
    // Every other phrase, last to first.
    std::vector<int64_t> asked;
    std::map<int64_t, std::vector<DayStatus>> expected;
    // Compares before it decrements, so the body sees 1199 down to 0 and the unsigned index is
    // never used after wrapping below zero.
    for (size_t i = phrases.size(); i-- > 0;)
        if (i % 2 == 0) {
            asked.push_back(phrases[i]);
            // at() cannot miss here, because every phrase has a final on 2 March.
            expected[phrases[i]] = whole.at(phrases[i]);
        }
    // 600 phrases are asked. The check guards the test itself: if a slice ever held that many, the
    // slicing would go untested and this line would fail.
    ASSERT_GT(asked.size(), sqliteChunkSize);
    // Asked from last to first, which the result must not show.
    EXPECT_EQ(History(*db, app, {{from, to}}, asked).finals(), expected);
    EXPECT_EQ(History(*db, app, {{from, to}}, phrases).finals(), whole);
}

TEST_F(DatabaseRankHistory, ARowThatDoesNotReadFailsAsInTheWholeRows) {
    const int64_t phrase = addPhrase("notes");
    struct Case {
        const char *day, *kind, *rank, *rankMin, *rankMax, *detail;
        // Null means that SQLite's own error is expected; its wording is left open and just the
        // prefix is checked.
        const char* expected;
    };
    // The bounds are tried from both sides: 10000 reads, 10001 and 0 do not, and the same limit
    // holds for the cap of notRanked. The blob case shows that the detail of a measured row is
    // ignored for its content but still has to be readable as text.
    const std::vector<Case> cases = {
        {"'2024-03-01'", "'measured'", "NULL", "NULL", "NULL", "NULL", "corrupt: measured without rank"},
        {"'2024-03-01'", "'measured'", "'four'", "NULL", "NULL", "NULL", nullptr},
        {"'2024-03-01'", "'measured'", "4", "'junk'", "NULL", "NULL", nullptr},
        {"'2024-03-01'", "'measured'", "4", "NULL", "4.5", "NULL", nullptr},
        {"'2024-03-01'", "'measured'", "4", "NULL", "NULL", "X'3132'", nullptr},
        {"'2024-03-01'", "'Measured'", "4", "NULL", "NULL", "NULL", "corrupt: status kind"},
        {"'2024-03-01'", "'notRanked'", "NULL", "NULL", "NULL", "NULL", "corrupt: notRanked cap"},
        {"'2024-03-01'", "'skipped'", "NULL", "NULL", "NULL", "'blocked'", "corrupt: skip reason"},
        {"'2024-03-01x'", "'measured'", "4", "NULL", "NULL", "NULL", "corrupt: observation day"},
        // Ranks and caps past any store's list.
        {"'2024-03-01'", "'measured'", "10000", "1", "10000", "NULL", "read"},
        {"'2024-03-01'", "'measured'", "9223372036854775807", "NULL", "NULL", "NULL",
         "corrupt: rank out of bounds"},
        {"'2024-03-01'", "'measured'", "10001", "NULL", "NULL", "NULL", "corrupt: rank out of bounds"},
        {"'2024-03-01'", "'measured'", "0", "NULL", "NULL", "NULL", "corrupt: rank out of bounds"},
        {"'2024-03-01'", "'measured'", "-3", "NULL", "NULL", "NULL", "corrupt: rank out of bounds"},
        {"'2024-03-01'", "'measured'", "4", "NULL", "9223372036854775807", "NULL",
         "corrupt: rank out of bounds"},
        {"'2024-03-01'", "'measured'", "4", "-9223372036854775808", "5", "NULL",
         "corrupt: rank out of bounds"},
        {"'2024-03-01'", "'corrected'", "9223372036854775807", "NULL", "NULL", "'notes'",
         "corrupt: rank out of bounds"},
        {"'2024-03-01'", "'suspect'", "0", "NULL", "NULL", "'canary'", "corrupt: rank out of bounds"},
        {"'2024-03-01'", "'notRanked'", "NULL", "NULL", "NULL", "'9223372036854775807'",
         "corrupt: notRanked cap"},
        {"'2024-03-01'", "'notRanked'", "NULL", "NULL", "NULL", "'10001'", "corrupt: notRanked cap"},
    };
    for (const Case& c : cases) {
        // Leaves the new row as the table's sole content, so an outcome belongs to this case and
        // not to an earlier one.
        db->write([&](SQLiteConnection& connection) { connection.execute("DELETE FROM observation"); });
        put(c.day, app, phrase, -1, c.kind, c.rank, c.rankMin, c.rankMax, c.detail);
        // The range ends a day later than the rows. Compared as text, "2024-03-01x" lies after
        // "2024-03-01" and before "2024-03-02", so a range ending on 1 March would pass the
        // damaged day by.
        const Day from = day("2024-03-01"), to = day("2024-03-02");
        // The whole-row read sets the outcome that the four narrower reads below must repeat,
        // message included.
        const std::string whole = outcome([&] { ObservationStore::finalObservations(*db, app, from, to); });
        SCOPED_TRACE(std::string(c.day) + " " + c.kind + " " + c.rank + " " + c.rankMin + " " + c.rankMax +
                     " " + c.detail);
        if (c.expected)
            EXPECT_EQ(whole, c.expected);
        else
            EXPECT_TRUE(whole.starts_with("SQLite: ")) << whole;
        EXPECT_EQ(outcome([&] { visited(from, to); }), whole);
        EXPECT_EQ(outcome([&] { History(*db, app, from, to); }), whole);
        EXPECT_EQ(outcome([&] { History(*db, app, {{from, to}}, {phrase}); }), whole);
        // The braces hold a set of two asked days here, not a span. The damaged notRanked and
        // skipped rows must fail this read too, although it keeps measured ranks alone.
        EXPECT_EQ(outcome([&] { MeasuredRanks(*db, app, {phrase}, {from, to}); }), whole);
    }
}

TEST_F(DatabaseRankHistory, MeasuredRanksAreTheHistorysMeasuredFinalsOfTheAskedPhrasesAndDays) {
    const int64_t a = addPhrase("a"), b = addPhrase("b"), c = addPhrase("c");
    put("'2024-03-01'", app, a, -1, "'measured'", "4", "NULL", "NULL", "NULL");
    put("'2024-03-01'", app, b, -1, "'measured'", "7", "NULL", "NULL", "NULL");
    put("'2024-03-02'", app, a, -1, "'notRanked'", "NULL", "NULL", "NULL", "'250'");
    put("'2024-03-03'", app, a, -1, "'measured'", "6", "NULL", "NULL", "NULL");
    put("'2024-03-03'", app, c, -1, "'measured'", "2", "NULL", "NULL", "NULL");
    put("'2024-03-03'", app, a, 0, "'measured'", "1", "NULL", "NULL", "NULL");  // a sample, no final
    put("'2024-03-03'", rival, b, -1, "'measured'", "1", "NULL", "NULL", "NULL");
    put("'2024-03-04'", app, a, -1, "'measured'", "9", "NULL", "NULL", "NULL");
    put("'2024-03-05'", app, a, -1, "'measured'", "3", "NULL", "NULL", "NULL");

    const History history(*db, app, day("2024-03-01"), day("2024-03-05"));
    // Works out the same answer by way of the history: one lookup for each day of the window, in
    // the window's order.
    const auto fromHistory = [&](int64_t phrase, const std::vector<Day>& window) {
        std::vector<int64_t> ranks;
        for (Day on : window)
            if (const std::optional<DayStatus> final = history.finalOn(phrase, on))
                if (const auto* measured = final->status.get<ObservationStatus::Measured>())
                    ranks.push_back(measured->rank);
        return ranks;
    };
    // 4 March is left out on purpose, although phrase a has rank 9 on it.
    const std::set<Day> asked = {day("2024-03-01"), day("2024-03-02"), day("2024-03-03"), day("2024-03-05")};
    const MeasuredRanks ranks(*db, app, {a, b}, asked);
    // Newest day first, to show that the ranks follow the window and not the calendar.
    const std::vector<Day> window = {day("2024-03-05"), day("2024-03-03"), day("2024-03-02"),
                                     day("2024-03-01")};
    EXPECT_EQ(ranks.on(a, window), fromHistory(a, window));
    // 5 March gives 3, 3 March gives 6, 2 March is notRanked and gives nothing, 1 March gives 4.
    // The sample with rank 1 on 3 March stays out. Spelling the numbers out keeps the test
    // meaningful even if both reads went wrong alike.
    EXPECT_EQ(ranks.on(a, window), (std::vector<int64_t>{3, 6, 4}));
    // b has one rank, 7 on 1 March; the rival's rank for b on 3 March must not appear.
    EXPECT_EQ(ranks.on(b, window), fromHistory(b, window));
    // A day not asked and a phrase not asked are not held.
    EXPECT_EQ(ranks.on(a, {day("2024-03-04")}), std::vector<int64_t>{});
    EXPECT_EQ(ranks.on(c, window), std::vector<int64_t>{});

    // Nothing asked reads nothing: a row that does not read goes unnoticed.
    put("'2024-03-02x'", app, a, -1, "'measured'", "4", "NULL", "NULL", "NULL");
    EXPECT_EQ(outcome([&] { MeasuredRanks(*db, app, {}, asked); }), "read");
    EXPECT_EQ(outcome([&] { MeasuredRanks(*db, app, {a}, {}); }), "read");
    // The counterpart of the two lines above: with a phrase and days asked, the same row does stop
    // the read. Its day text sorts between the first and the last asked day.
    EXPECT_EQ(outcome([&] { MeasuredRanks(*db, app, {a}, asked); }), "corrupt: observation day");
}

}  // namespace DatabaseRankHistoryTests
