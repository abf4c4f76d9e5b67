// Adding an app not out yet under its store id or a draft id, and measuring an App Store app on a
// second Apple store with its phrases.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "support/Values.h"

namespace quorvel {
namespace AppAdderTests {

using testvalues::day;

// Later than each day the tests track a phrase since, so a tracking that starts today can be told
// from one that kept its earlier first day.
const Day today = day("2026-12-19");

// "draft-" and eight lower-case hexadecimal digits.
bool isDraftID(const std::string& id) {
    // The prefix takes 6 characters and the digits 8, which makes 14. The search for a wrong
    // character starts at index 6 because letters of the prefix, such as "r" and "t", are no
    // hexadecimal digits and would fail each id.
    return id.size() == 14 && id.starts_with("draft-") &&
           id.find_first_not_of("0123456789abcdef", 6) == std::string::npos;
}

class AppAdderTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so each test starts with its own empty
    // database and may reuse store ids such as "111".
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // The app tracked on the phrase of the concept in the market since the day.
    void trackOn(const TrackedApp& app, const std::string& label, const Market& market,
                 const std::string& text, Day since) {
        // The order is fixed by the ids: the phrase needs the id of the stored concept, and the
        // tracking needs the id of the stored phrase. The app must have been stored before as
        // well, since its id is read without a check.
        const Concept concept_ = db->addConcept(label);
        const Phrase phrase = db->addPhrase(*concept_.id, market, text);
        db->track(*app.id, *phrase.id, since);
    }
    // (concept label, market key, language, storefront, text, since) of the app's trackings.
    using Row = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;
    // Flattens each tracking to plain strings, so that a whole list can be compared at once. The
    // rows stay in the order in which the database returns them, and the tests rely on it: they
    // expect "Journal" before "Notes" although "Notes" was tracked first. A market without a
    // storefront shows "-".
    std::vector<Row> rowsOf(const TrackedApp& app) const {
        std::vector<Row> rows;
        for (const TrackingRow& row : db->trackings(*app.id))
            rows.emplace_back(row.concept_.label, row.phrase.market.key(), row.phrase.market.language,
                              row.phrase.market.storefrontID.value_or("-"), row.phrase.text,
                              row.since.string());
        return rows;
    }
};

TEST_F(AppAdderTest, AnAppNotOutYetTakesItsTrimmedStoreIDOrADraftID) {
    const struct {
        const char* what;
        std::optional<std::string> storeID;
        std::optional<std::string> kept;  // none: a draft id
    } cases[] = {
        {"no store id", std::nullopt, std::nullopt},
        {"an empty one", "", std::nullopt},
        {"only white space and line breaks", " \t\n ", std::nullopt},
        {"digits with spaces around", "  1234567890 ", "1234567890"},
        {"a package between line breaks", "\ncom.example.notes\r\n", "com.example.notes"},
    };
    // Three of the five cases give no usable store id. If two of them drew the same draft id, the
    // set would hold fewer than three.
    std::set<std::string> drafts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TrackedApp added = AppAdder::addUnreleased(" Notes  ", Store::mac, c.storeID, true, *db);
        // Stops the test here when the app has no id, because the id is read below to look up the
        // mark.
        ASSERT_TRUE(added.id);
        EXPECT_EQ(added.store, Store::mac);
        EXPECT_EQ(added.name, " Notes  ");  // as given: the caller trims
        EXPECT_TRUE(added.isMine);
        EXPECT_EQ(added.label, std::nullopt);
        if (c.kept) {
            EXPECT_EQ(added.storeID, *c.kept);
        } else {
            EXPECT_TRUE(isDraftID(added.storeID)) << added.storeID;
            drafts.insert(added.storeID);
        }
        // The not-out-yet mark is no field of the app: it is looked up by the app's id, and is
        // expected for real store ids and draft ids alike.
        EXPECT_TRUE(StoreAppStore::unreleasedApps(*db).contains(*added.id));
    }
    EXPECT_EQ(drafts.size(), 3u);  // each draft id is new

    // The same store id again updates that app.
    const TrackedApp first = AppAdder::addUnreleased("Notes", Store::appStore, "555555", false, *db);
    // The space before the digits shows that the id is trimmed before the stored app is looked
    // for: both calls come to "555555" on the same store, so the row keeps its id and takes the
    // name and the ownership of the second call.
    const TrackedApp again = AppAdder::addUnreleased("Notes Pro", Store::appStore, " 555555", true, *db);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.name, "Notes Pro");
    EXPECT_TRUE(again.isMine);
}

TEST_F(AppAdderTest, ASecondStoreRefusesWhatItCannotMeasureAndWritesNothing) {
    const TrackedApp phone = db->upsert({std::nullopt, Store::appStore, "111", "Notes", true, std::nullopt});
    const TrackedApp play =
        db->upsert({std::nullopt, Store::googlePlay, "com.notes", "Notes", true, std::nullopt});
    // Never stored, so it has no id under which its trackings could be found.
    const TrackedApp unsaved{std::nullopt, Store::appStore, "222", "Draft", true, std::nullopt};
    trackOn(phone, "Notes", Market::on(Store::appStore, "us", "en"), "notes", day("2026-12-01"));
    const struct {
        const char* what;
        const TrackedApp* app;
        Store on;
    } cases[] = {
        {"an app without id", &unsaved, Store::iPad},
        {"from Google Play", &play, Store::appStore},
        {"to Google Play", &phone, Store::googlePlay},
        {"onto its own store", &phone, Store::appStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Caught by hand because the value of the error is compared, not just its type.
        // ADD_FAILURE records a missing refusal without leaving the test, so the counts below and
        // the remaining cases are still checked.
        try {
            AppAdder::alsoMeasure(*c.app, c.on, *db, today);
            ADD_FAILURE() << "no refusal";
        } catch (const AppAdder::Error& error) {
            // All four refusals are the same error and differ only in the store id they carry:
            // "222" for the unsaved app, "com.notes" for the one from Google Play and "111" for
            // the other two.
            EXPECT_EQ(error, AppAdder::Error::notFound(c.app->storeID));
        }
        // The two apps and the one tracking from the set-up. Counting after each case shows which
        // refusal left something behind.
        EXPECT_EQ(db->apps().size(), 2u);
        EXPECT_EQ(db->trackings().size(), 1u);
    }
}

TEST_F(AppAdderTest, ASecondStoreCopiesTheAppItsMarkAndItsPhrasesFromToday) {
    const TrackedApp phone =
        db->upsert({std::nullopt, Store::appStore, "111", "Notes: Daily", true, "Notes"});
    // Set before the second store is added, since the copy is expected to take over the mark the
    // app has at that moment.
    StoreAppStore::setUnreleased(*db, *phone.id, true);
    trackOn(phone, "Notes", Market::on(Store::appStore, "us", "en"), "notes", day("2026-12-01"));
    trackOn(phone, "Journal", Market::on(Store::appStore, "fr", "fr"), "journal intime", day("2026-12-02"));
    // Another app's phrases stay where they are.
    const TrackedApp other = db->upsert({std::nullopt, Store::appStore, "333", "Other", false, std::nullopt});
    trackOn(other, "Todo", Market::on(Store::appStore, "de", "de"), "aufgaben", day("2026-12-03"));

    const TrackedApp mac = AppAdder::alsoMeasure(phone, Store::mac, *db, today);
    ASSERT_TRUE(mac.id);
    EXPECT_NE(mac.id, phone.id);
    // Compares the whole record: besides its own row id, only the store differs from the phone
    // app. Store id, name, ownership and label are carried over.
    EXPECT_EQ(mac, (TrackedApp{mac.id, Store::mac, "111", "Notes: Daily", true, "Notes"}));
    EXPECT_TRUE(StoreAppStore::unreleasedApps(*db).contains(*mac.id));
    // The expected storefronts come from the Mac markets, so a copy that kept the phone's market
    // would fail here wherever the two differ.
    const std::string usFront = Market::on(Store::mac, "us", "en").storefrontID.value();
    const std::string frFront = Market::on(Store::mac, "fr", "fr").storefrontID.value();
    EXPECT_EQ(rowsOf(mac),
              (std::vector<Row>{{"Journal", "mac:fr", "fr", frFront, "journal intime", "2026-12-19"},
                                {"Notes", "mac:us", "en", usFront, "notes", "2026-12-19"}}));
    // The trackings are copied, not moved: the phone app still has both of its own.
    EXPECT_EQ(rowsOf(phone).size(), 2u);

    // An app without trackings gets the second store and no tracking; a released one no mark.
    const TrackedApp bare = db->upsert({std::nullopt, Store::iPad, "444", "Bare", false, std::nullopt});
    // The other direction, from iPad to the App Store, works the same way.
    const TrackedApp bareOnPhone = AppAdder::alsoMeasure(bare, Store::appStore, *db, today);
    EXPECT_EQ(bareOnPhone.store, Store::appStore);
    EXPECT_TRUE(rowsOf(bareOnPhone).empty());
    EXPECT_FALSE(StoreAppStore::unreleasedApps(*db).contains(*bareOnPhone.id));
}

TEST_F(AppAdderTest, ASecondStoreTrackedAlreadyKeepsItsRowAndItsFirstDays) {
    const TrackedApp phone = db->upsert({std::nullopt, Store::appStore, "111", "Notes", true, std::nullopt});
    trackOn(phone, "Notes", Market::on(Store::appStore, "us", "en"), "notes", day("2026-12-01"));
    trackOn(phone, "Journal", Market::on(Store::appStore, "us", "en"), "journal", day("2026-12-01"));
    // Same store id on the iPad store, so adding that store must find this row instead of making a
    // second one. It already tracks "Notes" but not "Journal", which gives one phrase to keep and
    // one to add.
    const TrackedApp tablet = db->upsert({std::nullopt, Store::iPad, "111", "Notes HD", true, "Mine"});
    trackOn(tablet, "Notes", Market::on(Store::iPad, "us", "en"), "notes", day("2026-11-05"));

    const TrackedApp again = AppAdder::alsoMeasure(phone, Store::iPad, *db, today);
    EXPECT_EQ(again.id, tablet.id);
    // The name comes from the app passed in and replaces "Notes HD".
    EXPECT_EQ(again.name, "Notes");
    EXPECT_EQ(again.label, "Mine");  // no label given: the stored one stays
    const std::string front = Market::on(Store::iPad, "us", "en").storefrontID.value();
    // "Notes" keeps its first day, 2026-11-05, since a later start would cut off days already
    // tracked. "Journal" is new on this store and starts today.
    EXPECT_EQ(rowsOf(again), (std::vector<Row>{{"Journal", "ipad:us", "en", front, "journal", "2026-12-19"},
                                               {"Notes", "ipad:us", "en", front, "notes", "2026-11-05"}}));
}

}  // namespace AppAdderTests
}  // namespace quorvel
