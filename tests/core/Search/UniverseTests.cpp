/*
 * Follows keyword entries from the CSV text that lists them, through the collector that searches
 * each one, to the SQLite file that keeps a day's result lists. The key of an entry ties the parts
 * together: the parser drops repeats by it, the store files lists under it, and a run skips keys
 * the store already has for that day. Collector tests go through Rig, which sets a real Fetcher on
 * a virtual clock and a scripted transport. The collector treats Apple's stores and Google Play as
 * two families that stop separately, so many tests check what the other one does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Search/Universe.h"
#include "QuorvelCore/Search/UniverseCollector.h"
#include "QuorvelCore/Search/UniverseStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/Fixtures.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace quorvel {
namespace UniverseTests {

using testing::replyFailure;
using testing::replyStatus;
using testing::replyWith;
using testing::ScriptedTransport;

// Scripts are set and sent requests are looked up by host; App Store and iPad searches share this
// one, and so share one script.
const std::string nativeHost(StoreHosts::appStoreSearch);
const std::string playHost(StoreHosts::googlePlayWeb);

std::string fixture(const std::string& relativePath) {
    return fixtures::handMade(relativePath);
}

// The entry lower-cases the country but keeps the language as written, so "US" and "us" give equal
// entries while "EN-gb" and "en-gb" don't.
UniverseEntry entry(Store store, const std::string& country, const std::string& language,
                    const std::string& keyword) {
    return UniverseEntry(store, country, language, keyword);
}

// A native search answer for the term from the US storefront, listing the ids.
std::string nativeBody(const std::string& term, const std::vector<std::string>& ids) {
    // Term and ids are pasted in without escaping, so they must hold no quotes or backslashes. The
    // term has to be the one searched, or the answer is rejected as a mismatch, and the storefront
    // is fixed, so use this for US entries.
    std::string results;
    for (const std::string& id : ids)
        results += (results.empty() ? "" : ",") + std::string(R"({"id":")") + id + R"("})";
    return R"({"pageData":{"term":")" + term + R"(","bubbles":[{"name":"software","results":[)" + results +
           R"(]}]},"storePlatformData":{"native-search-lockup":{"meta":{"storefront":{"id":"143441"}}}}})";
}

// ---- the CSV text ----

TEST(KeywordUniverseParse, ReadsTheHandWrittenFile) {
    const std::vector<UniverseEntry> expected = {
        entry(Store::appStore, "us", "en-us", "photo editor"),
        entry(Store::appStore, "us", "en-us", "photo editor, pro"),
        entry(Store::iPad, "gb", "en-gb", "collage maker"),
        entry(Store::googlePlay, "fr", "fr-fr", "retouche photo"),
        entry(Store::googlePlay, "de", "de-de", "foto bearbeiten"),
    };
    EXPECT_EQ(Universe::parse(fixture("keyword-universe/universe.csv")), expected);
}

TEST(KeywordUniverseParse, KeepsOnlyLinesOfFourUsableFields) {
    struct Case {
        std::string line;
        std::optional<UniverseEntry> expected;
    };
    // Only the first three commas divide a line; the rest is the keyword, so "a,b,,c" stays whole.
    // Fields are trimmed of spaces and tabs. Store names must match exactly and mac is not
    // accepted, a "#" after leading spaces still marks a comment, and a line with a byte that
    // isn't UTF-8 is dropped rather than repaired.
    const Case cases[] = {
        {" ios , US , en-us , photo editor, pro ",
         entry(Store::appStore, "us", "en-us", "photo editor, pro")},
        {"\tandroid\t,BR,pt-BR,jogo da velha\t", entry(Store::googlePlay, "br", "pt-BR", "jogo da velha")},
        {"ipad,gb,en-gb,a,b,,c", entry(Store::iPad, "gb", "en-gb", "a,b,,c")},
        {"ios,ÉS,es-es,cámara", entry(Store::appStore, "és", "es-es", "cámara")},
        {"ios,us,en-us", std::nullopt},
        {"ios,us,en-us,", std::nullopt},
        {"ios,us,en-us,   ", std::nullopt},
        {"ios,us,,photo", std::nullopt},
        {"ios, ,en-us,photo", std::nullopt},
        {",us,en-us,photo", std::nullopt},
        {"mac,us,en-us,photo editor", std::nullopt},
        {"IOS,us,en-us,photo editor", std::nullopt},
        {"Android,us,en-us,photo editor", std::nullopt},
        {"iphone,us,en-us,photo editor", std::nullopt},
        {"   # ios,us,en-us,photo editor", std::nullopt},
        {"#ios,us,en-us,photo editor", std::nullopt},
        {"ios,us,en-us,photo \xff editor", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<UniverseEntry> read = Universe::parse(c.line);
        if (c.expected) {
            EXPECT_EQ(read, std::vector<UniverseEntry>{*c.expected});
        } else {
            // The message is built only when the check fails, that is when there is an entry, so
            // front() isn't called on an empty vector.
            EXPECT_TRUE(read.empty()) << read.front();
        }
    }
}

TEST(KeywordUniverseParse, EveryLineBreakEndsALine) {
    // Besides the ASCII breaks these are the UTF-8 forms of NEXT LINE, LINE SEPARATOR and
    // PARAGRAPH SEPARATOR. The last item leaves blank lines between the entries, which must yield
    // nothing.
    const std::string breaks[] = {"\n",       "\r",           "\r\n",         "\v",      "\f",
                                  "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9", "\n\n\r\n"};
    const std::vector<UniverseEntry> expected = {entry(Store::appStore, "us", "en-us", "café"),
                                                 entry(Store::googlePlay, "jp", "ja", "写真")};
    for (const std::string& lineBreak : breaks) {
        SCOPED_TRACE(::testing::PrintToString(lineBreak));
        EXPECT_EQ(Universe::parse("ios,us,en-us,café" + lineBreak + "android,jp,ja,写真" + lineBreak),
                  expected);
    }
    // Neighbours of the break bytes inside other characters split nothing: "…" is E2 80 A6.
    EXPECT_EQ(Universe::parse("ios,us,en-us,wait…"),
              std::vector<UniverseEntry>{entry(Store::appStore, "us", "en-us", "wait…")});
}

TEST(KeywordUniverseParse, TheFirstOfTwoEqualKeysWins) {
    const std::vector<UniverseEntry> read = Universe::parse(
        "android,FR,fr-fr,retouche photo\n"
        "ios,us,en-us,photo editor\n"
        "android,fr,fr-fr,retouche photo\n"
        "android,fr,FR-fr,retouche photo\n");
    const std::vector<UniverseEntry> expected = {
        entry(Store::googlePlay, "fr", "fr-fr", "retouche photo"),
        entry(Store::appStore, "us", "en-us", "photo editor"),
        // The language is kept as written, so another spelling of it is another entry.
        entry(Store::googlePlay, "fr", "FR-fr", "retouche photo"),
    };
    EXPECT_EQ(read, expected);
}

TEST(KeywordUniverseParse, EmptyAndCommentOnlyTextsGiveNoEntry) {
    for (const std::string text : {"", "\n", "  \t \r\n", "# store,country,language,keyword\n"})
        EXPECT_TRUE(Universe::parse(text).empty()) << ::testing::PrintToString(text);
}

TEST(KeywordUniverseCSV, WritesOneLinePerEntryEndedByALineFeed) {
    // The closing line feed is written even when there are no lines, so the text is never empty.
    EXPECT_EQ(Universe::csv({}), "\n");
    EXPECT_EQ(Universe::csv({entry(Store::appStore, "US", "en-us", "photo editor, pro"),
                             entry(Store::iPad, "gb", "en-gb", "collage maker"),
                             entry(Store::googlePlay, "br", "pt-BR", "jogo")}),
              "ios,us,en-us,photo editor, pro\nipad,gb,en-gb,collage maker\nandroid,br,pt-BR,jogo\n");
}

TEST(KeywordUniverseCSV, TheFileWrittenAndReadAgainGivesTheSameEntries) {
    const std::vector<UniverseEntry> entries = Universe::parse(fixture("keyword-universe/universe.csv"));
    // Without this count, a fixture that gave no entries would let the comparison below pass with
    // two empty lists.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(Universe::parse(Universe::csv(entries)), entries);
}

TEST(KeywordUniverseCSV, LeavesOutEntriesThatWouldNotReadBack) {
    const UniverseEntry kept = entry(Store::appStore, "us", "en-us", "photo editor");
    // An entry is written only if its line would read back as the same entry. A line break in the
    // keyword would plant a second entry, a comma in an earlier field would shift the rest,
    // padding would be trimmed away, and mac can't be parsed. The separator literal is split in
    // two because a hex escape would otherwise take the "e" of "editor" as one more digit.
    const UniverseEntry unwritable[] = {
        entry(Store::appStore, "us", "en-us", "photo\nandroid,us,en-us,smuggled"),
        entry(Store::appStore, "us", "en-us",
              "photo\xE2\x80\xA8"
              "editor"),
        entry(Store::appStore, "u,s", "en-us", "photo"),
        entry(Store::appStore, "us", "en,us", "photo"),
        entry(Store::appStore, "us", "en-us", " padded "),
        entry(Store::appStore, "us", "", "photo"),
        entry(Store::mac, "us", "en-us", "photo editor"),
    };
    for (const UniverseEntry& bad : unwritable) {
        SCOPED_TRACE(::testing::PrintToString(bad.key()));
        // The bad entry comes first, so this also shows that it is passed over and does not end
        // the writing.
        EXPECT_EQ(Universe::csv({bad, kept}), "ios,us,en-us,photo editor\n");
        EXPECT_EQ(Universe::csv({bad}), "\n");
    }
}

TEST(KeywordUniverseEntry, KeyAndMarket) {
    const UniverseEntry pad = entry(Store::iPad, "GB", "EN-gb", "collage maker");
    EXPECT_EQ(pad.country, "gb");
    EXPECT_EQ(pad.language, "EN-gb");
    EXPECT_EQ(pad.key(), "ipad|gb|EN-gb|collage maker");
    // The language goes into the key as written but into the market in lower case: "EN-gb" becomes
    // "en-gb" here.
    EXPECT_EQ(pad.market(), Market::make(Store::iPad, "gb", "en-gb", "143444"));

    const UniverseEntry play = entry(Store::googlePlay, "br", "pt-br", "jogo");
    EXPECT_EQ(play.key(), "android|br|pt-br|jogo");
    EXPECT_EQ(play.market(), Market::make(Store::googlePlay, "br", "pt-br"));
    // Google Play's spelling is made only when asked for: the entry and the key hold "pt-br", the
    // address gets "pt-BR".
    EXPECT_EQ(play.market().playLanguage(), "pt-BR");
}

// ---- the store file ----

SearchPage listOf(std::vector<std::string> ids, std::optional<int64_t> total = std::nullopt,
                  std::optional<std::string> corrected = std::nullopt) {
    // Total and correction stay unset unless given, and are then stored as NULL.
    SearchPage page;
    page.ids = std::move(ids);
    page.totalCount = total;
    page.spellCorrection = std::move(corrected);
    return page;
}

TEST(KeywordUniverseStore, SavesListsByDayAndReplacesASecondSave) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "universe" / "daily" / "serp.sqlite";
    const Day day = testvalues::day("2024-05-01");
    const UniverseEntry photo = entry(Store::appStore, "us", "en-us", "photo editor, pro");
    const UniverseEntry retouche = entry(Store::googlePlay, "fr", "fr-fr", "retouche photo");
    const Instant at = testvalues::at("2024-05-01 09:30:00.000");
    {
        // The inner scope closes this store, so what the second one reads can only come from the
        // file. The two folders above it don't exist yet and are made on opening.
        UniverseStore store(file);
        EXPECT_TRUE(store.done(day).empty());
        store.save(day, photo, listOf({"111", "222", "333"}, 1873), at);
        store.save(day, retouche, listOf({"com.a.b", "com.c.d"}), at);
        // The same day and key as the first save: the three ids give way to these two, kept in the
        // order given and not merged with the old ones.
        store.save(day, photo, listOf({"333", "111"}, 12), at);
        // A search without results is still a result. The key shows up in lists with an empty
        // list, which is different from a day without any entry.
        store.save(day.adding(1), retouche, listOf({}), at);
    }
    // The file keeps everything for the next opening.
    UniverseStore store(file);
    EXPECT_EQ(store.done(day),
              (std::set<std::string>{"ios|us|en-us|photo editor, pro", "android|fr|fr-fr|retouche photo"}));
    const std::map<std::string, std::vector<std::string>> expected = {
        {"ios|us|en-us|photo editor, pro", {"333", "111"}},
        {"android|fr|fr-fr|retouche photo", {"com.a.b", "com.c.d"}},
    };
    EXPECT_EQ(store.lists(day), expected);
    EXPECT_EQ(store.lists(day.adding(1)),
              (std::map<std::string, std::vector<std::string>>{{"android|fr|fr-fr|retouche photo", {}}}));
    EXPECT_TRUE(store.lists(day.adding(2)).empty());
}

TEST(KeywordUniverseStore, StoresTheRowsColumnsAsWritten) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "serp.sqlite";
    UniverseStore store(file);
    const Day day = testvalues::day("2024-05-01");
    store.save(day, entry(Store::iPad, "us", "en-us", "photo editer"), listOf({"1", "2"}, 40, "photo editor"),
               testvalues::at("2024-05-01 09:30:00.750"));
    store.save(day, entry(Store::googlePlay, "us", "en-US", "panda"), listOf({"com.a"}),
               testvalues::at("2024-05-01 23:59:59.000"));

    // A connection of its own reads the columns directly, so a change in how they are written
    // can't be hidden by the store's matching way of reading.
    SQLiteConnection reader = SQLiteConnection::open(file, SQLiteConnection::Mode::readOnly);
    std::vector<std::string> rows;
    // quote() turns NULL into the word NULL and puts text in single quotes, so a missing total or
    // correction can be seen in the joined line.
    reader
        .query(
            "SELECT day, store, country, language, keyword, ids, quote(total), quote(corrected), searched_at "
            "FROM serp ORDER BY store")
        .forEach([&](const SQLiteRow& row) {
            std::string line;
            for (int column = 0; column < row.columnCount(); ++column)
                line += (column ? " | " : "") + row.text(column);
            rows.push_back(line);
        });
    // Times are written in whole seconds with the fraction cut off: 09:30:00.750 becomes
    // 09:30:00Z.
    const std::vector<std::string> expected = {
        "2024-05-01 | android | us | en-US | panda | com.a | NULL | NULL | 2024-05-01T23:59:59Z",
        "2024-05-01 | ipad | us | en-us | photo editer | 1,2 | 40 | 'photo editor' | 2024-05-01T09:30:00Z",
    };
    EXPECT_EQ(rows, expected);
}

TEST(KeywordUniverseStore, ThrowsWhenTheFolderCannotBeMade) {
    TempFolder folder;
    // A plain file stands where the folder would have to be made.
    std::ofstream(folder.path() / "taken") << "a file, not a folder";
    EXPECT_ANY_THROW(UniverseStore(folder.path() / "taken" / "serp.sqlite"));
    // SQLite looks at a file's content only when it is first used, so the throw shows that the
    // constructor already works with the database and doesn't leave the error to the first save.
    std::ofstream(folder.path() / "not-a-database") << std::string(4096, 'x');
    EXPECT_ANY_THROW(UniverseStore(folder.path() / "not-a-database"));
}

// ---- the collection ----

// A collector over a real Fetcher on a virtual clock, the stores answering from the transport's
// per-host scripts, and the universe file in a temporary folder.
struct Rig {
    // The collector's clock captures this, so a Rig must stay where it was built; its mutex
    // already rules out copying. Members are set up in the order they are declared, and clock,
    // transport, fetcher and store each serve a later one, so that order must not change.
    explicit Rig(int64_t failuresInARow = 3)
        : clock(std::make_shared<VirtualSleeper>(testvalues::at("2026-03-10 09:00:00.000"))),
          transport(std::make_shared<ScriptedTransport>()),
          fetcher(std::make_shared<Fetcher>(
              transport, std::make_shared<HostPacer>(1.0, 0.0, clock, [] { return 0.0; }), RetryPolicy(),
              std::make_shared<CircuitBreaker>(1800, 3, clock, nullptr, Calendar::utc()), clock,
              [] { return true; })),
          store(std::make_shared<UniverseStore>(folder.path() / "universe.sqlite")),
          collector(fetcher, store, failuresInARow, [this] { return clock->now(); }) {}

    // Searches always for the rig's day. The callback runs onLog while it holds the mutex, so an
    // onLog that called log() would lock the same mutex again and hang.
    UniverseCollector::Report run(const std::vector<UniverseEntry>& entries,
                                  std::optional<Instant> until = std::nullopt) {
        return collector.run(entries, day, until, [this](const std::string& line) {
            std::lock_guard lock(mutex);
            logged.push_back(line);
            if (onLog)
                onLog(line);
        });
    }

    // Returns a copy made under the lock, so the caller can go through it without holding the
    // mutex.
    std::vector<std::string> log() {
        std::lock_guard lock(mutex);
        return logged;
    }
    // Keeps the order of sending, so a test can compare both which requests went out and in what
    // sequence.
    std::vector<std::string> sentTo(const std::string& host) const {
        std::vector<std::string> urls;
        for (const HTTPRequest& request : transport->sent()) {
            if (request.host() == host)
                urls.push_back(request.url);
        }
        return urls;
    }

    // Declared first and so destroyed last, after the store that has its database file in it.
    TempFolder folder;
    const Day day = testvalues::day("2026-03-10");
    std::shared_ptr<VirtualSleeper> clock;
    std::shared_ptr<ScriptedTransport> transport;
    std::shared_ptr<Fetcher> fetcher;
    std::shared_ptr<UniverseStore> store;
    UniverseCollector collector;
    std::mutex mutex;
    std::vector<std::string> logged;
    // Empty unless a test sets it; it lets a test act at the exact moment a given line is logged.
    std::function<void(const std::string&)> onLog;
};

const std::string playPanda = "play-search/panda-en-us-2026.html";

TEST(KeywordUniverseCollector, CollectsBothFamiliesIntoTheStore) {
    Rig rig;
    rig.transport->script(nativeHost, {replyWith(fixture("appstore-native/search-small.json"))});
    rig.transport->script(playHost, {replyWith(fixtures::storeFixture(playPanda))});
    const std::vector<UniverseEntry> entries = {entry(Store::appStore, "us", "en-us", "habit tracker"),
                                                entry(Store::googlePlay, "us", "en-us", "panda")};

    const UniverseCollector::Report report = rig.run(entries);

    // The four parts are the lists stored, the searches that failed, the entries skipped as
    // already done, and the families that stopped early, each with its reason.
    EXPECT_EQ(report, (UniverseCollector::Report{2, 0, 0, {}}));
    const std::map<std::string, std::vector<std::string>> lists = rig.store->lists(rig.day);
    // Comes before the lookups because at() throws on a missing key, which would hide the report
    // printed here.
    ASSERT_EQ(lists.size(), 2u) << report;
    EXPECT_EQ(lists.at("ios|us|en-us|habit tracker"),
              (std::vector<std::string>{"1456789012", "987654321", "1122334455", "1300000007"}));
    const std::vector<std::string>& panda = lists.at("android|us|en-us|panda");
    ASSERT_EQ(panda.size(), 20u);
    EXPECT_EQ(panda.front(), "com.pandaexpress.app");
    EXPECT_EQ(panda.back(), "com.sinyee.babybus.foodcity");
    EXPECT_EQ(
        rig.sentTo(nativeHost),
        std::vector<std::string>{"https://search.itunes.apple.com/WebObjects/MZStore.woa/wa/"
                                 "search?clientApplication=Software&media=software&term=habit%20tracker"});
    // The entry's "en-us" and "us" become hl=en-US and gl=US in the address.
    EXPECT_EQ(rig.sentTo(playHost),
              std::vector<std::string>{"https://play.google.com/store/search?q=panda&c=apps&hl=en-US&gl=US"});
    EXPECT_TRUE(rig.log().empty());
}

TEST(KeywordUniverseCollector, ASecondRunOnTheSameDaySearchesNothing) {
    Rig rig;
    // The App Store and iPad entries draw on the same script, so the answers must stand in the
    // order of the entries: photo, then collage.
    rig.transport->script(
        nativeHost, {replyWith(nativeBody("photo", {"1", "2"})), replyWith(nativeBody("collage", {"3"}))});
    rig.transport->script(playHost, {replyWith(fixtures::storeFixture(playPanda))});
    const std::vector<UniverseEntry> entries = {entry(Store::appStore, "us", "en-us", "photo"),
                                                entry(Store::iPad, "us", "en-us", "collage"),
                                                entry(Store::googlePlay, "us", "en-us", "panda")};
    EXPECT_EQ(rig.run(entries), (UniverseCollector::Report{3, 0, 0, {}}));
    const size_t sent = rig.transport->sends();

    // All three keys are found in the store, so they count as skipped and neither as stored nor as
    // failed.
    EXPECT_EQ(rig.run(entries), (UniverseCollector::Report{0, 0, 3, {}}));
    EXPECT_EQ(rig.transport->sends(), sent);

    // The next day starts afresh.
    rig.clock->advance(86400);
    // Only the skipped count is compared: done keys belong to one day, so none is skipped on the
    // next, whatever the searches then return.
    EXPECT_EQ(rig.collector.run(entries, rig.day.adding(1), std::nullopt, {}).skipped, 0);
}

TEST(KeywordUniverseCollector, FailuresInARowStopOnlyTheirFamily) {
    Rig rig(3);
    // Google Play refuses every search; the App Store answers.
    rig.transport->script(playHost, {replyStatus(404)});
    rig.transport->script(nativeHost, {replyWith(nativeBody("x", {"1"})), replyWith(nativeBody("y", {"2"}))});
    // Google Play's entries are mixed with the App Store's. After a, b and c have failed, d is
    // left out of every count, while y, which comes after the third failure, is still collected.
    const std::vector<UniverseEntry> entries = {
        entry(Store::googlePlay, "us", "en-us", "a"), entry(Store::appStore, "us", "en-us", "x"),
        entry(Store::googlePlay, "us", "en-us", "b"), entry(Store::googlePlay, "us", "en-us", "c"),
        entry(Store::appStore, "us", "en-us", "y"),   entry(Store::googlePlay, "us", "en-us", "d"),
    };

    const UniverseCollector::Report report = rig.run(entries);

    EXPECT_EQ(report, (UniverseCollector::Report{
                          2, 3, 0, {{Store::googlePlay, "3 failures in a row, the last: invalidResponse"}}}));
    EXPECT_EQ(rig.sentTo(playHost).size(), 3u);  // d is never searched
    EXPECT_EQ(rig.store->lists(rig.day).size(), 2u);
    const std::vector<std::string> expectedLog = {"android|us|en-us|a: invalidResponse",
                                                  "android|us|en-us|b: invalidResponse",
                                                  "android|us|en-us|c: invalidResponse"};
    EXPECT_EQ(rig.log(), expectedLog);
}

TEST(KeywordUniverseCollector, AStoredListBetweenFailuresStartsTheCountAgain) {
    Rig rig(2);
    // Valid JSON without the expected pageData, so the fetch succeeds and it is the reading that
    // fails.
    const std::string unreadable = R"({"kind":"something new"})";
    rig.transport->script(nativeHost, {replyWith(unreadable), replyWith(nativeBody("b", {"1"})),
                                       replyWith(unreadable), replyWith(nativeBody("d", {"2"}))});
    const std::vector<UniverseEntry> entries = {
        entry(Store::appStore, "us", "en-us", "a"), entry(Store::appStore, "us", "en-us", "b"),
        entry(Store::appStore, "us", "en-us", "c"), entry(Store::appStore, "us", "en-us", "d")};

    // The limit is two and two searches fail, but b's stored list lies between them. A count that
    // didn't go back to zero would have stopped at c and left d unsearched.
    EXPECT_EQ(rig.run(entries), (UniverseCollector::Report{2, 2, 0, {}}));
    const std::string why = "unreadable (" + Strings::Errors::plain(ParseError::missing("pageData")) + ")";
    EXPECT_EQ(rig.log(), (std::vector<std::string>{"ios|us|en-us|a: " + why, "ios|us|en-us|c: " + why}));
}

TEST(KeywordUniverseCollector, AnAnswerForAnotherTermIsUnreadable) {
    Rig rig(1);
    // The answer names another term than the one asked, so its ids must not be stored under
    // "photo"; it counts as a failure like any unreadable page.
    rig.transport->script(nativeHost, {replyWith(nativeBody("something else", {"1"}))});
    const UniverseCollector::Report report = rig.run({entry(Store::appStore, "us", "en-us", "photo")});
    const std::string why =
        "unreadable (" + Strings::Errors::plain(ParseError::termMismatch("photo", "something else")) + ")";
    EXPECT_EQ(report, (UniverseCollector::Report{
                          0, 1, 0, {{Store::appStore, "1 failures in a row, the last: " + why}}}));
}

TEST(KeywordUniverseCollector, TheAbsentNetworkStopsOnlyItsFamilyWithoutALogLine) {
    Rig rig;
    rig.transport->script(playHost, {replyFailure(TransportError::Code::notConnectedToInternet)});
    rig.transport->script(nativeHost, {replyWith(nativeBody("x", {"1"})), replyWith(nativeBody("y", {"2"}))});
    const std::vector<UniverseEntry> entries = {
        entry(Store::googlePlay, "us", "en-us", "a"), entry(Store::googlePlay, "us", "en-us", "b"),
        entry(Store::appStore, "us", "en-us", "x"), entry(Store::appStore, "us", "en-us", "y")};

    // Being offline isn't counted as a failure, so the second number stays 0; the stop is reported
    // instead, and b is not tried.
    EXPECT_EQ(rig.run(entries), (UniverseCollector::Report{2, 0, 0, {{Store::googlePlay, "offline"}}}));
    EXPECT_EQ(rig.sentTo(playHost).size(), 1u);
    EXPECT_TRUE(rig.log().empty());
}

TEST(KeywordUniverseCollector, ADeadlineAlreadyPastStopsBothFamiliesBeforeAnyRequest) {
    Rig rig;
    const std::vector<UniverseEntry> entries = {entry(Store::googlePlay, "us", "en-us", "a"),
                                                entry(Store::appStore, "us", "en-us", "x")};
    // The first deadline is exactly the present moment, so reaching it is enough to stop; it need
    // not have passed.
    for (const Instant until : {rig.clock->now(), rig.clock->now() - std::chrono::hours(1)}) {
        // The App Store's stop is listed first although the Google Play entry comes first, so the
        // order of the stops doesn't follow the entries.
        EXPECT_EQ(rig.run(entries, until),
                  (UniverseCollector::Report{
                      0, 0, 0, {{Store::appStore, "deadline"}, {Store::googlePlay, "deadline"}}}));
    }
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST(KeywordUniverseCollector, TheDeadlineIsTestedBeforeEverySearch) {
    // A limit of ten keeps the rule on failures in a row out of the way, so only the deadline can
    // end this run.
    Rig rig(10);
    const Instant until = rig.clock->now() + std::chrono::minutes(10);
    // Time passes while the second failure is logged.
    rig.onLog = [&](const std::string& line) {
        // Mac entries fail without a request, so the virtual clock moves only here: 600 seconds
        // bring it exactly to the ten-minute deadline, and c is not tried. The stop is filed under
        // the App Store, the family Mac entries belong to.
        if (line.starts_with("mac|us|en-us|b:"))
            rig.clock->advance(600);
    };
    const std::vector<UniverseEntry> entries = {entry(Store::mac, "us", "en-us", "a"),
                                                entry(Store::mac, "us", "en-us", "b"),
                                                entry(Store::mac, "us", "en-us", "c")};
    EXPECT_EQ(rig.run(entries, until), (UniverseCollector::Report{0, 2, 0, {{Store::appStore, "deadline"}}}));
}

TEST(KeywordUniverseCollector, ACancelledRunStopsBothFamiliesBeforeTheirNextSearch) {
    Rig rig;
    const std::vector<UniverseEntry> entries = {entry(Store::googlePlay, "us", "en-us", "a"),
                                                entry(Store::appStore, "us", "en-us", "x")};
    UniverseCollector::Report report;
    TaskGroup group;
    group.spawn([&] {
        // Cancels the spawned task from inside before the run begins, which leaves the test's own
        // thread untouched.
        Task::cancelCurrent();
        report = rig.run(entries);
    });
    // The task writes to report by reference, so it must have ended before report is read.
    group.wait();
    EXPECT_EQ(report, (UniverseCollector::Report{
                          0, 0, 0, {{Store::appStore, "cancelled"}, {Store::googlePlay, "cancelled"}}}));
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST(KeywordUniverseCollector, MacEntriesFailWithoutARequestAndProgressIsLoggedEveryHundred) {
    // Set above the number of entries, so that 201 failures in a row don't end the run.
    Rig rig(1000);
    std::vector<UniverseEntry> entries;
    for (int index = 0; index < 201; ++index)
        entries.push_back(entry(Store::mac, "us", "en-us", "k" + std::to_string(index)));

    EXPECT_EQ(rig.run(entries), (UniverseCollector::Report{0, 201, 0, {}}));
    EXPECT_EQ(rig.transport->sends(), 0u);
    const std::vector<std::string> log = rig.log();
    // There are 201 failure lines and 2 progress lines. k0 to k99 fill places 0 to 99 and the
    // first progress line takes 100; k100 to k199 fill 101 to 200, the second takes 201, and k200
    // comes last at 202.
    ASSERT_EQ(log.size(), 203u);
    EXPECT_EQ(log[0], "mac|us|en-us|k0: the Mac App Store isn't collected");
    EXPECT_EQ(log[100], "App Store: 100 of 201");
    EXPECT_EQ(log[201], "App Store: 200 of 201");
    EXPECT_EQ(log[202], "mac|us|en-us|k200: the Mac App Store isn't collected");
}

TEST(KeywordUniverseCollector, AFailedSaveIsCountedAndLoggedButStopsNothing) {
    // The limit is one, yet both entries are tried: a list that was fetched but couldn't be saved
    // counts as failed without counting towards the failures in a row.
    Rig rig(1);
    // The table goes away under the collector: the day's keys cannot be read and no save can succeed.
    SQLiteConnection::open(rig.folder.path() / "universe.sqlite", SQLiteConnection::Mode::readWrite)
        .executeScript("DROP TABLE serp");
    rig.transport->script(nativeHost, {replyWith(nativeBody("x", {"1"})), replyWith(nativeBody("y", {"2"}))});
    const std::vector<UniverseEntry> entries = {entry(Store::appStore, "us", "en-us", "x"),
                                                entry(Store::appStore, "us", "en-us", "y")};

    // Nothing is skipped: when the day's keys can't be read, the run goes on as if none were done.
    EXPECT_EQ(rig.run(entries), (UniverseCollector::Report{0, 2, 0, {}}));
    EXPECT_EQ(rig.sentTo(nativeHost).size(), 2u);
    const std::vector<std::string> log = rig.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with("ios|us|en-us|x: not kept, ")) << log[0];
    // What follows the comma is the database's own message, so the test asks only that there is
    // some.
    EXPECT_GT(log[0].size(), std::string("ios|us|en-us|x: not kept, ").size());
    EXPECT_TRUE(log[1].starts_with("ios|us|en-us|y: not kept, ")) << log[1];
}

TEST(KeywordUniverseCollector, EachStoreIsAskedInTheEntrysMarket) {
    Rig rig;
    // Calls search directly, without scripts and without looking at the outcomes, because only the
    // requests sent matter here.
    rig.collector.search(entry(Store::iPad, "GB", "en-gb", "collage"));
    rig.collector.search(entry(Store::appStore, "us", "en-us", "1+1 math"));
    rig.collector.search(entry(Store::googlePlay, "BR", "pt-br", "1+1 math"));
    const std::vector<HTTPRequest> sent = rig.transport->sent();
    ASSERT_EQ(sent.size(), 3u);
    // The header follows the entry's country, 143444 for gb and 143441 for us, and its last part
    // differs between iPad and App Store.
    EXPECT_EQ(sent[0].headers.at("X-Apple-Store-Front"), "143444,27");
    EXPECT_EQ(sent[1].headers.at("X-Apple-Store-Front"), "143441,29");
    // The plus must go out as %2B, since a bare plus in a query is commonly read as a space and
    // would ask for another term.
    EXPECT_TRUE(sent[1].url.ends_with("&term=1%2B1%20math")) << sent[1].url;
    EXPECT_EQ(sent[2].url, "https://play.google.com/store/search?q=1%2B1%20math&c=apps&hl=pt-BR&gl=BR");
}

TEST(KeywordUniverseCollector, ASearchAnswersTheFetchsReasonByName) {
    Rig rig;
    rig.transport->script(playHost, {replyStatus(404)});
    // The outcome carries the bare reason, the same text that run puts after the key in its log
    // line.
    EXPECT_EQ(rig.collector.search(entry(Store::googlePlay, "us", "en", "a")),
              UniverseCollector::Outcome::failed("invalidResponse"));
    rig.transport->script(playHost, {replyFailure(TransportError::Code::notConnectedToInternet)});
    EXPECT_EQ(rig.collector.search(entry(Store::googlePlay, "us", "en", "a")),
              UniverseCollector::Outcome::offline());
    rig.transport->script(nativeHost, {replyWith(fixture("appstore-native/search-small.json"))});
    // The same answer served the term "habit tracker" before. It is accepted here too, so
    // comparing the terms overlooks case and doubled spaces.
    const UniverseCollector::Outcome page =
        rig.collector.search(entry(Store::appStore, "us", "en-us", "Habit  TRACKER"));
    // get gives null when the outcome is of another kind, so this must hold before the pointer is
    // followed below.
    ASSERT_NE(page.get<UniverseCollector::Outcome::Page>(), nullptr);
    EXPECT_EQ(page.get<UniverseCollector::Outcome::Page>()->page.totalCount, 1873);
}

}  // namespace UniverseTests
}  // namespace quorvel
