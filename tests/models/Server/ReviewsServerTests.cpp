// The reviews and traffic pages through the server's own request handling, on a data folder seeded
// with an own App Store app, its stored reviews and a week of search traffic, with an App Store
// Connect key: the sidebar opens both views; the filter narrows the list; a reply is read, sent,
// edited and deleted through a local stand-in of App Store Connect on 127.0.0.1 over real HTTP.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "support/AccountRigs.h"
#include "support/KeychainHomes.h"
#include "support/LocalHTTPServer.h"
#include "support/LoopbackTransport.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::at;
using testvalues::day;

// App Store Connect as far as the reviews go: the app's reviews with their responses, and the
// responses created and deleted. Keeps every request's method and path.
class StandInConnect {
  public:
    // The routes are set up while the object is still being built, but their bodies run only when
    // a request comes, and by then the fields declared further down exist.
    testing::LocalHTTPServer server{[this](httplib::Server& routes, testing::LocalHTTPServer&) {
        routes.Get(R"(/v1/apps/100/customerReviews)",
                   [this](const httplib::Request& request, httplib::Response& reply) {
                       // Takes the lock and lets it go before page() takes it again: the mutex is
                       // not recursive, so holding it across both calls would deadlock.
                       note(request);
                       reply.set_content(page(), "application/json");
                   });
        routes.Post("/v1/customerReviewResponses",
                    [this](const httplib::Request& request, httplib::Response& reply) {
                        note(request);
                        const JSON sent = parseJSON(request.body);
                        // Locked only after note() has returned, and held until the answer is
                        // written, since response() reads the entry stored just above it.
                        std::lock_guard lock(mutex_);
                        const std::string id = "resp" + std::to_string(++made_);
                        const std::string review = sent["data"]["relationships"]["review"]["data"]["id"];
                        // Keyed by review, so a second reply to the same review replaces the
                        // first: after two posts for r2 the map holds resp2 alone.
                        responses_[review] = {id, sent["data"]["attributes"]["responseBody"]};
                        reply.status = 201;
                        reply.set_content(writeJSON(JSON{{"data", response(review)}}), "application/json");
                    });
        routes.Delete(R"(/v1/customerReviewResponses/([A-Za-z0-9-]+))",
                      [this](const httplib::Request& request, httplib::Response& reply) {
                          note(request);
                          std::lock_guard lock(mutex_);
                          // The path names the response while the map is keyed by review, so the
                          // entries are searched by value. An id that is no longer held, such as
                          // resp1 once resp2 has replaced it, removes nothing and is still
                          // answered with 204.
                          std::erase_if(responses_, [&](const auto& entry) {
                              return entry.second.first == request.matches[1];
                          });
                          reply.status = 204;
                      });
    }};

    // A copy taken under the lock, so a test can read it while requests are still being noted.
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

  private:
    void note(const httplib::Request& request) {
        std::lock_guard lock(mutex_);
        asked_.push_back(request.method + " " + request.path);
    }
    // Called with the lock held.
    JSON response(const std::string& review) const {
        // at() throws for a review without a response, so callers make sure there is one: the POST
        // route has just stored it, and page() checks with contains().
        const auto& [id, body] = responses_.at(review);
        return {{"id", id},
                {"type", "customerReviewResponses"},
                {"attributes", {{"responseBody", body}, {"state", "PENDING_PUBLISH"}}},
                {"relationships", {{"review", {{"data", {{"id", review}}}}}}}};
    }
    // Holds the lock for the whole build, so the relationships and the included records come from
    // the same state of responses_.
    std::string page() {
        std::lock_guard lock(mutex_);
        JSON data = JSON::array();
        JSON included = JSON::array();
        // The two reviews differ in stars and in territory, so a filter on place keeps exactly one
        // of them.
        const std::vector<std::tuple<std::string, int, std::string, std::string>> reviews = {
            {"r1", 5, "USA", "2025-03-02T10:00:00Z"}, {"r2", 2, "FRA", "2025-03-01T10:00:00Z"}};
        for (const auto& [id, rating, territory, created] : reviews) {
            JSON one = {{"id", id},
                        {"type", "customerReviews"},
                        {"attributes",
                         {{"rating", rating},
                          {"createdDate", created},
                          {"title", "Title " + id},
                          {"body", "<b>Body</b> " + id},
                          {"reviewerNickname", "Reader " + id},
                          {"territory", territory}}}};
            // A reply shows up twice in the answer: the review's relationship gives only its id,
            // and the full record with the text goes into "included". A review without a reply has
            // no relationship at all.
            if (responses_.contains(id)) {
                one["relationships"] = {{"response", {{"data", {{"id", responses_.at(id).first}}}}}};
                included.push_back(response(id));
            }
            data.push_back(one);
        }
        return writeJSON(JSON{{"data", data}, {"included", included}});
    }

    // Guards the three fields below, which the request handlers and the test's own thread share.
    std::mutex mutex_;
    std::vector<std::string> asked_;
    // Review id to the response's id and text, for example r2 to (resp1, "Merci !").
    std::map<std::string, std::pair<std::string, std::string>> responses_;
    int made_ = 0;
};

// Seeds the database before the model's first refresh and points the reviews' store calls at the
// local server. Tests then talk to the model through ask(), and use settled() for work that
// outlasts a request.
class ReviewsOverTheServer : public testing::KeychainHomes {
  protected:
    // Declared ahead of the rig, so the language is set before the rig is built; the tests compare
    // formatted text such as "2,800".
    testing::ScopedVariable language{"QUORVEL_LANGUAGE", "en"};
    // Declared before the rig, so it is destroyed after it and the address the transport calls
    // stays served for as long as the rig lives.
    StandInConnect connect;
    testing::ServerRig rig;
    TrackedApp app;
    int64_t nextID = 1;

    void SetUp() override {
        // Has to come first: the next line takes the database from the runtime that this opens.
        rig.start(testing::ModelHandle::openLive);
        QuorvelDatabase& db = *rig.handle().runtime()->db;
        app = testing::followApp(db, Store::appStore, "100", "Tides", true);
        // Seven days of impressions, 100 on the first up to 700 on the seventh, 2,800 in all; the
        // traffic test expects that total.
        std::vector<SearchTrafficCount> counts;
        for (int i = 1; i <= 7; ++i)
            counts.push_back({day("2025-03-0" + std::to_string(i)), "USA",
                              SearchTrafficCount::Metric::impressions, 100 * i});
        SearchTrafficStore::saveSearchTraffic(db, *app.id, AppleReport::engagement, counts, std::nullopt,
                                              day("2025-03-08"));
        HistoryStore::setHistoryStatus(db, *app.id, HistorySource::appStoreSearch,
                                       HistoryStatus::ready("2025-03-07"), at("2025-03-08 06:00:00.000"));
        ASCAccounts(std::make_shared<KeychainStore>())
            .save(ASCCredentials{"issuer", "KEY1", testing::p256KeyPEM()});

        auto transport = std::make_shared<testing::LoopbackTransport>(connect.server);
        // Replaces how the model gets its review jobs: the database and calendar stay the
        // runtime's own, while the transport leads to the local server and the clock starts at a
        // fixed time. The lambda shares ownership of the transport, so it outlives SetUp.
        rig.handle().reviews().jobs = [transport](const Runtime& runtime) {
            ReviewsJob job;
            job.db = runtime.db;
            job.transport = transport;
            job.sleeper = std::make_shared<VirtualSleeper>(at("2025-03-14 10:00:00.000"));
            job.calendar = runtime.calendar;
            job.appleCredentials = [](const std::string&) {
                return std::optional(ASCCredentials{"issuer", "KEY1", testing::p256KeyPEM()});
            };
            // No Play account, so these jobs have credentials for the Apple side only.
            job.playAccount = [] { return std::optional<PlayServiceAccount>(); };
            return job;
        };
        // Run last, so the model reads the app and the traffic saved above; awaited, so no test
        // begins with a half-loaded model.
        ASSERT_TRUE(testing::awaitOnMain(rig.queue, rig.handle().refresh()));
    }

    // The result of one request, once handled and what it started has run.
    JSON ask(const std::string& method, JSON params = JSON::object()) {
        // Earlier output is dropped, so the messages searched below come from this request or from
        // work run while it is served.
        rig.clear();
        const int64_t id = nextID++;
        rig.handle(writeJSON(JSON{{"id", id}, {"method", method}, {"params", params}}));
        rig.serve();
        // Messages without an id, such as the "changed" event, are passed over. An error answer
        // fails the test but does not stop it; without a result the caller gets null.
        for (const JSON& message : rig.messages())
            if (message.contains("id") && message["id"] == id) {
                EXPECT_FALSE(message.contains("error")) << method << ": " << writeJSON(message);
                return message.value("result", JSON());
            }
        ADD_FAILURE() << method << " was not answered";
        return JSON();
    }
    ReviewsModel& reviews() { return rig.handle().reviews(); }
    std::optional<StoreReview> stored(const std::string& id) { return reviews().review(id); }
    // Serves the queue until the store calls under way have ended and `done` holds.
    void settled(const std::function<bool()>& done) {
        // All three sets must be empty at the same moment as done() holds, so a value that appears
        // while a call is still running does not end the wait early. A failed ASSERT leaves only
        // this function; the test itself goes on.
        ASSERT_TRUE(rig.serveUntil([&] {
            return reviews().refreshingApps.untracked().empty() && reviews().sending.untracked().empty() &&
                   reviews().deleting.untracked().empty() && done();
        }));
    }
    // The reference points into the view passed in. With a temporary, as in row(ask("reviews"),
    // "r2"), it is valid only until the end of that statement. A missing row throws, which fails
    // the test.
    static const JSON& row(const JSON& view, const std::string& id) {
        for (const JSON& one : view["list"]["rows"])
            if (one["id"] == id)
                return one;
        throw std::runtime_error("no row " + id);
    }
};

}  // namespace

TEST_F(ReviewsOverTheServer, FilterReplyEditAndDeleteThroughTheStore) {
    ask("open", {{"item", "reviews"}});
    // The page has no app until the model has chosen one, and the requests that follow depend on
    // it.
    settled([&] { return reviews().app.untracked().has_value(); });
    // Nothing stored yet: refreshing reads the store.
    JSON view = ask("reviews");
    ASSERT_TRUE(view.contains("refresh")) << writeJSON(view);
    EXPECT_FALSE(view.contains("list"));
    ask("reviewsRefresh");
    settled([&] { return !reviews().reviews.untracked().empty(); });
    view = ask("reviews");
    ASSERT_EQ(view["list"]["rows"].size(), 2u);
    EXPECT_EQ(row(view, "r1")["body"], "<b>Body</b> r1");  // outside text, as it came
    // One place for each territory among the reviews, USA and FRA.
    EXPECT_EQ(view["controls"]["places"]["items"].size(), 2u);

    // The filter takes a two-letter code while the store gave "FRA", so this also covers the
    // matching of the two forms.
    ask("reviewsFilter", {{"place", "fr"}});
    view = ask("reviews");
    ASSERT_EQ(view["list"]["rows"].size(), 1u);
    EXPECT_EQ(view["list"]["rows"][0]["id"], "r2");
    // An empty place lifts the place filter, and both reviews, with 5 and 2 stars, are listed
    // again.
    ask("reviewsFilter", {{"place", ""}, {"stars", 7}});
    EXPECT_EQ(ask("reviews")["list"]["rows"].size(), 2u);

    // Reply to r2: composed, drafted, sent to the store, then shown as pending.
    ask("reviewCompose", {{"id", "r2"}});
    ask("reviewDraft", {{"id", "r2"}, {"text", "Merci !"}});
    view = ask("reviews");
    EXPECT_EQ(row(view, "r2")["composer"]["draft"], "Merci !");
    EXPECT_TRUE(row(view, "r2")["composer"]["canSend"].get<bool>());
    ask("reviewSend", {{"id", "r2"}});
    settled([&] { return stored("r2")->reply.has_value(); });
    view = ask("reviews");
    EXPECT_EQ(row(view, "r2")["reply"]["body"], "Merci !");
    // The local server answers each new reply with the state PENDING_PUBLISH, which the row has to
    // show.
    EXPECT_TRUE(row(view, "r2")["reply"].contains("pending"));

    // Edit: the composer opens on the reply's text; the new text replaces the old reply.
    ask("reviewCompose", {{"id", "r2"}});
    EXPECT_EQ(row(ask("reviews"), "r2")["composer"]["draft"], "Merci !");
    ask("reviewDraft", {{"id", "r2"}, {"text", "Merci beaucoup !"}});
    ask("reviewSend", {{"id", "r2"}});
    // r2 has a reply already, so waiting for one to exist would prove nothing; the wait compares
    // the text.
    settled([&] { return stored("r2")->reply && stored("r2")->reply->body == "Merci beaucoup !"; });
    EXPECT_EQ(row(ask("reviews"), "r2")["reply"]["body"], "Merci beaucoup !");

    // Delete: the reply goes from the store and the answer button comes back.
    ask("reviewDelete", {{"id", "r2"}});
    settled([&] { return !stored("r2")->reply; });
    view = ask("reviews");
    EXPECT_TRUE(row(view, "r2").contains("answer"));
    EXPECT_FALSE(row(view, "r2").contains("error"));

    const std::vector<std::string> asked = connect.asked();
    // One POST for the first reply and one for the edit, which sends a whole new response.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "POST /v1/customerReviewResponses"), 2);
    // The last step deletes one response; a count of two shows that the edit also deleted the
    // reply it replaced.
    EXPECT_GE(std::count_if(asked.begin(), asked.end(),
                            [](const std::string& a) { return a.rfind("DELETE ", 0) == 0; }),
              2);
    EXPECT_EQ(asked.front(), "GET /v1/apps/100/customerReviews");
}

TEST_F(ReviewsOverTheServer, TheTrafficPageShowsTheImportedWeek) {
    // Null until the traffic page has been opened and its history read.
    EXPECT_TRUE(ask("storeHistory").is_null());
    ask("open", {{"item", "traffic"}});
    // Opening only starts the read, so the view is asked for once the result is there.
    ASSERT_TRUE(
        rig.serveUntil([&] { return rig.handle().reads().storeHistoryRead.untracked().has_value(); }));
    const JSON view = ask("storeHistory");
    EXPECT_EQ(view["eyebrow"], "App Store · Tides");
    EXPECT_EQ(view["traffic"]["days"].size(), 7u);
    EXPECT_EQ(view["traffic"]["state"]["tone"], "gain");
    // The month's sum of the seeded days: 100 + 200 + ... + 700 = 2,800, written with the English
    // thousands separator.
    EXPECT_EQ(view["traffic"]["months"][0]["values"][0], "2,800");
    EXPECT_TRUE(view["archive"]["changes"].empty());
}

}  // namespace quorvel
