// The reviews page's model: following the app on screen, loads that arrive late, the filter, the
// refresh from the store and the replies, over an in-memory database and scripted store answers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/DataTables+Accounts.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Reviews.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "support/AccountRigs.h"
#include "support/KeychainHomes.h"
#include "support/MainAwait.h"
#include "support/ScriptedTransport.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

namespace quorvel {
namespace {

using testing::ScriptedReply;
using testvalues::at;

// Answers are scripted per host, so this must be the host that the App Store Connect requests go
// to.
const std::string ascHost = "api.appstoreconnect.apple.com";

// One App Store Connect page of reviews, each written at `created` in the United States.
std::string reviewsPage(const std::vector<std::string>& ids,
                        const std::string& created = "2025-02-20T10:00:00Z") {
    // Starts as an explicit array, so that an empty list of ids still gives "data": [] and not
    // null. The texts derive from the id: "r1" has the title "Tr1" and the body "Br1".
    JSON data = JSON::array();
    for (const std::string& id : ids)
        data.push_back({{"id", id},
                        {"type", "customerReviews"},
                        {"attributes",
                         {{"rating", 4},
                          {"createdDate", created},
                          {"title", "T" + id},
                          {"body", "B" + id},
                          {"reviewerNickname", "N" + id},
                          {"territory", "USA"}}}});
    return writeJSON(JSON{{"data", data}});
}

// A stored review as the tests need it. The defaults are a five-star review from the United States
// without a reply, so a test spells out just what matters to it.
StoreReview reviewOf(const std::string& id, const std::string& written,
                     std::optional<std::string> country = "us",
                     std::optional<ReviewReply> reply = std::nullopt, int64_t rating = 5) {
    StoreReview review;
    review.id = id;
    review.rating = rating;
    review.body = "Body " + id;
    review.author = "A";
    review.date = at(written);
    review.country = std::move(country);
    review.reply = std::move(reply);
    return review;
}

// Holds a store answer back until open() is called.
struct Gate {
    // Shared and atomic, because the held answer may wait on another thread than the test's, and
    // its lambda keeps its own copies of the pointers. It therefore doesn't depend on the Gate
    // object still being there.
    std::shared_ptr<std::atomic<bool>> opened = std::make_shared<std::atomic<bool>>(false);
    // How many answers have reached the gate. A test waits for this to pass zero to know that its
    // request is in flight before it looks at the state in between.
    std::shared_ptr<std::atomic<int>> waiting = std::make_shared<std::atomic<int>>(0);

    // Wraps a reply so that it is delivered only after the gate opens. The wait polls every 2 ms.
    ScriptedReply hold(ScriptedReply reply) {
        return testing::replyAfter(
            [opened = opened, waiting = waiting] {
                // Counted before the wait begins, otherwise a test waiting for the request would
                // see it only after the gate had opened.
                ++*waiting;
                // The bound of ten seconds lets a test that fails before open() still come to an
                // end.
                const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!*opened && std::chrono::steady_clock::now() < bound)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            },
            std::move(reply));
    }
    void open() { *opened = true; }
};

// A model over an in-memory database, with secrets kept in the base class's homes. Its job factory
// is replaced, so each refresh, send or delete talks to the scripted transport. Tests start tasks
// on the main queue, run it until a condition holds, then read the model with untracked().
class ReviewsModelTest : public testing::KeychainHomes {
  protected:
    ReviewsModelTest() {
        // Called for each job, not once. A job gets the database and calendar of the runtime it is
        // handed, but the transport and sleeper of the fixture.
        model.jobs = [this](const Runtime& runtime) {
            ReviewsJob job;
            job.db = runtime.db;
            job.transport = transport;
            job.sleeper = sleeper;
            job.calendar = runtime.calendar;
            // Reads the fixture's key when the job asks for it, so a test can reset appleKey
            // between two actions and the next one finds no key.
            job.appleCredentials = [this](const std::string&) { return appleKey; };
            job.playAccount = [this] { return play; };
            return job;
        };
        // Notices are collected in order, so a test can also check that none was given.
        model.notify = [this](const std::string& text) { notices.push_back(text); };
    }

    // Also called while the model member is being initialised, so it may only use members declared
    // before the model.
    Runtime runtime() const {
        Runtime made;
        made.db = db;
        made.calendar = Calendar{"Europe/Paris"};
        made.sleeper = sleeper;
        return made;
    }
    // Goes in without an id and comes back with the one the database gave it. Tests need that id
    // to store reviews for the app.
    TrackedApp add(Store store, const std::string& id, bool mine = true) const {
        return db->upsert(TrackedApp{std::nullopt, store, id, "App " + id, mine});
    }
    // Runs the task to its end on the main queue.
    void run(MainTask<void> task) { ASSERT_TRUE(testing::awaitOnMain(queue, std::move(task))); }
    // Runs the main queue until the condition holds, and fails the test at the wait limit instead
    // of hanging. The condition is tested between pieces of queued work, so it may read the model
    // without a lock.
    void serveUntil(const std::function<bool()>& done) {
        ASSERT_TRUE(queue.runUntil(done, quorvel::testing::waitLimit));
    }
    // The App Store app "100" loaded with its one review "r1", whose composer holds "Thanks".
    StoreReview composedReview() {
        const TrackedApp app = add(Store::appStore, "100");
        const StoreReview review = reviewOf("r1", "2025-01-01 00:00:00.000");
        // The empty last argument stores the review without a time of reading.
        ReviewStore::saveReviews(*db, {review}, *app.id, {});
        run(model.load(app));
        model.compose(review);
        model.setDraft(review, "Thanks");
        return review;
    }
    // The review table under another name, so that every read of it fails, and back.
    void hideReviews(bool hidden) const {
        // A rename makes the reads fail while the rows are kept, so the same reviews are back once
        // the name is restored.
        db->write([&](SQLiteConnection& connection) {
            connection.executeScript(hidden ? "ALTER TABLE review RENAME TO review_hidden"
                                            : "ALTER TABLE review_hidden RENAME TO review");
        });
    }

    MainQueue queue;
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // A fixed start time, so a test can compare the time of a check exactly.
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>(at("2025-03-01 10:00:00.000"));
    std::shared_ptr<testing::ScriptedTransport> transport = std::make_shared<testing::ScriptedTransport>();
    // Present by default, so App Store requests get as far as the transport unless a test takes
    // the key away.
    std::optional<ASCCredentials> appleKey = ASCCredentials{"issuer", "KEY1", testing::p256KeyPEM()};
    std::optional<PlayServiceAccount> play;
    // Must stay below db and sleeper: members are initialised in the order of declaration, and
    // runtime() copies both of them here.
    ReviewsModel model{runtime()};
    std::vector<std::string> notices;
};

// --- Following the app on screen and loading -------------------------------------------------------

TEST_F(ReviewsModelTest, ALoadAppliesTheAppsReviewsNewestFirstWithItsCheck) {
    const TrackedApp app = add(Store::appStore, "100");
    // Stored with the older review first, so the newest-first order has to come from the load.
    ReviewStore::saveReviews(
        *db, {reviewOf("a", "2025-01-01 00:00:00.000"), reviewOf("b", "2025-02-01 00:00:00.000")}, *app.id,
        at("2025-02-02 00:00:00.000"));
    ReviewStore::setReviewsStatus(*db, ReviewsStatus::failed("offline"), *app.id,
                                  at("2025-02-02 00:00:00.000"));
    // A leftover failure text, to show that a successful load removes it.
    model.problem = "old";
    run(model.load(app));
    EXPECT_EQ(model.app.untracked(), app);
    ASSERT_EQ(model.reviews.untracked().size(), 2u);
    EXPECT_EQ(model.reviews.untracked()[0].id, "b");
    EXPECT_EQ(model.check.untracked(),
              (ReviewsCheck{ReviewsStatus::failed("offline"), at("2025-02-02 00:00:00.000")}));
    EXPECT_FALSE(model.problem.untracked());
    EXPECT_EQ(model.wanted(), app.id);

    // Without an id nothing is read and nothing is cleared.
    TrackedApp unsaved = add(Store::appStore, "200");
    unsaved.id.reset();
    // The run number counts loads that really began. If it is unchanged, the call returned before
    // it touched anything.
    const int64_t run0 = model.loadRun();
    run(model.load(unsaved));
    EXPECT_EQ(model.app.untracked(), app);
    EXPECT_EQ(model.loadRun(), run0);
}

TEST_F(ReviewsModelTest, WithoutARuntimeNothingIsReadOrSent) {
    // A model of its own, without a runtime and without the fixture's job factory.
    ReviewsModel bare{std::nullopt};
    const TrackedApp app = add(Store::appStore, "100");
    run(bare.load(app));
    run(bare.loadRatings());
    EXPECT_FALSE(bare.app.untracked());
    EXPECT_EQ(bare.loadRun(), 0);
    // Set by hand, as load() has just left it empty. Without an app on screen the calls below
    // might end for that reason, and the missing runtime would not be what is tested.
    bare.app = app;
    const StoreReview review = reviewOf("r1", "2025-01-01 00:00:00.000");
    bare.setDraft(review, "Thanks");
    run(bare.refresh());
    run(bare.send(review));
    run(bare.deleteReply(review));
    EXPECT_TRUE(bare.refreshingApps.untracked().empty());
    EXPECT_TRUE(bare.errors.untracked().empty());
    // A send that cannot start keeps the typed text and reports no error.
    EXPECT_EQ(bare.drafts.untracked().at("r1"), "Thanks");
    EXPECT_EQ(transport->sends(), 0u);
}

TEST_F(ReviewsModelTest, ALoadOvertakenByAnotherAppOnScreenIsDropped) {
    const TrackedApp a = add(Store::appStore, "100");
    const TrackedApp b = add(Store::appStore, "200");
    ReviewStore::saveReviews(*db, {reviewOf("a1", "2025-01-01 00:00:00.000")}, *a.id, {});

    // The load starts and waits on its read; the page moves to b before the read comes back.
    startOnMain(queue, model.load(a));
    // Posted to the queue behind the start of the load, so that it runs between that start and the
    // arrival of the result.
    queue.post([&] { model.leave(b); });
    quorvel::testing::settleOnMain(queue);
    EXPECT_FALSE(model.app.untracked());
    EXPECT_TRUE(model.reviews.untracked().empty());
    // The page already wants b though b has not been loaded. This is what the late result for a is
    // measured against.
    EXPECT_EQ(model.wanted(), b.id);

    // When a was loaded already, leaving it clears its page at once.
    run(model.load(a));
    // Each part of the page gets a value that differs from its initial one, so that a part left
    // uncleared shows up below.
    model.filter = ReviewFilter{"us", 5, true};
    model.composing = "a1";
    model.problem = "Couldn’t read: x";
    model.drafts = {{"a1", "draft"}};
    model.leave(b);
    EXPECT_FALSE(model.app.untracked());
    EXPECT_TRUE(model.reviews.untracked().empty());
    EXPECT_FALSE(model.check.untracked());
    EXPECT_EQ(model.filter.untracked(), ReviewFilter{});
    EXPECT_FALSE(model.composing.untracked());
    EXPECT_FALSE(model.problem.untracked());
    EXPECT_EQ(model.drafts.untracked().at("a1"), "draft");  // drafts outlive the app change
}

// Two edge cases of leave(): the app that is already shown, where nothing may be lost, and no app
// at all, where the page empties.
TEST_F(ReviewsModelTest, LeavingForTheLoadedAppOrForNothing) {
    const TrackedApp a = add(Store::appStore, "100");
    ReviewStore::saveReviews(*db, {reviewOf("a1", "2025-01-01 00:00:00.000")}, *a.id, {});
    run(model.load(a));
    model.filter = ReviewFilter{"us", std::nullopt, false};
    const int64_t loaded = model.loadRun();

    // Leaving for the shown app keeps the run number, the filter and the reviews, so a repeated
    // call for the same page is harmless.
    model.leave(a);
    EXPECT_EQ(model.loadRun(), loaded);
    EXPECT_EQ(model.wanted(), a.id);
    EXPECT_EQ(model.filter.untracked().place, "us");
    EXPECT_EQ(model.reviews.untracked().size(), 1u);

    model.leave(std::nullopt);
    // Leaving for nothing counts as a run of its own, so the number goes up by one although no
    // load was started.
    EXPECT_EQ(model.loadRun(), loaded + 1);
    EXPECT_FALSE(model.wanted());
    EXPECT_FALSE(model.app.untracked());
    EXPECT_TRUE(model.reviews.untracked().empty());
}

TEST_F(ReviewsModelTest, OfTwoLoadsOfOneAppTheNewerWins) {
    const TrackedApp a = add(Store::appStore, "100");
    ReviewStore::saveReviews(*db, {reviewOf("a1", "2025-01-01 00:00:00.000")}, *a.id, {});
    // The two reads may finish in a different order each time, so the overlap is repeated.
    for (int round = 0; round < 5; ++round) {
        // A new id per round, so that each save adds a row instead of replacing one.
        const std::string added = "n" + std::to_string(round);
        startOnMain(queue, model.load(a));
        // A review stored between the two starts is seen by the second load, whatever the first read.
        queue.post([&, added] {
            ReviewStore::saveReviews(*db, {reviewOf(added, "2025-02-01 00:00:00.000")}, *a.id, {});
            startOnMain(queue, model.load(a));
        });
        // "a1", plus one review for each round so far: 2 after round 0 and 6 after round 4. One
        // less would mean that the first load's result replaced the second's.
        const size_t expected = static_cast<size_t>(round) + 2;
        quorvel::testing::settleOnMain(queue);
        EXPECT_EQ(model.reviews.untracked().size(), expected) << round;
    }
}

TEST_F(ReviewsModelTest, AFailedLoadKeepsTheShownReviewsAndSaysWhy) {
    const TrackedApp a = add(Store::appStore, "100");
    ReviewStore::saveReviews(*db, {reviewOf("a1", "2025-01-01 00:00:00.000")}, *a.id, {});
    run(model.load(a));
    model.filter = ReviewFilter{"us", std::nullopt, false};

    hideReviews(true);
    // The same app again, so the page has something worth keeping when the read fails.
    run(model.load(a));
    ASSERT_TRUE(model.problem.untracked());
    // rfind with position 0 finds the text only at the very start, so this checks the prefix and
    // leaves the database's own words open.
    EXPECT_EQ(model.problem.untracked()->rfind("Couldn’t read: ", 0), 0u) << *model.problem.untracked();
    EXPECT_EQ(model.reviews.untracked().size(), 1u);
    EXPECT_EQ(model.filter.untracked().place, "us");  // the same app: its filter stays

    hideReviews(false);
    run(model.load(a));
    // The next successful load takes the failure text away again.
    EXPECT_FALSE(model.problem.untracked());

    // A failed first load of another app still shows that app, with no reviews.
    const TrackedApp b = add(Store::appStore, "200");
    // The first app is still on screen when this load fails. Its reviews and filter must not stay
    // under b's name.
    hideReviews(true);
    run(model.load(b));
    hideReviews(false);
    EXPECT_EQ(model.app.untracked(), b);
    EXPECT_TRUE(model.reviews.untracked().empty());
    EXPECT_EQ(model.filter.untracked(), ReviewFilter{});
    EXPECT_TRUE(model.problem.untracked());
}

TEST_F(ReviewsModelTest, OnlyAStoredAppStoreConnectKeyGivesTheAppStore) {
    EXPECT_TRUE(ReviewsModel::connectedStores().empty());
    // Written through the real keychain store, since connectedStores() takes no arguments and
    // can't see the fixture's appleKey.
    ASCAccounts(std::make_shared<KeychainStore>())
        .save(ASCCredentials{"issuer", "KEY9", testing::p256KeyPEM()});
    EXPECT_EQ(ReviewsModel::connectedStores(), std::set<Store>{Store::appStore});
    const TrackedApp a = add(Store::appStore, "100");
    run(model.load(a));
    // The load brings the connected stores into the model along with the reviews.
    EXPECT_EQ(model.accounts.untracked(), std::set<Store>{Store::appStore});
}

// --- What the page reads --------------------------------------------------------------------------

TEST_F(ReviewsModelTest, ShownCountedAndPlacesFollowTheFilter) {
    const TrackedApp mine = add(Store::appStore, "100");
    // The last field is false: the reply is already published and not waiting for a check.
    const ReviewReply answer{"x", "Thanks", std::nullopt, false};
    ReviewStore::saveReviews(*db,
                             {reviewOf("1", "2025-01-01 00:00:00.000", "us", answer, 5),
                              reviewOf("2", "2025-01-02 00:00:00.000", "us", std::nullopt, 5),
                              reviewOf("3", "2025-01-03 00:00:00.000", "fr", std::nullopt, 5),
                              reviewOf("4", "2025-01-04 00:00:00.000", "us", std::nullopt, 2)},
                             *mine.id, {});
    run(model.load(mine));
    auto ids = [](const std::vector<StoreReview>& reviews) {
        std::vector<std::string> found;
        for (const StoreReview& one : reviews)
            found.push_back(one.id);
        return found;
    };
    // Each country is listed once, though three of the four reviews are from "us".
    EXPECT_EQ(model.places(), (std::vector<std::string>{"us", "fr"}));
    // Review 3 falls to the country, 4 to its two stars and 1 to its reply, so just 2 is shown.
    model.filter = ReviewFilter{"us", 5, true};
    EXPECT_EQ(ids(model.shown()), std::vector<std::string>{"2"});
    // The counted reviews obey country and stars but not the unanswered switch, so the answered
    // review 1 is back, after the newer 2.
    EXPECT_EQ(ids(model.counted()), (std::vector<std::string>{"2", "1"}));
}

TEST_F(ReviewsModelTest, TheTableIsThatOfAnOwnAppWithReviews) {
    const TrackedApp mine = add(Store::appStore, "100");
    // The false marks an app that is not the user's own. It has a review, so its missing table can
    // only come from that mark.
    const TrackedApp rival = add(Store::appStore, "200", false);
    const TrackedApp empty = add(Store::googlePlay, "com.example.none");
    ReviewStore::saveReviews(*db, {reviewOf("1", "2025-01-01 00:00:00.000")}, *mine.id, {});
    ReviewStore::saveReviews(*db, {reviewOf("2", "2025-01-01 00:00:00.000")}, *rival.id, {});

    run(model.load(rival));
    EXPECT_FALSE(model.table());
    // The opposite case: the user's own app, but without a review.
    run(model.load(empty));
    EXPECT_FALSE(model.table());
    run(model.load(mine));
    model.filter = ReviewFilter{"fr", std::nullopt, false};  // the table holds every review all the same
    EXPECT_EQ(model.table(), DataTables::reviews(mine, model.reviews.untracked(), Calendar::current()));
}

// Trends are held by the app's local id, but the result is keyed by its store id. Apps of the
// user, of other stores, without an id or without a trend are left out.
TEST_F(ReviewsModelTest, CompetitorRatingsAreKeyedByStoreID) {
    RatingTrend one;
    one.country = "us";
    RatingTrend two;
    two.country = "fr";
    // Id 4 has no entry, for the app without a trend. Ids 5 and 6 have different trends, so the
    // result shows which of the two won.
    model.ratings = {{1, one}, {2, two}, {3, one}, {5, two}, {6, one}};
    auto app = [](std::optional<int64_t> id, Store store, const std::string& storeID, bool mine) {
        return TrackedApp{id, store, storeID, "App", mine};
    };
    const std::vector<TrackedApp> apps = {
        app(1, Store::appStore, "111", false),    // kept
        app(2, Store::appStore, "222", true),     // the user's own
        app(3, Store::googlePlay, "333", false),  // another store
        app(std::nullopt, Store::appStore, "444", false),
        app(4, Store::appStore, "555", false),  // no trend
        app(5, Store::appStore, "666", false),
        app(6, Store::appStore, "666", false),  // the same store id: the later one
    };
    // Both 5 and 6 have the store id "666". The trend of 6, the later in the list, replaces that
    // of 5.
    EXPECT_EQ(model.ratingsOn(Store::appStore, apps),
              (std::map<std::string, RatingTrend>{{"111", one}, {"666", one}}));
    // None of the apps is in this store, which gives an empty map and no failure.
    EXPECT_TRUE(model.ratingsOn(Store::mac, apps).empty());
}

// --- Refresh --------------------------------------------------------------------------------------

TEST_F(ReviewsModelTest, ARefreshStoresTheStoresReviewsAndReloadsThem) {
    const TrackedApp app = add(Store::appStore, "100");
    run(model.load(app));
    Gate gate;
    // A single answer is scripted and held back, so the model can be looked at in the middle of
    // the refresh.
    transport->script(ascHost, {gate.hold(testing::replyWith(reviewsPage({"r1", "r2"})))});

    startOnMain(queue, model.refresh());
    // From here on the request has reached the transport, and the checks below see a refresh that
    // is truly in flight.
    serveUntil([&] { return *gate.waiting > 0; });
    EXPECT_TRUE(model.refreshing());
    EXPECT_EQ(model.refreshingApps.untracked(), std::set<int64_t>{*app.id});
    // Ends at once although the first refresh is still held. If it waited for that one, the test
    // would be stuck here, as the gate opens only later.
    run(model.refresh());  // a second one for the same app does nothing
    EXPECT_EQ(transport->sends(), 1u);

    gate.open();
    // The mark of the running refresh goes last, after the reload, so the reviews can be checked
    // right after this wait.
    serveUntil([&] { return model.refreshingApps.untracked().empty(); });
    EXPECT_FALSE(model.refreshing());
    EXPECT_EQ(model.reviews.untracked().size(), 2u);
    ASSERT_TRUE(model.check.untracked());
    // The time of the check comes from the virtual sleeper, which makes an exact comparison
    // possible.
    EXPECT_EQ(model.check.untracked()->status, ReviewsStatus::read(sleeper->now()));
    // A refresh that worked is not announced: the new reviews speak for themselves.
    EXPECT_TRUE(notices.empty());
}

TEST_F(ReviewsModelTest, AFailedRefreshShowsOnlyThroughTheCheck) {
    const TrackedApp app = add(Store::appStore, "100");
    ReviewStore::saveReviews(*db, {reviewOf("a1", "2025-01-01 00:00:00.000")}, *app.id, {});
    run(model.load(app));
    transport->script(ascHost, {testing::replyFailure(TransportError::Code::notConnectedToInternet)});
    run(model.refresh());
    EXPECT_FALSE(model.problem.untracked());
    EXPECT_TRUE(model.errors.untracked().empty());
    // The review stored earlier stays on screen, as a failed refresh removes nothing.
    EXPECT_EQ(model.reviews.untracked().size(), 1u);
    ASSERT_TRUE(model.check.untracked());
    // The stored status holds a short code. The sentence for the user is made from it only when it
    // is shown, as the next check does.
    EXPECT_EQ(model.check.untracked()->status, ReviewsStatus::failed("offline"));
    EXPECT_EQ(Strings::Reviews::state(model.check.untracked()->status, Store::appStore),
              "This PC had no connection at the last try. Press Refresh once it's back online.");

    // The job factory looks the key up anew, so the next refresh finds none. That gives a status
    // of its own, different from a failed request.
    appleKey.reset();
    run(model.refresh());
    EXPECT_EQ(model.check.untracked()->status, ReviewsStatus::notConnected());
    EXPECT_TRUE(model.refreshingApps.untracked().empty());
}

TEST_F(ReviewsModelTest, ARefreshFinishedAfterTheAppChangedIsNotShown) {
    const TrackedApp a = add(Store::appStore, "100");
    const TrackedApp b = add(Store::appStore, "200");
    run(model.load(a));
    Gate gate;
    transport->script(ascHost, {gate.hold(testing::replyWith(reviewsPage({"r1"})))});
    startOnMain(queue, model.refresh());
    serveUntil([&] { return *gate.waiting > 0; });
    // The page moves on while the answer is still held, so the refresh of a ends with another app
    // wanted.
    model.leave(b);
    gate.open();
    serveUntil([&] { return model.refreshingApps.untracked().empty(); });
    // Gives a late reload the chance to run. Without it the empty page below could merely mean
    // that the reload had not happened yet.
    quorvel::testing::settleOnMain(queue);
    // The reviews are saved under the id of the app the refresh began with, not of the one on
    // screen at the end.
    EXPECT_EQ(ReviewStore::reviews(*db, *a.id).size(), 1u);  // stored all the same
    EXPECT_FALSE(model.app.untracked());
    EXPECT_TRUE(model.reviews.untracked().empty());
}

// --- Composer and drafts --------------------------------------------------------------------------

TEST_F(ReviewsModelTest, TheComposerStartsFromTheReplyAndKeepsAnEditedDraft) {
    // One review with a reply and one without, as the composer starts from the reply's text or
    // from an empty draft.
    const StoreReview answered = reviewOf("r1", "2025-01-01 00:00:00.000", "us", ReviewReply{"x", "Thanks!"});
    const StoreReview open = reviewOf("r2", "2025-01-02 00:00:00.000");
    // A failure from an earlier attempt, which opening the composer has to clear.
    model.errors = {{"r1", "failed"}};
    model.compose(answered);
    EXPECT_EQ(model.composing.untracked(), "r1");
    EXPECT_EQ(model.drafts.untracked().at("r1"), "Thanks!");
    EXPECT_FALSE(model.errors.untracked().contains("r1"));

    // From now on the draft differs from the reply, so the two can be told apart when the composer
    // is opened again.
    model.setDraft(answered, "Thanks a lot!");
    model.compose(open);  // one composer at a time; the first keeps its draft
    EXPECT_EQ(model.composing.untracked(), "r2");
    EXPECT_EQ(model.drafts.untracked().at("r2"), "");
    // A draft that exists is kept: compose() fills in the reply's text only when the review has no
    // draft yet. Otherwise going back to a review would lose what was typed.
    model.compose(answered);
    EXPECT_EQ(model.drafts.untracked().at("r1"), "Thanks a lot!");

    model.errors = {{"r1", "failed"}};
    // Cancelling drops the draft of the review it is given, but closes the composer only when that
    // review is the one open.
    model.cancelReply(open);  // not the open composer: it stays open
    EXPECT_EQ(model.composing.untracked(), "r1");
    EXPECT_FALSE(model.drafts.untracked().contains("r2"));
    // For the open review all three go together: the composer, the draft and the failure text.
    model.cancelReply(answered);
    EXPECT_FALSE(model.composing.untracked());
    EXPECT_TRUE(model.drafts.untracked().empty());
    EXPECT_TRUE(model.errors.untracked().empty());
}

// --- Sending and deleting -------------------------------------------------------------------------

TEST_F(ReviewsModelTest, RefusedRepliesKeepTheComposerAndSayWhy) {
    const TrackedApp apple = add(Store::appStore, "100");
    const TrackedApp google = add(Store::googlePlay, "com.example.notes");
    const StoreReview review = reviewOf("r1", "2025-01-01 00:00:00.000");
    // The two long drafts are each one character over their store's limit, 351 for 350 and 5971
    // for 5,970, so a limit that is off by one would be noticed.
    const struct {
        std::string name;
        TrackedApp app;
        std::optional<std::string> draft;
        std::string error;
    } cases[] = {
        {"no draft", apple, std::nullopt, "Write your reply first."},
        {"blank draft", apple, " \n ", "Write your reply first."},
        {"over the Google Play limit", google, std::string(351, 'a'),
         "Too long: Google Play takes 350 characters at most."},
        {"over the App Store limit", apple, std::string(5971, 'a'),
         "Too long: App Store Connect takes 5,970 characters at most."},
    };
    for (const auto& c : cases) {
        ReviewStore::saveReviews(*db, {review}, *c.app.id, {});
        run(model.load(c.app));
        // Removes the draft of the previous case, since compose() would keep it. The call to
        // compose() then also clears that case's failure text.
        model.drafts = {};
        model.compose(review);
        // compose() has just left an empty draft. It has to be removed for the case that has no
        // draft at all.
        if (c.draft)
            model.setDraft(review, *c.draft);
        else
            model.drafts = {};
        run(model.send(review));
        EXPECT_EQ(model.errors.untracked().at("r1"), c.error) << c.name;
        EXPECT_EQ(model.composing.untracked(), "r1") << c.name;
        // A refusal neither drops the user's draft nor creates one that wasn't there.
        EXPECT_EQ(model.drafts.untracked().contains("r1"), c.draft.has_value()) << c.name;
        EXPECT_TRUE(model.sending.untracked().empty()) << c.name;
    }
    // The replies were refused before any request went out, so the stores saw none of them.
    EXPECT_EQ(transport->sends(), 0u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ReviewsModelTest, ASentReplyIsStoredShownAndAnnounced) {
    const TrackedApp app = add(Store::appStore, "100");
    const StoreReview review = reviewOf("r1", "2025-01-01 00:00:00.000");
    // A second review is stored, so that another composer can be opened during the send.
    ReviewStore::saveReviews(*db, {review, reviewOf("r2", "2025-01-02 00:00:00.000")}, *app.id, {});
    run(model.load(app));
    model.compose(review);
    // Spaces and line breaks at both ends do not count: exactly the limit once trimmed.
    const std::string body(5970, 'a');
    // The raw draft has 5,974 characters, four too many. It passes because the limit applies to
    // the trimmed text.
    model.setDraft(review, "\n " + body + " \n");
    model.errors = {{"r1", "old failure"}};
    Gate gate;
    // The store's answer has no body, so the reply shown later can't come from it and must be
    // built from the text that was sent.
    transport->script(ascHost, {gate.hold(ScriptedReply(201, ""))});

    startOnMain(queue, model.send(review));
    // Waiting for the held request makes the checks below see the model during the send.
    serveUntil([&] { return *gate.waiting > 0; });
    EXPECT_EQ(model.sending.untracked(), std::set<std::string>{"r1"});
    // The old failure goes when the new send starts, not when it succeeds.
    EXPECT_FALSE(model.errors.untracked().contains("r1"));
    // The review's id in the sending set blocks a second request, which would post the reply
    // twice. The count of sends below confirms it.
    run(model.send(review));  // a second send of the same review does nothing
    // The send of r1 must then close only its own composer, and this one belongs to r2.
    model.compose(reviewOf("r2", "2025-01-02 00:00:00.000"));  // another composer opened meanwhile
    gate.open();
    serveUntil([&] { return model.sending.untracked().empty(); });

    EXPECT_EQ(transport->sends(), 1u);
    EXPECT_EQ(notices, std::vector<std::string>{"Reply sent: Apple checks it before it shows."});
    EXPECT_FALSE(model.drafts.untracked().contains("r1"));
    EXPECT_EQ(model.composing.untracked(), "r2");  // stays open on the other review
    const std::optional<StoreReview> shown = model.review("r1");
    ASSERT_TRUE(shown && shown->reply);
    // What is stored is the trimmed text, without the outer spaces and line breaks of the draft.
    EXPECT_EQ(shown->reply->body, body);
    // Marked as pending, in line with the notice that Apple checks the reply before it shows.
    EXPECT_TRUE(shown->reply->pending);
    EXPECT_TRUE(model.errors.untracked().empty());
}

TEST_F(ReviewsModelTest, ASendThatFailsAtTheStoreKeepsTheDraft) {
    const StoreReview review = composedReview();
    const struct {
        std::string name;
        std::vector<ScriptedReply> replies;
        bool noKey;
        std::string error;
    } cases[] = {
        {"offline",
         {testing::replyFailure(TransportError::Code::notConnectedToInternet)},
         false,
         "No connection: nothing was sent."},
        {"refused key",
         {ScriptedReply(401, "")},
         false,
         "App Store Connect refused the key: it may have been revoked. Replace it in Settings › Store "
         "Connections."},
        {"no key", {}, true, Strings::Reviews::notConnected(Store::appStore)},
    };
    // The cases share one review and nothing is reset between them. The draft must survive each
    // failure, as the next case sends it again.
    for (const auto& c : cases) {
        transport->script(ascHost, c.replies);
        // The key stays away from here on, so this case has to be the last one.
        if (c.noKey)
            appleKey.reset();
        run(model.send(review));
        EXPECT_EQ(model.errors.untracked().at("r1"), c.error) << c.name;
        EXPECT_EQ(model.drafts.untracked().at("r1"), "Thanks") << c.name;
        EXPECT_EQ(model.composing.untracked(), "r1") << c.name;
        // The reply is stored only after the store accepts it, so a failed send leaves the review
        // unanswered.
        EXPECT_FALSE(model.review("r1")->reply) << c.name;
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(ReviewsModelTest, AJobThatCannotBeBuiltIsAFailureAndACancellationIsNone) {
    const StoreReview review = composedReview();

    // Kept so that the working factory can be put back for the cancelled send.
    auto jobs = model.jobs;
    // Fails before there is any transport, so the error comes from building the job and not from a
    // request.
    model.jobs = [](const Runtime&) -> ReviewsJob { throw std::runtime_error("no transport"); };
    run(model.send(review));
    EXPECT_EQ(model.errors.untracked().at("r1"), Strings::Errors::plain(std::runtime_error("no transport")));
    // The same broken factory. Unlike a send, a refresh puts no text on the page, but it still has
    // to remove its in-flight mark.
    run(model.refresh());  // a refresh just ends
    EXPECT_TRUE(model.refreshingApps.untracked().empty());
    EXPECT_FALSE(model.problem.untracked());

    // A cancelled send ends the action without a failure text; its in-flight mark goes all the same.
    model.jobs = jobs;
    // The send above left a failure text. It is cleared so that an empty map proves the cancelled
    // send added none.
    model.errors = {};
    // The hook throws where the answer would have come, so the cancellation strikes in the middle
    // of the request.
    transport->script(ascHost, {testing::replyAfter([] { throw CancellationError(); })});
    bool ended = false;
    // A coroutine without captures: it takes the review by value into its own frame, and refers to
    // the model and the flag, which outlive it because run() waits for the end.
    auto sending = [](ReviewsModel& model, StoreReview review, bool& ended) -> MainTask<void> {
        try {
            // The cancellation is passed on to the caller rather than swallowed, so it has to be
            // caught here for the task to end normally.
            co_await model.send(std::move(review));
        } catch (const CancellationError&) {
            ended = true;
        }
    };
    run(sending(model, review, ended));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(model.errors.untracked().empty());
    EXPECT_TRUE(model.sending.untracked().empty());
    // The draft is still there, so the user can send it again after a cancellation.
    EXPECT_EQ(model.drafts.untracked().at("r1"), "Thanks");
    EXPECT_TRUE(notices.empty());
}

TEST_F(ReviewsModelTest, DeletingAReply) {
    const TrackedApp apple = add(Store::appStore, "100");
    const TrackedApp google = add(Store::googlePlay, "com.example.notes");
    const StoreReview answered =
        reviewOf("r1", "2025-01-01 00:00:00.000", "us", ReviewReply{"old-1", "Old", std::nullopt, false});

    // Google Play keeps replies: nothing is asked of it.
    ReviewStore::saveReviews(*db, {answered}, *google.id, {});
    run(model.load(google));
    // Opens the composer on the old reply, which also gives the review a draft.
    model.compose(answered);
    // Refused by the model itself: the reply stays stored and no request is made.
    run(model.deleteReply(answered));
    EXPECT_EQ(model.errors.untracked().at("r1"),
              "Google Play doesn't let apps delete a reply: change it instead.");
    EXPECT_TRUE(model.review("r1")->reply);
    EXPECT_EQ(transport->sends(), 0u);

    // The same review id, now stored for the App Store app, so the failure text left by the Google
    // Play attempt could still be seen if it were not cleared.
    ReviewStore::saveReviews(*db, {answered}, *apple.id, {});
    run(model.load(apple));
    model.compose(answered);
    // A success status without a body is enough for the reply to be removed locally.
    transport->script(ascHost, {ScriptedReply(204, "")});
    run(model.deleteReply(answered));
    EXPECT_EQ(notices, std::vector<std::string>{"Reply deleted."});
    EXPECT_FALSE(model.review("r1")->reply);
    EXPECT_FALSE(model.errors.untracked().contains("r1"));
    EXPECT_EQ(model.composing.untracked(), "r1");  // the composer and its draft are not touched
    EXPECT_TRUE(model.drafts.untracked().contains("r1"));
    EXPECT_TRUE(model.deleting.untracked().empty());
    // The first request sent in the whole test is this one, since the Google Play part sent none.
    EXPECT_EQ(transport->sent()[0].method, "DELETE");
}

TEST_F(ReviewsModelTest, FailureWordsOfOtherErrorsAreTheirPlainText) {
    // An error that is not one of the reviews' own failures, so it falls through to the general
    // wording.
    const std::exception_ptr other = std::make_exception_ptr(std::runtime_error("boom"));
    EXPECT_EQ(ReviewsModel::words(other, Store::appStore), Strings::Errors::plain(other));
    // Status 0 is worded as a store that didn't answer, without showing the number, and the
    // sentence names the store it is given.
    EXPECT_EQ(ReviewsModel::words(std::make_exception_ptr(ReviewsFailure::server(0)), Store::googlePlay),
              "Google Play didn't answer: try again in a moment.");
}

}  // namespace
}  // namespace quorvel
