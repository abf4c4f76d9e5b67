// Counting the tracked words in a Google Play long description, and what applying one writes into
// the facts pack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Listings/LongDescription.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/CapturedStream.h"
#include "support/Fixtures.h"
#include "support/ScriptedTransport.h"

using namespace quorvel;

// Words are compared after folding case and accents, and punctuation between them counts as a gap,
// so "Photo-Editor!" holds "photo editor". The order of the words matters.
TEST(LongDescription, Counts) {
    struct Row {
        const char* word;
        const char* text;
        int64_t count;
    };
    // Matches may overlap: "go go" fits "go go go" at the first and at the second word, hence 2.
    // Chinese and Korean words are also found inside an unbroken run of letters: "写真編集アプリ" holds
    // one match and "写真編集写真編集" two, 3 in all. A word without letters, such as "-", counts 0 rather
    // than matching anything.
    const std::vector<Row> rows = {
        {"photo editor", "Photo-Editor! The best PHOTO editor.", 2},
        {"photo editor", "editor photo", 0},
        {"cafe", "Un Café noir", 1},
        {"Café", "CAFE", 1},
        {"go go", "go go go", 2},
        {"go", "go go go", 3},
        {"-", "a - b", 0},
        {"写真 編集", "写真編集アプリ、写真編集写真編集", 3},
        {"사진a", "x사진ay 사진A", 2},
        {"photo", "\n\n", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LongDescription::count(row.word, row.text), row.count) << row.word << " in " << row.text;
}

TEST(LongDescription, ApplyWritesTheLengthAndEveryCount) {
    FactsPack pack;
    pack.store = Store::googlePlay;
    FactWord photo;
    photo.text = "photo";
    FactWord collage;
    collage.text = "collage";
    pack.words = {photo, collage};
    // The length counts graphemes: 17 for the first sentence, 1 for the pair "\r\n" and 6 for
    // "Édite." make 24.
    LongDescription::apply("A photo, a PHOTO.\r\nÉdite.", pack);
    EXPECT_EQ(pack.descriptionLength, 24);
    EXPECT_EQ(pack.words[0].inDescription, 2);
    // A word that does not occur is written as 0, which differs from an unset count, the sign that
    // the description was not read.
    EXPECT_EQ(pack.words[1].inDescription, 0);
    // "\r\n" is one character and the last "\n" another, so the length is 2.
    LongDescription::apply("\r\n\n", pack);
    EXPECT_EQ(pack.descriptionLength, 2);
}

namespace LongDescriptionTests {

// The language is Spanish while the pack's locale is English. The hl value of the request
// therefore tells whether the trackings were used ("es") or the pack was the fallback ("en").
const Market playUS = Market::googlePlay("us", "es");

// A real fetcher over a scripted Google Play, and a database where the app is tracked in Spanish.
struct ReadRig {
    ReadRig()
        : clock(std::make_shared<VirtualSleeper>(Instant(std::chrono::milliseconds(1'767'225'600'000)))),
          transport(std::make_shared<quorvel::testing::ScriptedTransport>()),
          fetcher(std::make_shared<Fetcher>(
              transport, std::make_shared<HostPacer>(1.0, 0.0, clock, [] { return 0.0; }), RetryPolicy(),
              std::make_shared<CircuitBreaker>(1800, 3, clock, std::make_shared<MemoryCircuitStore>(),
                                               Calendar::utc()),
              clock, [] { return true; })),
          db(QuorvelDatabase::inMemory()) {
        TrackedApp given;
        given.store = Store::googlePlay;
        given.storeID = "com.mojang.minecraftpe";
        given.name = "Minecraft";
        app = db->upsert(given);
        // A tracking joins an app to a phrase, and a phrase needs a concept, so the three are
        // created in this order. The ids are dereferenced, which holds because stored rows have
        // one.
        const int64_t idea = *db->addConcept("build").id;
        db->track(*app.id, *db->addPhrase(idea, playUS, "build").id, Day{2025, 1, 1});
        transport->script(
            std::string(StoreHosts::googlePlayWeb),
            {quorvel::testing::replyWith(fixtures::storeFixture("play-details/minecraft-en-us-2026.html"))});
        pack.store = Store::googlePlay;
        pack.country = "us";
        pack.locale = "en";
        FactWord build;
        build.text = "build";
        pack.words = {build};
    }

    void sql(const std::string& text) const {
        db->write([&](SQLiteConnection& connection) { connection.executeScript(text); });
    }
    // Gives the value of hl, so "...&hl=es&gl=us" yields "es". With hl in last place find returns
    // npos and substr stops at the end of the address. If there was not exactly one request, the
    // text says how many, and the comparison fails with a readable reason.
    std::string language() const {
        const std::vector<HTTPRequest> sent = transport->sent();
        if (sent.size() != 1)
            return "sent " + std::to_string(sent.size());
        const std::string& url = sent[0].url;
        const size_t at = url.find("hl=");
        return at == std::string::npos ? url : url.substr(at + 3, url.find('&', at) - at - 3);
    }

    // Members are initialized in this order, and the fetcher is built from the clock and the
    // transport, so both must stay declared before it.
    std::shared_ptr<VirtualSleeper> clock;
    std::shared_ptr<quorvel::testing::ScriptedTransport> transport;
    std::shared_ptr<Fetcher> fetcher;
    std::shared_ptr<QuorvelDatabase> db;
    TrackedApp app;
    FactsPack pack;
};

// Trackings that fail to read, whatever the failure, only change the page's language: the description
// is read all the same, and a failure that is not one of the system's errors is logged.
TEST(LongDescription, ReadNeverThrowsForTrackingsThatFailToRead) {
    // The undamaged run is the model: its pack is what the failing cases below must also arrive
    // at.
    ReadRig healthy;
    LongDescription::read(healthy.pack, healthy.app, *healthy.db, *healthy.fetcher);
    EXPECT_EQ(healthy.language(), "es");
    ASSERT_TRUE(healthy.pack.descriptionLength.has_value());
    ASSERT_TRUE(healthy.pack.words[0].inDescription.has_value());
    EXPECT_GT(*healthy.pack.words[0].inDescription, 0);

    struct Case {
        const char* what;
        std::function<void(ReadRig&)> read;
        const char* logged;  // a piece of the log line; empty: nothing logged
    };
    const Case cases[] = {
        {"a damaged tracking row",
         [](ReadRig& rig) {
             // "soon" is not a day, so the row can be stored but not read back as a tracking.
             rig.sql("UPDATE tracking SET since = 'soon'");
             LongDescription::read(rig.pack, rig.app, *rig.db, *rig.fetcher);
         },
         ""},
        {"a read the database refuses as a bug",
         [](ReadRig& rig) {
             // Reading from inside a write on the same database is refused with a
             // std::logic_error, which is the unexpected error the log line names.
             rig.db->write(
                 [&](SQLiteConnection&) { LongDescription::read(rig.pack, rig.app, *rig.db, *rig.fetcher); });
         },
         "Long description: the trackings: unexpected error (std::logic_error: "},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps the damage apart and lets language() count on a single
        // request.
        ReadRig rig;
        CapturedStream log(STDERR_FILENO);
        EXPECT_NO_THROW(c.read(rig)) << c.what;
        const std::string logged = log.text();
        EXPECT_EQ(rig.language(), "en") << c.what;
        // The scripted page is the same whatever language is asked for, so the whole pack can be
        // compared even though the request said "en" here and "es" there.
        EXPECT_EQ(rig.pack, healthy.pack) << c.what;
        if (*c.logged == '\0') {
            EXPECT_EQ(logged, "") << c.what;
        } else {
            EXPECT_NE(logged.find(c.logged), std::string::npos) << c.what << ": " << logged;
        }
    }
}

// A page it cannot read leaves the pack as it was: the description counts as not read.
TEST(LongDescription, AnUnreadablePageLeavesThePackUnread) {
    ReadRig rig;
    // This page takes the place of the one the rig scripted. It arrives normally but holds no
    // description, so it is the parsing that fails, not the request.
    rig.transport->script(std::string(StoreHosts::googlePlayWeb),
                          {quorvel::testing::replyWith("<html><body>changed</body></html>")});
    // The copy has no length and no counts yet; a partial write by read would show as a
    // difference.
    const FactsPack before = rig.pack;
    EXPECT_NO_THROW(LongDescription::read(rig.pack, rig.app, *rig.db, *rig.fetcher));
    EXPECT_EQ(rig.pack, before);
}

}  // namespace LongDescriptionTests
