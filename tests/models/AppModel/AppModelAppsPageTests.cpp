// The apps page's model operations: the locale's country, the name search of both stores, the add of
// a found app, and the keys of the user's own apps.
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "models/Onboarding/OnboardingRig.h"
#include "support/Fixtures.h"
#include "support/OutcomePrinters.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The default locale belongs to the whole process, so it is saved first and put back at the end.
// The checks in the loop are EXPECTs, which do not return early and so cannot skip that.
TEST(AppsPageCountry, TheLocaleRegionWhenItIsAStorefrontElseTheUS) {
    const icu::Locale before = icu::Locale::getDefault();
    const struct {
        const char* locale;
        const char* country;
    } cases[] = {{"fr_FR", "fr"}, {"de_AT", "at"}, {"en", "us"}, {"en_AQ", "us"}, {"en_US_POSIX", "us"}};
    // "en" has no region and "en_AQ" has one without a storefront, so both fall back to "us"; in
    // "en_US_POSIX" the variant after the region changes nothing.
    for (const auto& c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(c.locale), status);
        EXPECT_EQ(AppModel::localeCountry(), c.country) << c.locale;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(before, status);
}

// Gives each test a fresh rig and hooks its transport, so that a request sent while
// Fetcher::interactive is off is counted. A test that cares about this checks that patient is
// still 0 after its requests.
class AppsPageOperations : public ::testing::Test {
  protected:
    OnboardingRig rig;
    std::atomic<int> patient{0};  // requests sent with no person waiting

    void SetUp() override {
        rig.transport->onSend = [this](const HTTPRequest&) {
            if (!Fetcher::interactive.get())
                ++patient;
        };
    }
    AppModel& model() { return *rig.model; }
    std::optional<TrackedApp> stored(Store store, const std::string& storeID) {
        return rig.stored(store, storeID);
    }
};

TEST_F(AppsPageOperations, WithoutADatabaseTheSearchIsEmptyAndAddsFail) {
    // A second model without a database, on the rig's queue so that rig.run can drive its tasks.
    const std::shared_ptr<AppModel> closed = makeAppModel(rig.queue, noDatabase);
    EXPECT_TRUE(rig.run(closed->findApps("notes", "us")).empty());
    EXPECT_EQ(rig.run(closed->addFound(found(Store::appStore, "123456", "Notes"), true, "", "us")),
              (AppModel::Outcome{Strings::Notice::noDatabase(), false}));
    EXPECT_TRUE(closed->yourAppKeys().empty());
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST_F(AppsPageOperations, TheSearchAsksBothStoresForAWaitingPerson) {
    // Only whitespace is no search: the answer is empty and no request goes out.
    EXPECT_TRUE(rig.run(model().findApps(" \n ", "us")).empty());
    EXPECT_EQ(rig.transport->sends(), 0u);

    // The App Store cannot be read; Google Play's answer stands.
    rig.transport->script(ScriptedTransport::anyHost, {replyStatus(503)});
    // The reply scripted for this host is used in place of the one for any host, so just the App
    // Store side meets the 503.
    rig.transport->script("play.google.com",
                          {replyWith(fixtures::storeFixture("play-search/panda-en-us-2026.html"))});
    const std::map<Store, StoreAnswer> answers = rig.run(model().findApps("panda", "us"));
    // Both stores have an entry even when one fails. An unreadable store is noAnswer, which is
    // distinct from a Found with no apps.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers.at(Store::appStore), StoreAnswer::noAnswer());
    const StoreAnswer::Found* play = answers.at(Store::googlePlay).get<StoreAnswer::Found>();
    ASSERT_TRUE(play);
    EXPECT_FALSE(play->apps.empty());
    EXPECT_LE(play->apps.size(), 4u);
    for (const FoundApp& app : play->apps)
        EXPECT_EQ(app.store, Store::googlePlay);
    EXPECT_GT(rig.transport->sends(), 1u);
    EXPECT_EQ(patient, 0);
    // Searching stores nothing; only an add does.
    EXPECT_TRUE(rig.db().apps().empty());
}

// The cases run in order on one database, each starting from what the earlier ones stored, so they
// cannot be reordered or run alone. The label "Chat" set by the third case is why the fourth,
// given an empty label, still expects "Chat" in both its notice and the stored app.
TEST_F(AppsPageOperations, AddingAFoundApp) {
    // Already followed as a competitor, which makes the first case a repeat and the second a
    // change of side.
    rig.follow(Store::appStore, "310633997", "Rival Chat", false);
    rig.transport->script(lookupAddress("310633997", "us"), {replyWith(lookupOf("310633997", "Rival Chat"))});
    rig.transport->script(lookupAddress("888888", "us"), {replyWith(lookupOf("888888", "Sketch Pad HD"))});
    // Answers the lookups not scripted above, so 999999 is found neither in the US nor in France.
    rig.transport->script(lookupHost, {replyWith(noResults)});
    const FoundApp rival = found(Store::appStore, "310633997", "Rival Chat");
    const FoundApp tablet = found(Store::iPad, "888888", "Sketch Pad HD");

    const struct {
        const char* what;
        FoundApp app;
        bool isMine;
        std::string label;
        std::string country;
        AppModel::Outcome outcome;
        // Empty when nothing may be stored; that case is checked after the loop.
        std::optional<TrackedApp> after;  // the stored app afterwards (id left out)
    } cases[] = {
        {"followed so already, a blank label",
         rival,
         false,
         " \n",
         "fr",
         {Strings::Notice::alreadyHere("Rival Chat"), true},
         TrackedApp{std::nullopt, Store::appStore, "310633997", "Rival Chat", false, std::nullopt}},
        {"made one's own",
         rival,
         true,
         "",
         "fr",
         {Strings::Notice::nowMine("Rival Chat"), true},
         TrackedApp{std::nullopt, Store::appStore, "310633997", "Rival Chat", true, std::nullopt}},
        {"a new label, trimmed",
         rival,
         true,
         "  Chat \n",
         "fr",
         {Strings::Notice::added("Rival Chat"), true},
         TrackedApp{std::nullopt, Store::appStore, "310633997", "Rival Chat", true, "Chat"}},
        {"made a competitor again",
         rival,
         false,
         "",
         "us",
         {Strings::Notice::nowCompetitor("Chat"), true},
         TrackedApp{std::nullopt, Store::appStore, "310633997", "Rival Chat", false, "Chat"}},
        {"kept on the store it was found in",
         tablet,
         true,
         "",
         "us",
         {Strings::Notice::added("Sketch Pad HD"), true},
         TrackedApp{std::nullopt, Store::iPad, "888888", "Sketch Pad HD", true, std::nullopt}},
        {"unknown in the US and in the country",
         found(Store::appStore, "999999", "Gone"),
         true,
         "",
         "fr",
         {Strings::Notice::notFoundInUS("999999"), false},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rig.run(model().addFound(c.app, c.isMine, c.label, c.country)), c.outcome);
        if (c.after) {
            std::optional<TrackedApp> app = stored(c.after->store, c.after->storeID);
            ASSERT_TRUE(app);
            // The database assigns the id, so it is cleared to let the rest of the app be compared
            // as a whole.
            app->id.reset();
            EXPECT_EQ(*app, *c.after);
        }
    }
    EXPECT_FALSE(stored(Store::appStore, "999999"));
    // The iPad app must not also have been stored as an App Store app.
    EXPECT_FALSE(stored(Store::appStore, "888888"));
    // The first case asked no store; the adds' own lookups were made for a waiting person.
    const std::vector<std::string> urls = rig.transport->sentURLs();
    ASSERT_FALSE(urls.empty());
    EXPECT_NE(urls.front().find("id=310633997"), std::string::npos);
    // The failed add asked the person's own country too, although its notice names only the US.
    EXPECT_NE(std::find(urls.begin(), urls.end(), lookupAddress("999999", "fr")), urls.end());
    // The model was refreshed: the iPad app is listed.
    bool listed = false;
    // Read from the model without a refresh call here, so the add itself must have brought the
    // list up to date.
    for (const TrackedApp& app : model().allApps())
        listed = listed || (app.store == Store::iPad && app.storeID == "888888");
    EXPECT_TRUE(listed);
}

// Keys join a platform prefix and the store's ID: appStore gives "ios", googlePlay "android" and
// mac "mac". The prefix keeps 123456 on the App Store apart from 123456 on the Mac, and the
// competitor 654321 is left out.
TEST_F(AppsPageOperations, TheKeysOfTheUsersOwnApps) {
    rig.follow(Store::appStore, "123456", "Notes", true);
    rig.follow(Store::googlePlay, "com.notes", "Notes", true);
    rig.follow(Store::mac, "123456", "Notes", true);
    rig.follow(Store::appStore, "654321", "Rival", false);
    EXPECT_TRUE(model().yourAppKeys().empty());  // read from the model, not the database
    // The rig's follow calls went to the database alone; this loads them into the model.
    rig.run(model().refresh());
    EXPECT_EQ(model().yourAppKeys(),
              (std::set<std::string>{"android:com.notes", "ios:123456", "mac:123456"}));
}

}  // namespace
