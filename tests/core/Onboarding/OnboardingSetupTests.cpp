// Adding a picked app: the United States store front first, the user's country when it has no such app.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "support/Fixtures.h"
#include "support/IconFetchRig.h"

namespace quorvel {
namespace OnboardingSetupTests {

using testing::replyStatus;
using testing::replyWith;

const std::string lookupHost = "itunes.apple.com";

// Builds a lookup answer by joining strings. The id goes in as a bare number, and the name and
// kind go in unescaped, so neither may contain a quotation mark.
std::string lookup(const std::string& id, const std::string& name, const std::string& kind = "software") {
    return R"({"resultCount":1,"results":[{"trackId":)" + id + R"(,"trackName":")" + name + R"(","kind":")" +
           kind + R"("}]})";
}
// A valid answer without the app. This is what leads to a second attempt in the user's country,
// unlike an error status.
const std::string noResults = R"({"resultCount":0,"results":[]})";

class OnboardingSetupAdd : public ::testing::Test {
  protected:
    icontests::FetchRig rig{{}};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // Lists the requests in the order they were sent, over the whole test, so its size tells how
    // many attempts were made so far.
    std::vector<std::string> urls() const {
        std::vector<std::string> all;
        for (const HTTPRequest& request : rig.transport->sent())
            all.push_back(request.url);
        return all;
    }
    // Expects the add to fail and hands its error back for comparison. Store and label are left
    // open, so only the reference and the country vary.
    AppAdder::Error failure(const AppReference& reference, const std::string& country) {
        try {
            OnboardingSetup::add(reference, std::nullopt, false, std::nullopt, country, *db, *rig.fetcher);
        } catch (const AppAdder::Error& error) {
            return error;
        }
        // Marks the test as failed without leaving the function, which still has to return an
        // error. A fatal assertion cannot be used here, because those need a function returning
        // void.
        ADD_FAILURE() << "no error";
        return AppAdder::Error::notFound("");
    }
};

TEST_F(OnboardingSetupAdd, FoundInTheUnitedStates) {
    rig.transport->script(lookupHost, {replyWith(lookup("999", "Other Notes"))});
    const TrackedApp app = OnboardingSetup::add(AppReference::appStore("999"), Store::appStore, false,
                                                std::nullopt, "FR", *db, *rig.fetcher);
    ASSERT_TRUE(app.id);
    EXPECT_EQ(app.store, Store::appStore);
    EXPECT_EQ(app.name, "Other Notes");
    EXPECT_FALSE(app.isMine);
    // The user's country is FR, yet a single request goes out: a hit in the United States ends the
    // search.
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_NE(urls()[0].find("country=us"), std::string::npos);
    EXPECT_EQ(db->apps().size(), 1u);
}

TEST_F(OnboardingSetupAdd, NotInTheUnitedStatesThenInTheUsersCountry) {
    // The replies are used up in order: the empty one answers the United States and the second one
    // answers France.
    rig.transport->script(lookupHost,
                          {replyWith(noResults), replyWith(lookup("999", "Notes Mac", "mac-software"))});
    const TrackedApp app = OnboardingSetup::add(AppReference::appStore("999"), std::nullopt, true, "Label",
                                                "FR", *db, *rig.fetcher);
    EXPECT_EQ(app.store, Store::mac);  // the store the lookup names
    EXPECT_EQ(app.label, "Label");
    ASSERT_EQ(urls().size(), 2u);
    EXPECT_NE(urls()[1].find("country=fr"), std::string::npos);
}

TEST_F(OnboardingSetupAdd, NotFoundAnywhereWritesNothing) {
    const AppAdder::Error twice = failure(AppReference::googlePlay("com.nowhere"), "de");
    EXPECT_EQ(twice, AppAdder::Error::notFound("com.nowhere"));
    ASSERT_EQ(urls().size(), 2u);
    // Google Play receives the country in capitals as gl, while the App Store lookup has it in
    // lower case.
    EXPECT_NE(urls()[1].find("gl=DE"), std::string::npos);

    rig.transport->script(lookupHost, {replyWith(noResults)});
    EXPECT_EQ(failure(AppReference::appStore("12345"), "us"), AppAdder::Error::notFound("12345"));
    // Two requests to Google Play and one to the App Store. With "us" as the user's country, the
    // second attempt would only repeat the first.
    EXPECT_EQ(urls().size(), 3u);  // no second attempt from the United States
    EXPECT_TRUE(db->apps().empty());
}

TEST_F(OnboardingSetupAdd, GooglePlayIsAskedAgainInTheLanguageOfTheCountrysMarket) {
    const struct {
        const char* country;
        // The language belongs to the country's market, so Brazil is asked in pt-BR and Japan in
        // ja. For cn the country code itself is sent as the language.
        const char* language;
    } cases[] = {{"br", "hl=pt-BR"}, {"de", "hl=de"}, {"jp", "hl=ja"}, {"cn", "hl=cn"}};
    for (const auto& test : cases) {
        // The rig is shared by the rows and its requests add up, so each row counts from here. The
        // last URL is then the second attempt, the one that carries the country's language.
        const size_t before = urls().size();
        failure(AppReference::googlePlay("com.nowhere"), test.country);
        ASSERT_EQ(urls().size(), before + 2) << test.country;
        EXPECT_NE(urls().back().find(test.language), std::string::npos)
            << test.country << ": " << urls().back();
    }
}

TEST_F(OnboardingSetupAdd, AStoreThatRefusesIsNoSecondAttempt) {
    // A refusal says nothing about whether the app exists, so it must not be treated like an empty
    // answer and lead on to France.
    rig.transport->script(lookupHost, {replyStatus(429)});
    const AppAdder::Error refused = failure(AppReference::appStore("999"), "fr");
    EXPECT_EQ(refused.kind(), AppAdder::Error::Kind::storeUnavailable);
    // Looks for the French storefront in all requests instead of counting them, so the test does
    // not depend on how often the first one is tried.
    for (const std::string& url : urls())
        EXPECT_EQ(url.find("country=fr"), std::string::npos) << url;
    EXPECT_TRUE(db->apps().empty());
}

TEST_F(OnboardingSetupAdd, TheLookupNamesTheStoreUnlessAnAppleStoreIsAsked) {
    // The devices are pasted into a JSON array as they are, so they must arrive already quoted and
    // separated by commas; an empty string gives an empty list.
    const auto reading = [](const std::string& kind, const std::string& devices) {
        return R"({"resultCount":1,"results":[{"trackId":555,"trackName":"Sketch","kind":")" + kind +
               R"(","supportedDevices":[)" + devices + "]}]}";
    };
    const struct {
        const char* what;
        std::string body;
        // An Apple store asked for here wins over the lookup, so the Mac app asked on the iPad is
        // stored as iPad. Google Play cannot hold an App Store reference, so that wish is ignored
        // and the lookup decides, as it does without a wish: by the kind for the Mac, and by the
        // devices between iPad and iPhone.
        std::optional<Store> as;
        Store store;
    } cases[] = {
        {"a Mac app", reading("mac-software", ""), std::nullopt, Store::mac},
        {"a Mac app asked as Google Play", reading("mac-software", ""), Store::googlePlay, Store::mac},
        {"a Mac app asked on the iPad", reading("mac-software", ""), Store::iPad, Store::iPad},
        {"an iPad-only app", reading("software", R"("iPadPro-iPadPro")"), std::nullopt, Store::iPad},
        {"an app for both", reading("software", R"("iPhone12-iPhone12","iPadPro-iPadPro")"), std::nullopt,
         Store::appStore},
        {"an app for both asked on the Mac", reading("software", R"("iPhone12-iPhone12")"), Store::mac,
         Store::mac},
    };
    // The database is not emptied between rows, so app 555 is added repeatedly, three times as a
    // Mac app, and each add has to return the app with the store of its own row.
    for (const auto& test : cases) {
        rig.transport->script(lookupHost, {replyWith(test.body)});
        const TrackedApp app = OnboardingSetup::add(AppReference::appStore("555"), test.as, true,
                                                    std::nullopt, "us", *db, *rig.fetcher);
        EXPECT_EQ(app.store, test.store) << test.what;
        EXPECT_EQ(app.name, "Sketch") << test.what;
        EXPECT_TRUE(app.isMine) << test.what;
    }
}

TEST_F(OnboardingSetupAdd, RecordedStoreAnswersAreStoredUnderTheirStoreAndName) {
    rig.transport->script(lookupHost,
                          {replyWith(fixtures::storeFixture("appstore-lookup/mac-slack-lookup-2018.json"))});
    const TrackedApp mac = OnboardingSetup::add(AppReference::appStore("803453959"), std::nullopt, false,
                                                std::nullopt, "us", *db, *rig.fetcher);
    EXPECT_EQ(mac.store, Store::mac);
    EXPECT_EQ(mac.name, "Slack");

    rig.transport->script("play.google.com",
                          {replyWith(fixtures::storeFixture("play-details/minecraft-en-us-2026.html"))});
    const TrackedApp play = OnboardingSetup::add(AppReference::googlePlay("com.mojang.minecraftpe"),
                                                 Store::iPad, true, "Mine", "fr", *db, *rig.fetcher);
    // The reference decides here: a Google Play app asked for as iPad is stored under Google Play.
    EXPECT_EQ(play.store, Store::googlePlay);
    EXPECT_EQ(play.storeID, "com.mojang.minecraftpe");
    EXPECT_EQ(play.name, "Minecraft: Dream it, Build it!");
    EXPECT_EQ(play.label, "Mine");
    // Compares whole records in order, so the stored apps have to match what add returned for
    // both.
    EXPECT_EQ(db->apps(), (std::vector<TrackedApp>{mac, play}));
}

TEST_F(OnboardingSetupAdd, AnUnreachableStoreIsNoSecondAttempt) {
    rig.transport->script(lookupHost, {replyStatus(503)});
    const AppAdder::Error failed = failure(AppReference::appStore("999"), "fr");
    // The error carries the reason too: a 503 is reported as transient. Like the 429, it leaves
    // open whether the app exists, so France is not asked.
    EXPECT_EQ(failed, AppAdder::Error::storeUnavailable(FailureReason::transient));
    for (const std::string& url : urls())
        EXPECT_EQ(url.find("country=fr"), std::string::npos) << url;
}

}  // namespace OnboardingSetupTests
}  // namespace quorvel
