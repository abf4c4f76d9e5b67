// The Apple Ads keys, client secret, wire forms, client and weekly popularity job.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsAuth.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsClient.h"
#include "QuorvelCore/DeveloperAccounts/PopularityJob.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "support/AccountRigs.h"
#include "support/KeychainHomes.h"
#include "support/Values.h"

namespace quorvel {
namespace AppleAdsTests {

using testing::HandlerTransport;
using testing::pathOf;
using testing::ScriptedReply;
using testvalues::day;
using testvalues::thrown;
using Groups = std::vector<std::vector<std::string>>;

JSON segment(const std::string& token, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i)
        start = token.find('.', start) + 1;
    return parseJSON(*Base64::decodeURL(token.substr(start, token.find('.', start) - start)));
}

AppleAdsCredentials credentials() {
    return AppleAdsCredentials("client/1", "team", "key", testing::p256KeyPEM());
}

TEST(AppleAdsKeys, TheRecordTrimsWhatTheUserTypedAndKeepsItsJSON) {
    const AppleAdsCredentials typed("  id \n", "team", "\t \n", "PEM\n");
    EXPECT_EQ(typed.clientID, "id");
    EXPECT_EQ(typed.keyID, "");
    EXPECT_EQ(typed.privateKeyPEM, "PEM");
    EXPECT_EQ(parseJSON(R"({"clientID":"a","teamID":"b","keyID":"c","privateKeyPEM":"d","extra":1})")
                  .get<AppleAdsCredentials>(),
              AppleAdsCredentials("a", "b", "c", "d"));
    EXPECT_THROW(parseJSON(R"({"clientID":"a","keyID":"c","privateKeyPEM":"d"})").get<AppleAdsCredentials>(),
                 DecodingError);
}

class AppleAdsKeychain : public testing::KeychainHomes {};

TEST_F(AppleAdsKeychain, SavedKeysLoadBackAndMissingOnesAreNothing) {
    EXPECT_EQ(AppleAdsCredentials::load(AppleAdsCredentials::account), std::nullopt);
    credentials().save(AppleAdsCredentials::account);
    EXPECT_EQ(AppleAdsCredentials::load("appleads"), credentials());
}

TEST(AppleAdsAuthentication, TheClientSecretHasOnlyAlgAndKidAndLivesTheClientsLifetime) {
    const Instant now = testvalues::at("2025-03-01 10:00:00.900");
    const std::string secret = AppleAdsAuth::clientSecret(credentials(), now, AppleAdsClient::secretLifetime);
    EXPECT_EQ(secret.find_first_of("=+/"), std::string::npos);
    EXPECT_EQ(writeJSON(segment(secret, 0)), R"({"alg":"ES256","kid":"key"})");
    const JSON claims = segment(secret, 1);
    EXPECT_EQ(claims["exp"].get<int64_t>() - claims["iat"].get<int64_t>(), 15465600);
    EXPECT_EQ(claims["iat"], 1740823200);
    EXPECT_EQ(claims["sub"], "client/1");
    EXPECT_EQ(claims["iss"], "team");
    EXPECT_EQ(*Base64::decodeURL(secret.substr(0, secret.find('.'))), R"({"alg":"ES256","kid":"key"})");
    const std::string claimsText =
        *Base64::decodeURL(secret.substr(secret.find('.') + 1, secret.rfind('.') - secret.find('.') - 1));
    EXPECT_NE(claimsText.find(R"("aud":"https://appleid.apple.com")"), std::string::npos);
    EXPECT_EQ(Base64::decodeURL(secret.substr(secret.rfind('.') + 1))->size(), 64u);

    AppleAdsCredentials bad = credentials();
    bad.privateKeyPEM = "nope";
    EXPECT_EQ(thrown<AppleAdsAuth::Failure>([&] { AppleAdsAuth::clientSecret(bad, now, 1); }),
              AppleAdsAuth::Failure::badPrivateKey());
}

TEST(AppleAdsAuthentication, TheTokenFormIsPercentEncodedAndItsAnswerRead) {
    const HTTPRequest request = AppleAdsAuth::tokenRequest("a&b=c", "x+y /z-._~");
    EXPECT_EQ(request.url, "https://appleid.apple.com/auth/oauth2/token");
    EXPECT_EQ(request.headers,
              (std::map<std::string, std::string>{{"Content-Type", "application/x-www-form-urlencoded"}}));
    EXPECT_EQ(request.body,
              "grant_type=client_credentials&client_id=a%26b%3Dc&client_secret=x%2By%20%2Fz-._~"
              "&scope=searchadsorg");
    EXPECT_EQ(AppleAdsAuth::parseToken(R"({"access_token":"t"})"), "t");
    for (const std::string bad : {R"({"access_token":3})", R"({})", "[]", "no"})
        EXPECT_EQ(thrown<AppleAdsAuth::Failure>([&] { AppleAdsAuth::parseToken(bad); }),
                  AppleAdsAuth::Failure::noToken());
}

TEST(AppleAdsWire, AccountsAndRowsReadAsTheServiceGivesThem) {
    EXPECT_EQ(AppleAdsPopularity::parseAdAccount(R"({"result":{"acls":[{"adAccount":{"id":42}}]}})"), 42);
    for (const std::string bad : {R"({"result":{"acls":[{"x":1},{"adAccount":{"id":42}}]}})",
                                  R"({"result":{"acls":[{"adAccount":{"id":"42"}}]}})", "nope"})
        EXPECT_EQ(thrown<AppleAdsAuth::Failure>([&] { AppleAdsPopularity::parseAdAccount(bad); }),
                  AppleAdsAuth::Failure::noAdAccount());

    const std::vector<PopularityRow> rows = AppleAdsPopularity::parse(
        R"({"result":{"rows":[{"searchTerm":"notes","countryOrRegion":"US","searchPopularity1to100":40,
            "searchPopularityInGenre":"x","rankInGenre":3,"searchPopularity1to5":2},{"searchTerm":"x"}]}})");
    EXPECT_EQ(rows, (std::vector<PopularityRow>{{"notes", "us", "", 40, std::nullopt, 3, 2}}));
    EXPECT_TRUE(AppleAdsPopularity::parse(R"({"result":{"rows":[]}})").empty());
    EXPECT_EQ(std::string(thrown<ParseError>([] {
                              AppleAdsPopularity::parse(R"({"result":{"rows":[{"searchTerm":"x"}]}})");
                          })->what()),
              ParseError::malformed("result.rows: none reads").what());
    EXPECT_EQ(std::string(thrown<ParseError>([] { AppleAdsPopularity::parse(R"({"data":{}})"); })->what()),
              ParseError::missing("result").what());

    const HTTPRequest query = AppleAdsPopularity::request("tok", 42, {"b", "a"}, {"us", "gb"},
                                                          {day("2025-03-02"), day("2025-03-08")});
    EXPECT_EQ(query.headers.at("X-AP-Context"), "adAccountId=42");
    EXPECT_EQ(
        query.body,
        R"({"fields":["rankInGenre","searchPopularityInGenre","searchPopularity1to100","searchPopularity1to5"],)"
        R"("filters":[{"field":"countryOrRegion","operator":"IN","value":["US","GB"]},)"
        R"({"field":"searchTerm","operator":"IN","value":["b","a"]}],"pagination":{"offset":0,"pageSize":10000},)"
        R"("timeRange":{"end":"2025-03-08","granularity":"WEEKLY_SUN_SAT","start":"2025-03-02"}})");
}

TEST(AppleAdsWire, TheLastCompleteWeekEndsOnTheSaturdayBefore) {
    const std::pair<std::string, std::string> cases[] = {{"2025-03-12", "2025-03-02"},
                                                         {"2025-03-09", "2025-03-02"},
                                                         {"2025-03-08", "2025-02-23"},
                                                         {"2025-01-01", "2024-12-22"}};
    for (const auto& [before, start] : cases) {
        const AppleAdsPopularity::Week week = AppleAdsPopularity::lastCompleteWeek(day(before));
        EXPECT_EQ(week.start, day(start)) << before;
        EXPECT_EQ(week.end, day(start).adding(6)) << before;
    }
}

// Apple Ads as the client meets it: each query answered by what `answer` says of its countries.
struct AdsRig {
    std::function<ScriptedReply(const std::vector<std::string>& countries)> answer;
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(testvalues::at("2025-03-12 09:00:00.000"));
    std::shared_ptr<HandlerTransport> transport =
        std::make_shared<HandlerTransport>([this](const HTTPRequest& r) {
            const std::string path = pathOf(r.url);
            if (path == "/auth/oauth2/token")
                return ScriptedReply{200, R"({"access_token":"tok"})"};
            if (path == "/v1/acls")
                return ScriptedReply{200, R"({"result":{"acls":[{"adAccount":{"id":7}}]}})"};
            std::vector<std::string> countries;
            const JSON query = parseJSON(*r.body);
            for (const JSON& c : query["filters"][0]["value"])
                countries.push_back(c.get<std::string>());
            return answer(countries);
        });
    bool online = true;

    AppleAdsClient client() {
        auto fetcher = std::make_shared<Fetcher>(
            transport, std::make_shared<HostPacer>(1.0, 0.0, clock, [] { return 0.0; }), RetryPolicy(),
            std::make_shared<CircuitBreaker>(1800, 3, clock, nullptr, Calendar::utc()), clock,
            [this] { return online; });
        return AppleAdsClient{fetcher, credentials(), [c = clock] { return c->now(); }};
    }
};

std::string rowsFor(const std::vector<std::string>& countries) {
    JSON rows = JSON::array();
    for (const std::string& country : countries)
        rows.push_back(
            {{"searchTerm", "notes"}, {"countryOrRegion", country}, {"searchPopularity1to100", 30}});
    return writeJSON(JSON{{"result", {{"rows", rows}}}});
}

TEST(AppleAdsClients, ARejectedLaterGroupIsSplitAndKeepsTheCountriesThatWork) {
    AdsRig rig;
    rig.answer = [](const std::vector<std::string>& countries) {
        const bool rejected = std::find(countries.begin(), countries.end(), "AR") != countries.end();
        return rejected ? ScriptedReply{400, "{}"} : ScriptedReply{200, rowsFor(countries)};
    };
    const AppleAdsClient::Answer answer = rig.client().popularity({"notes"}, Groups{{"us"}, {"ae", "ar"}},
                                                                  {day("2025-03-02"), day("2025-03-08")});
    std::vector<std::string> countries;
    for (const PopularityRow& row : answer.rows)
        countries.push_back(row.country);
    EXPECT_EQ(countries, (std::vector<std::string>{"us", "ae"}));
    EXPECT_EQ(answer.refused, (std::vector<std::string>{"ar"}));

    // Alone in the first group, a rejected country fails the call.
    EXPECT_EQ(thrown<AppleAdsAuth::Failure>([&] {
                  rig.client().popularity({"notes"}, std::vector<std::string>{"ar"},
                                          {day("2025-03-02"), day("2025-03-08")});
              }),
              AppleAdsAuth::Failure::queryFailed("invalidResponse"));
}

TEST(AppleAdsClients, FailuresOfLaterGroupsCountOnlyWithoutRows) {
    AdsRig rig;
    rig.answer = [](const std::vector<std::string>&) { return ScriptedReply{503, ""}; };
    const AppleAdsPopularity::Week week{day("2025-03-02"), day("2025-03-08")};
    EXPECT_EQ(thrown<AppleAdsAuth::Failure>([&] {
                  rig.client().popularity({"notes"}, Groups{{}, {"br", "cl"}}, week);
              }),
              AppleAdsAuth::Failure::queryFailed("transient"));
    const AppleAdsClient::Answer none = rig.client().popularity({"notes"}, Groups{}, week);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.refused.empty());

    AdsRig offline;
    offline.online = false;
    offline.answer = [](const std::vector<std::string>&) {
        return testing::replyFailure(TransportError::Code::notConnectedToInternet);
    };
    EXPECT_EQ(
        thrown<AppleAdsAuth::Failure>([&] { offline.client().popularity({"notes"}, Groups{{"us"}}, week); }),
        AppleAdsAuth::Failure::queryFailed("offline"));
}

// --- The weekly job -----------------------------------------------------------------------------

struct JobRig : AdsRig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::vector<std::vector<std::string>> asked;

    JobRig() {
        answer = [this](const std::vector<std::string>& countries) {
            asked.push_back(countries);
            return ScriptedReply{200, rowsFor(countries)};
        };
    }
    void track(Store store, const std::string& country, const std::string& term) {
        const TrackedApp app = db->upsert(TrackedApp{std::nullopt, store, "1", "App", true});
        const Concept added = db->addConcept(term);
        const Phrase phrase = db->addPhrase(*added.id, Market::make(store, country, "en"), term);
        db->track(*app.id, *phrase.id, day("2025-01-01"));
    }
};

TEST(PopularityJobs, AWeekIsAskedOnceWithTheFirstStorefrontsLeading) {
    JobRig rig;
    rig.track(Store::appStore, "us", "notes");
    rig.track(Store::iPad, "fr", "todo");
    rig.track(Store::appStore, "ae", "notes");
    rig.track(Store::mac, "de", "mac only");
    EXPECT_EQ(PopularityJob::run(*rig.db, rig.client(), day("2025-03-12")), 3);
    EXPECT_EQ(rig.asked, (std::vector<std::vector<std::string>>{{"FR", "US"}, {"AE"}}));
    EXPECT_EQ(SettingStore::setting(*rig.db, "popularity.week"), "2025-03-02");
    EXPECT_EQ(PopularityStore::popularityReading(*rig.db, "notes", "us")->week, "2025-03-02");

    rig.asked.clear();
    EXPECT_EQ(PopularityJob::run(*rig.db, rig.client(), day("2025-03-15")), 0);
    EXPECT_TRUE(rig.asked.empty());
}

TEST(PopularityJobs, RefusedCountriesAreHeldBackForEightyFourDays) {
    const PopularityJob::Refusals stored(std::string("2025-01-05|ae"));
    EXPECT_EQ(stored.inForce(day("2025-03-23")), (std::set<std::string>{"ae"}));
    EXPECT_TRUE(stored.inForce(day("2025-03-30")).empty());
    for (const std::string unreadable : {"ae,ar", "2025-02-30|ae", "|ae", "2025-01-05|"})
        EXPECT_EQ(PopularityJob::Refusals(unreadable), PopularityJob::Refusals()) << unreadable;

    JobRig rig;
    rig.track(Store::appStore, "us", "notes");
    rig.track(Store::appStore, "ae", "notes");
    rig.track(Store::appStore, "ar", "notes");
    SettingStore::setSetting(*rig.db, "popularity.refused", "2025-01-05|ae");
    rig.answer = [&](const std::vector<std::string>& countries) {
        rig.asked.push_back(countries);
        return countries == std::vector<std::string>{"AR"} ? ScriptedReply{400, "{}"}
                                                           : ScriptedReply{200, rowsFor(countries)};
    };
    // The week starting 2025-03-02 still holds "ae" back; "ar" is found refused.
    EXPECT_EQ(PopularityJob::run(*rig.db, rig.client(), day("2025-03-09")), 1);
    EXPECT_EQ(rig.asked, (std::vector<std::vector<std::string>>{{"US"}, {"AR"}}));
    EXPECT_EQ(SettingStore::setting(*rig.db, "popularity.refused"), "2025-03-02|ae,ar");
}

TEST(PopularityJobs, AFailedRunWritesNothingAndNoTrackingsWriteNothing) {
    JobRig rig;
    EXPECT_EQ(PopularityJob::run(*rig.db, rig.client(), day("2025-03-12")), 0);
    EXPECT_EQ(SettingStore::setting(*rig.db, "popularity.week"), std::nullopt);

    rig.track(Store::appStore, "us", "notes");
    rig.online = false;
    rig.transport = std::make_shared<HandlerTransport>([](const HTTPRequest&) {
        return testing::replyFailure(TransportError::Code::notConnectedToInternet);
    });
    EXPECT_EQ(
        thrown<AppleAdsAuth::Failure>([&] { PopularityJob::run(*rig.db, rig.client(), day("2025-03-12")); }),
        AppleAdsAuth::Failure::noToken());
    EXPECT_EQ(SettingStore::setting(*rig.db, "popularity.week"), std::nullopt);
}

}  // namespace AppleAdsTests
}  // namespace quorvel
