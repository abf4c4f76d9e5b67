// The AI quota: when it is current, its stored JSON form, and the remembered copy in the setting
// "ai.quota" that the programs share through a real database file.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace AIQuotaTests {

using namespace quorvel;

// Follows a quota from its expiry rule through its JSON text to the setting row. The plain tests
// cover isCurrent and both directions of the JSON form. Those on QuotaDatabase work on a temporary
// database file of their own and compare the raw row with what remembered returns, which tells a
// withheld quota from an erased one. The current instant is passed in, so expiry does not depend
// on the real clock.
const Instant now = testvalues::at("2026-03-10 08:00:00.000");
// Stored as seconds since 2001-01-01 00:00:00 UTC: now is 794822400, april 796694400.
const Instant april = testvalues::at("2026-04-01 00:00:00.000");

struct QuotaDatabase : ::testing::Test {
    // Declared before db because members are destroyed in reverse order: the fixture gives up its
    // database handle before the folder's destructor runs.
    TempFolder folder{"keldra-quota"};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15);

    // Reads the row without AIQuotaStore, so a missing row (nullopt) can be told from one that
    // holds the empty text.
    std::optional<std::string> stored() const { return SettingStore::setting(*db, "ai.quota"); }
};

TEST(AIQuota, IsCurrentUntilItsResetInstant) {
    struct Case {
        const char* name;
        std::optional<Instant> resetsAt;
        bool current;
    };
    // One millisecond on either side pins the boundary: a reset equal to now already counts as
    // past.
    const std::vector<Case> cases = {
        {"no reset", std::nullopt, true},
        {"reset later", now + std::chrono::milliseconds(1), true},
        {"reset at the instant", now, false},
        {"reset before", now - std::chrono::milliseconds(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((AIQuota{4, c.resetsAt}.isCurrent(now)), c.current) << c.name;
}

TEST(AIQuota, StoredFormNamesItsFieldsAndCountsSecondsFrom2001) {
    EXPECT_EQ(writeJSON(JSON(AIQuota{7, april})),
              R"({"remaining":7,"period":"month","resetsAt":796694400.0})");
    // Without a reset the key is left out altogether, not written as null.
    EXPECT_EQ(writeJSON(JSON(AIQuota{0})), R"({"remaining":0,"period":"month"})");
    // A count below zero is written as it stands, and the 250 milliseconds survive as the fraction
    // .25.
    EXPECT_EQ(writeJSON(JSON(AIQuota{-2, april + std::chrono::milliseconds(250)})),
              R"({"remaining":-2,"period":"month","resetsAt":796694400.25})");
}

TEST(AIQuota, DecodesTheStoredFormAndRefusesAnyOther) {
    struct Case {
        std::string text;
        std::optional<AIQuota> quota;  // none: DecodingError
    };
    // Key order and unknown keys do not matter, and 3.0 passes as the whole number 3, while 3.5
    // and the string "3" are refused. The period must be exactly "month", and resetsAt must be a
    // number if it is there.
    const std::vector<Case> cases = {
        {R"({"remaining":7,"period":"month","resetsAt":796694400.0})", AIQuota{7, april}},
        {R"({"resetsAt":796694400.5,"period":"month","remaining":1})",
         AIQuota{1, april + std::chrono::milliseconds(500)}},
        {R"({"remaining":3,"period":"month"})", AIQuota{3}},
        {R"({"remaining":3.0,"period":"month","extra":true})", AIQuota{3}},
        {R"({"remaining":3,"period":"week"})", std::nullopt},
        {R"({"remaining":3,"period":"Month"})", std::nullopt},
        {R"({"remaining":3})", std::nullopt},
        {R"({"period":"month"})", std::nullopt},
        {R"({"remaining":"3","period":"month"})", std::nullopt},
        {R"({"remaining":3.5,"period":"month"})", std::nullopt},
        {R"({"remaining":null,"period":"month"})", std::nullopt},
        {R"({"remaining":3,"period":"month","resetsAt":"2026-04-01T00:00:00Z"})", std::nullopt},
        {"[]", std::nullopt},
        {"3", std::nullopt},
    };
    for (const Case& c : cases) {
        // Parsed outside the assertions, so an expected DecodingError can come only from the
        // conversion to AIQuota.
        const JSON json = parseJSON(c.text);
        if (c.quota)
            EXPECT_EQ(json.get<AIQuota>(), *c.quota) << c.text;
        else
            EXPECT_THROW(json.get<AIQuota>(), DecodingError) << c.text;
    }
}

TEST_F(QuotaDatabase, RemembersOnlyACurrentQuotaAndLeavesTheStoredTextAsItIs) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no row under the key
        std::optional<AIQuota> remembered;
    };
    // With now at 794822400, a reset of 794822399.999 is one millisecond past and gives nothing,
    // while 794822400.001 is still current. Text that cannot be decoded gives nothing as well,
    // without an exception.
    const std::vector<Case> cases = {
        {"no row", std::nullopt, std::nullopt},
        {"empty text", "", std::nullopt},
        {"not JSON", "two left", std::nullopt},
        {"another period", R"({"remaining":2,"period":"year"})", std::nullopt},
        {"no count", R"({"period":"month"})", std::nullopt},
        {"without a reset", R"({"remaining":2,"period":"month"})", AIQuota{2}},
        {"reset later", R"({"remaining":2,"period":"month","resetsAt":796694400})", AIQuota{2, april}},
        {"reset before now", R"({"remaining":2,"period":"month","resetsAt":794822399.999})", std::nullopt},
        {"reset exactly now", R"({"remaining":2,"period":"month","resetsAt":794822400})", std::nullopt},
        {"reset a millisecond after now", R"({"remaining":2,"period":"month","resetsAt":794822400.001})",
         AIQuota{2, now + std::chrono::milliseconds(1)}},
    };
    for (const Case& c : cases) {
        // Clears what the case before left, or a case with no text of its own would read that row.
        db->write([](SQLiteConnection& connection) {
            connection.execute("DELETE FROM setting WHERE key = ?", "ai.quota");
        });
        if (c.text)
            SettingStore::setSetting(*db, "ai.quota", *c.text);
        EXPECT_EQ(AIQuotaStore::remembered(*db, now), c.remembered) << c.name;
        // Reading must not tidy up: expired or unreadable text is still in the row afterwards.
        EXPECT_EQ(stored(), c.text) << c.name;
    }
}

TEST_F(QuotaDatabase, RememberAndForgetRoundTripThroughTheDatabaseFile) {
    AIQuotaStore::remember(*db, AIQuota{5, april});
    EXPECT_EQ(stored(), R"({"remaining":5,"period":"month","resetsAt":796694400.0})");

    // Another process, or the next run, reads the same quota.
    std::shared_ptr<QuorvelDatabase> reopened = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15);
    EXPECT_EQ(AIQuotaStore::remembered(*reopened, now), (AIQuota{5, april}));
    // The same row read at its reset instant gives nothing, although it is still stored.
    EXPECT_FALSE(AIQuotaStore::remembered(*reopened, april));

    // The last writer wins.
    AIQuotaStore::remember(*reopened, AIQuota{4});
    // Written through one handle and read through the other, so db must not answer with the 5 it
    // wrote earlier.
    EXPECT_EQ(AIQuotaStore::remembered(*db, now), AIQuota{4});

    // Forgetting keeps the key with the empty text.
    AIQuotaStore::forget(*db);
    EXPECT_EQ(stored(), "");
    EXPECT_FALSE(AIQuotaStore::remembered(*db, now));

    // Forgetting is not final: the next quota replaces the empty text.
    AIQuotaStore::remember(*db, AIQuota{3, april});
    EXPECT_EQ(AIQuotaStore::remembered(*db, now), (AIQuota{3, april}));
}

TEST_F(QuotaDatabase, AnUnusableDatabaseIsNeverAFailureOutward) {
    AIQuotaStore::remember(*db, AIQuota{5});
    // With the table gone, each later store call meets a database error. The quota stored before
    // has no reset, so the empty result at the end cannot be put down to expiry.
    db->write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE setting"); });
    EXPECT_NO_THROW(AIQuotaStore::remember(*db, AIQuota{6}));
    EXPECT_NO_THROW(AIQuotaStore::forget(*db));
    EXPECT_FALSE(AIQuotaStore::remembered(*db, now));
}

}  // namespace AIQuotaTests
