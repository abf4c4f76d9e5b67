// The proposal store over a database file: every field read back as saved, the newest of a locale,
// all of an app's, prepared stamps, rows written before the later columns, and unreadable rows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "support/PlanRows.h"
#include "support/ScriptedAI.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;

namespace {

// Gives each test its own database file in a temporary folder, holding one app whose id the
// proposals carry. Tests save proposals built by full(), read them back through the store and
// compare whole values, so a field lost on the way in or out breaks the equality. Where the stored
// form itself matters, column() reads the raw text. Rows that the store would not write itself are
// put in by a helper or by SQL, to see what the read paths do with them.
struct ProposalStoreFile : ::testing::Test {
    // Has to stay declared before db, whose file lies inside it: members are built in this order
    // and destroyed in reverse, so the fixture lets go of the database before the folder goes.
    TempFolder folder{"keldra-proposals"};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 15);
    // Needs db open, so it must stay declared after it. The id comes from the row that upsert
    // hands back.
    int64_t appID =
        *db->upsert(TrackedApp{std::nullopt, Store::appStore, "123", "Snap", true, std::nullopt}).id;

    // Fills the fields with distinct values so that two swapped columns would show. The id and the
    // prepared stamp stay unset, as they come from saving and from markPrepared. The locale goes
    // into the proposal and its facts alike.
    Proposal full(const std::string& locale = "fr-FR",
                  const std::string& createdAt = "2026-03-10 08:00:00.000") const {
        Proposal p;
        p.appID = appID;
        p.store = Store::iPad;
        p.country = "fr";
        p.locale = locale;
        p.createdAt = testvalues::at(createdAt);
        p.model = "service";
        p.facts.app = "Snap";
        p.facts.store = Store::iPad;
        p.facts.country = "fr";
        p.facts.locale = locale;
        p.facts.day = "2026-03-10";
        // The slash in the name is there for the raw JSON check, which expects it unescaped.
        p.facts.live = ListingText{Store::iPad, {{ListingSlot::name, "Snap / Photo"}}};
        FactWord word;
        word.id = 11;
        word.text = "photo";
        word.concept_ = "photo";
        word.status = "3e";
        word.rank = 3;
        word.cap = 250;
        word.place = "nom";
        word.top = {FactRival{1, "Lumio", std::string("Éditeur"), false}};
        // Only the middle number is set, so absent values on both sides of a present one must
        // survive the round trip.
        word.reading = FactReading{std::nullopt, 1200, std::nullopt};
        p.facts.words = {word};
        p.facts.keep = std::vector<std::string>{"collage"};
        // Taken once the facts are complete: a hash computed any earlier would belong to a pack
        // without these words.
        p.factsHash = p.facts.hash();
        p.text = ListingText{Store::iPad,
                             {{ListingSlot::name, "Snap Photo"},
                              {ListingSlot::subtitle, "Retouche"},
                              {ListingSlot::keywords, "a,b"}}};
        p.targets = {{"photo", 11, "rang 3"}};
        p.dropped = {{"selfie", 0, "non mesuré"}};
        p.removed = {{"vintage", 11, "rang 40"}};
        p.why = {"Un.", "Deux."};
        p.findings = {
            RuleFinding::make(ListingSlot::keywords, FindingKind::underFilled(3, 100)),
            RuleFinding::make(ListingSlot::keywords, FindingKind::alsoIn("photo", ListingSlot::name))};
        p.repaired = true;
        p.usage = {1200, 300, 40, 5};
        p.servedByFallback = true;
        p.longDescription = "Longue description.";
        return p;
    }

    // Shows what was written, bypassing the store's decoding. A column name can't be bound as an
    // SQL parameter, so it is spliced into the statement while the id is bound. The row must
    // exist, since the result is dereferenced.
    std::string column(int64_t id, const std::string& name) const {
        return db->read([&](SQLiteConnection& c) {
            return *c.scalar<std::string>("SELECT " + name + " FROM proposal WHERE id = ?", id);
        });
    }
};

}  // namespace

TEST_F(ProposalStoreFile, EveryFieldIsReadBack) {
    const Proposal original = full();
    Proposal withID = original;
    withID.id = 999;  // ignored: a new row is inserted
    const Proposal saved = ProposalStore::save(*db, withID);
    ASSERT_TRUE(saved.id);
    EXPECT_NE(*saved.id, 999);
    // Only the id may differ from what was passed in, both in the value save returns and in the
    // row read back.
    Proposal expected = original;
    expected.id = saved.id;
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(ProposalStore::latest(*db, appID, "fr-FR"), expected);
    // Compact JSON with sorted keys, slashes unescaped.
    EXPECT_EQ(column(*saved.id, "fields"),
              R"({"store":"ipad","values":{"keywords":"a,b","name":"Snap Photo","subtitle":"Retouche"}})");
    EXPECT_EQ(column(*saved.id, "targets"), R"([{"factId":11,"why":"rang 3","word":"photo"}])");
    EXPECT_NE(column(*saved.id, "facts").find(R"("live":{"store":"ipad","values":{"name":"Snap / Photo"}})"),
              std::string::npos);
    EXPECT_TRUE(
        column(*saved.id, "findings")
            .starts_with(
                R"([{"kind":{"underFilled":{"count":3,"limit":100}},"severity":"advice","slot":"keywords"},)"));
}

TEST_F(ProposalStoreFile, NewestOfALocaleAndAllOfAnApp) {
    EXPECT_EQ(ProposalStore::latest(*db, appID, "fr-FR"), std::nullopt);
    const Proposal older = ProposalStore::save(*db, full("fr-FR", "2026-03-09 08:00:00.000"));
    const Proposal first = ProposalStore::save(*db, full("fr-FR"));
    const Proposal second = ProposalStore::save(*db, full("fr-FR"));  // same instant, higher id
    const Proposal english = ProposalStore::save(*db, full("en-GB", "2026-03-09 12:00:00.000"));
    // Two rows share the newest instant, so the higher id decides.
    EXPECT_EQ(ProposalStore::latest(*db, appID, "fr-FR"), second);
    EXPECT_EQ(ProposalStore::latest(*db, appID, "de-DE"), std::nullopt);
    // Newest first across locales: two rows of 10 March with the higher id ahead, then 9 March at
    // 12:00, then 9 March at 08:00.
    EXPECT_EQ(ProposalStore::all(*db, appID), (std::vector<Proposal>{second, first, english, older}));
    EXPECT_TRUE(ProposalStore::all(*db, appID + 1).empty());
    // Deleting the app takes its proposals with it; no separate call clears them.
    db->deleteApp(appID);
    EXPECT_TRUE(ProposalStore::all(*db, appID).empty());
}

TEST_F(ProposalStoreFile, MarkingPreparedOverwrites) {
    const Proposal saved = ProposalStore::save(*db, full());
    ProposalStore::markPrepared(*db, *saved.id, testvalues::at("2026-03-11 09:00:00.000"),
                                "App Store Connect");
    ProposalStore::markPrepared(*db, *saved.id, testvalues::at("2026-03-12 09:00:00.000"),
                                "Google Play Console");
    // No row has this id: the call must neither throw nor touch the saved row, whose stamp is
    // checked below.
    ProposalStore::markPrepared(*db, *saved.id + 50, testvalues::at("2026-03-12 09:00:00.000"), "nowhere");
    const std::optional<Proposal> read = ProposalStore::latest(*db, appID, "fr-FR");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->preparedAt, testvalues::at("2026-03-12 09:00:00.000"));
    EXPECT_EQ(read->preparedDetail, "Google Play Console");
}

TEST_F(ProposalStoreFile, OldRowsAndUnreadableRows) {
    // A row of the first schema: no removed, no description, facts of another shape.
    quorvel::testing::writeProposal(*db, appID, "de-DE", "ios", "2026-03-12 08:00:00.000");
    // Puts in facts and fields that decode, so the row becomes readable and what remains to test
    // is the columns it lacks.
    db->write([&](SQLiteConnection& c) {
        c.execute("UPDATE proposal SET facts = ?, fields = ? WHERE locale = 'de-DE'",
                  writeJSON(JSON(full().facts)), R"({"values":{},"store":"ios"})");
    });
    const std::optional<Proposal> old = ProposalStore::latest(*db, appID, "de-DE");
    ASSERT_TRUE(old);
    // A missing list reads as empty, while a missing description stays absent rather than becoming
    // an empty text.
    EXPECT_TRUE(old->removed.empty());
    EXPECT_EQ(old->longDescription, std::nullopt);
    EXPECT_EQ(old->preparedAt, std::nullopt);

    // The newest rows of a locale hold a store no version knows, or JSON that does not decode.
    const Proposal good = ProposalStore::save(*db, full("fr-FR", "2026-03-01 08:00:00.000"));
    quorvel::testing::writeProposal(*db, appID, "fr-FR", "windows", "2026-03-12 08:00:00.000");
    quorvel::testing::writeProposal(*db, appID, "fr-FR", "ios", "2026-03-13 08:00:00.000");  // facts '{}'
    // Two newer rows stand in front of this one, of 12 and 13 March; latest passes over both
    // instead of failing on the first.
    EXPECT_EQ(ProposalStore::latest(*db, appID, "fr-FR"), good);
    // The German row and the good French one: the unreadable rows are left out without an error.
    EXPECT_EQ(ProposalStore::all(*db, appID).size(), 2u);
    db->read([&](SQLiteConnection& c) {
        SQLiteStatement statement = c.query("SELECT * FROM proposal WHERE store = 'windows'");
        EXPECT_TRUE(statement.step());
        // Decoding a single row throws and names the store it could not read, whereas latest and
        // all skip such a row.
        try {
            ProposalStore::proposal(statement.row());
            ADD_FAILURE();
        } catch (const StorageError& error) {
            EXPECT_EQ(error.text(), "proposal store windows");
        }
        return 0;
    });
    for (int i = 0; i < 20; ++i)
        quorvel::testing::writeProposal(*db, appID, "fr-FR", "windows", "2026-03-14 08:00:00.000");
    // The good row is still stored, now behind 22 unreadable ones. Getting nothing shows that
    // latest looks back over a limited number of rows, enough for the two above but not for these.
    EXPECT_EQ(ProposalStore::latest(*db, appID, "fr-FR"), std::nullopt);
}

TEST_F(ProposalStoreFile, AProposalRepairedOnceIsStoredAndReadBackWhole) {
    FactsPack pack = full().facts;
    pack.store = Store::appStore;
    // Replaced together with the pack's store, because a ListingText carries a store of its own
    // and would still say iPad.
    pack.live =
        ListingText{Store::appStore, {{ListingSlot::name, "Snap Photo"}, {ListingSlot::keywords, "collage"}}};
    // "collages" is the plural of "collage" in the same field, which is what sends the proposer
    // back for a second answer.
    const std::string first =
        R"({"name":"Snap Photo","subtitle":"","keywords":"collage,collages","targets":[{"word":"photo","factId":11,"why":"rang 3"}],"why":["Un."]})";
    const std::string second =
        R"({"name":"Snap Photo","subtitle":"Retouche","keywords":"collage,montage,cadre,album,selfie,visage,beaute,lumiere,ombre,nuit,couleur,effet,flou","removed":[],"why":["Deux."]})";
    // The first reply reports a quota of 3, so the repair may go ahead; at 0 it would not be asked
    // for.
    quorvel::testing::ScriptedAI ai({AIReply{first, {100, 20, 5, 1}, AIQuota{3}, false},
                                     AIReply{second, {10, 2, 0, 0}, AIQuota{2}, false}});
    TrackedApp app{appID, Store::appStore, "123", "Snap", true, std::nullopt};
    const Proposal made = Proposer::run(pack, app, ai, testvalues::at("2026-03-10 08:00:00.000"));
    ASSERT_EQ(ai.requests().size(), 2u);
    EXPECT_TRUE(made.repaired);
    // Both replies are added up: 100 + 10, 20 + 2, 5 + 0 and 1 + 0.
    EXPECT_EQ(made.usage, (AIUsage{110, 22, 5, 1}));
    EXPECT_EQ(made.text.text(ListingSlot::subtitle), "Retouche");
    const Proposal saved = ProposalStore::save(*db, made);
    EXPECT_EQ(ProposalStore::latest(*db, appID, pack.locale), saved);
    EXPECT_EQ(ProposalStore::all(*db, appID), std::vector<Proposal>{saved});
}
