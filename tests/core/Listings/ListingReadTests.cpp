/*
 * Runs ListingRead::fetch against prepared store answers and checks what comes back: the kind of
 * outcome, the fields, the face, the requests sent, the day's unreadable count and the alerts. A
 * test builds a ListingRig, scripts replies per host, reads, then looks at the rig. Clock, circuit
 * store, breaker and database live as long as the rig, so reads in one rig add up towards a stop,
 * while a new rig starts from zero. A Google Play read rests on one details page; an App Store
 * read merges a product page with a lookup answer, and either may serve alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Listings/ListingRead.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/CapturedStream.h"
#include "support/Fixtures.h"
#include "support/LocalHTTPServer.h"
#include "support/LoopbackTransport.h"
#include "support/ScriptedTransport.h"

namespace quorvel {
namespace ListingReadTests {

using testing::replyFailure;
using testing::replyStatus;
using testing::replyWith;
using testing::ScriptedReply;
using Outcome = ListingRead::Outcome;
using Kind = ListingRead::Outcome::Kind;

// The host names serve twice: as keys for the scripted replies and, through circuitKey, as the
// start of the listing key.
const std::string play(StoreHosts::googlePlayWeb);
const std::string web(StoreHosts::appStoreWeb);
const std::string lookupHost(StoreHosts::iTunesLookup);

// A well-formed lookup answer that lists nothing. It counts as readable, so it speaks for a
// missing app and does not raise the unreadable count.
const std::string noResults = R"({"resultCount":0,"results":[]})";
// A details page after a layout change: no data block where the reader looks.
const std::string changedLayout =
    "<html><head><title>Minecraft</title></head><body><main></main></body></html>";

std::string handMade(const std::string& folder, const std::string& name) {
    return fixtures::handMade(folder, name);
}

std::string minecraftPage() {
    return fixtures::storeFixture("play-details/minecraft-en-us-2026.html");
}
std::string whatsAppPage() {
    return handMade("appstore-product", "whatsapp-hk.html");
}
// The recorded lookup is for the same app and country as whatsAppPage, so the two can be merged
// into one listing.
std::string whatsAppLookup() {
    return fixtures::storeFixture("appstore-lookup/hk-lookup-2018.json");
}

// `id` is the tracked app's own number; `storeID` is what goes into the store's URL, such as
// id=com.mojang.minecraftpe. Members not set here keep their defaults.
TrackedApp app(int64_t id, Store store, std::string storeID, std::string name) {
    TrackedApp tracked;
    tracked.id = id;
    tracked.store = store;
    tracked.storeID = std::move(storeID);
    tracked.name = std::move(name);
    return tracked;
}

const TrackedApp minecraft = app(1, Store::googlePlay, "com.mojang.minecraftpe", "Minecraft");
const TrackedApp whatsApp = app(2, Store::appStore, "310633997", "WhatsApp Messenger");
const Market playUS = Market::googlePlay("us", "en");
const Market appStoreHK = Market::appStore("hk", "en");

// A real fetcher and breaker over scripted stores, on a virtual clock that starts at 2026-01-01 00:00
// UTC, with an in-memory database for the alerts.
struct ListingRig {
    // `over` replaces the scripted stores when given.
    explicit ListingRig(std::shared_ptr<HTTPTransport> over = nullptr)
        : clock(std::make_shared<VirtualSleeper>(Instant(std::chrono::milliseconds(1'767'225'600'000)))),
          transport(std::make_shared<testing::ScriptedTransport>()),
          store(std::make_shared<MemoryCircuitStore>()),
          breaker(std::make_shared<CircuitBreaker>(1800, 3, clock, store, Calendar::utc())),
          fetcher(std::make_shared<Fetcher>(over ? over : transport,
                                            std::make_shared<HostPacer>(1.0, 0.0, clock, [] { return 0.0; }),
                                            RetryPolicy(), breaker, clock, [] { return true; })),
          db(QuorvelDatabase::inMemory()) {}

    // The language is fixed to English for the length of the call, because alert messages are
    // compared word for word. The day is worked out anew on each call, so advancing the clock
    // moves the next read to another day.
    Outcome read(const TrackedApp& tracked, const Market& market) {
        return Strings::scoped.withValue(UILanguage::en, [&] {
            return ListingRead::fetch(tracked, market, today(), *db, *fetcher,
                                      [this] { return clock->now(); });
        });
    }

    // Uses UTC like the breaker's calendar, so the day asked for here is the day the breaker
    // counts under.
    Day today() const { return Day::of(clock->now(), Calendar::utc()); }

    // Today's unreadable answers of the host's listing key.
    int64_t unreadable(const std::string& host) {
        // A host with no state for today gives 0, the same as one whose answers could be read.
        // Tests that must tell the two apart also check the requests sent.
        std::optional<HostDayState> state = store->load(ListingRead::circuitKey(host), today());
        return state ? state->unreadable : 0;
    }

    // Reads the scripted transport only. In a rig built with `over` that transport is not used, so
    // this list stays empty.
    std::vector<std::string> sentURLs() const {
        std::vector<std::string> urls;
        for (const HTTPRequest& request : transport->sent())
            urls.push_back(request.url);
        return urls;
    }

    // Members are initialised in this order: breaker takes clock and store, and fetcher takes
    // transport, clock and breaker. Moving a user above what it uses would copy a pointer that is
    // not built yet.
    std::shared_ptr<VirtualSleeper> clock;
    std::shared_ptr<testing::ScriptedTransport> transport;
    std::shared_ptr<MemoryCircuitStore> store;
    std::shared_ptr<CircuitBreaker> breaker;
    std::shared_ptr<Fetcher> fetcher;
    std::shared_ptr<QuorvelDatabase> db;
};

// An absent field gives nullopt, which differs from any text, even an empty one. A comparison with
// the expected text then fails plainly instead of throwing.
std::optional<std::string> field(const Outcome& outcome, ListingField which) {
    auto found = outcome.snapshot.fields.find(which);
    return found == outcome.snapshot.fields.end() ? std::nullopt : std::optional(found->second);
}

// The key is the host with "/listing" appended, whether it is built from a host name or from a
// request's URL. The suffix keeps the listing count apart from the bare host's own circuit.
TEST(ListingReadKeys, EveryHostHasAListingCircuitOfItsOwn) {
    EXPECT_EQ(ListingRead::circuitKey("play.google.com"), "play.google.com/listing");
    EXPECT_EQ(ListingRead::circuitKey(""), "/listing");
    EXPECT_EQ(ListingRead::circuitKey(PlayDetails::request("com.a", "en", "us")), "play.google.com/listing");
    EXPECT_EQ(ListingRead::circuitKey(ITunesLookup::request({"1"}, "us")), "itunes.apple.com/listing");
    // A URL without a host gives the same key as an empty host name, not an error.
    HTTPRequest noHost;
    noHost.url = "not a url";
    EXPECT_EQ(ListingRead::circuitKey(noHost), "/listing");
}

// --- Google Play ---------------------------------------------------------------------------------

TEST(ListingReadPlay, ReadsTheRecordedDetailsPagesWithTheirFaces) {
    struct Case {
        TrackedApp app;
        const char* file;
        const char* name;
        const char* ratingCount;
        AppFace face;
    };
    const Case cases[] = {
        {minecraft, "minecraft-en-us-2026.html", "Minecraft: Dream it, Build it!", "5715302",
         AppFace{"https://play-lh.googleusercontent.com/tI4StRSPVhpGJH5R013naszLUawOjao1ya8FvyaNO7XY_"
                 "cJFHFqo1EFaEJv_7zz3rRJ5lEpLiw14ZqQLCOYc=s128",
                 4.315863, 5715302}},
        {app(3, Store::googlePlay, "com.google.android.apps.translate", "Translate"),
         "google-translate-en-us-2026.html", "Google Translate", "9039805",
         AppFace{"https://play-lh.googleusercontent.com/"
                 "muIZuJn9awFB9XWa4g0aiqFxHbgAFVVfHVQrEmos46v29NfyZX5z1n1"
                 "ZYBjH3Zvg80Dm90TI2ZdQZMr2cLMcCg=s128",
                 4.26508, 9039805}},
    };
    // A fresh rig per page keeps the list of sent URLs down to this case's one request.
    for (const Case& c : cases) {
        ListingRig rig;
        rig.transport->script(play,
                              {replyWith(fixtures::storeFixture(std::string("play-details/") + c.file))});
        const Outcome outcome = rig.read(c.app, playUS);
        ASSERT_EQ(outcome.kind, Kind::read) << c.file;
        EXPECT_EQ(field(outcome, ListingField::name), c.name);
        EXPECT_EQ(field(outcome, ListingField::ratingCount), c.ratingCount);
        // The field is rounded to one decimal while the face keeps the full figure: 4.315863 and
        // 4.26508 both become "4.3", so one literal serves both cases.
        EXPECT_EQ(field(outcome, ListingField::rating), "4.3");
        EXPECT_EQ(outcome.face, c.face);
        // Comparing the whole list also proves that a single request was sent. The market's "us"
        // appears as gl=US.
        EXPECT_EQ(rig.sentURLs(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=" +
                                                           c.app.storeID + "&hl=en&gl=US"});
    }
}

// The market holds lower-case codes, and the request turns "pt-br" into hl=pt-BR and "br" into
// gl=BR. The page served is still the English one, since the request is what matters here.
TEST(ListingReadPlay, AsksInTheMarketsPlayLanguage) {
    ListingRig rig;
    rig.transport->script(play, {replyWith(minecraftPage())});
    EXPECT_EQ(rig.read(minecraft, Market::googlePlay("br", "pt-br")).kind, Kind::read);
    EXPECT_EQ(rig.sentURLs(),
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.mojang.minecraftpe&hl=pt-BR&gl=BR"});
}

TEST(ListingReadPlay, OutcomeOfEachKindOfAnswer) {
    struct Case {
        const char* what;
        std::vector<ScriptedReply> replies;
        Kind kind;
        // Requests made by the one read, retries included: a 503 is asked for a second time, while
        // a 429 or a lost connection is not.
        size_t sends;
    };
    const Case cases[] = {
        {"the store has no such page", {replyStatus(404)}, Kind::missing, 1},
        // Only "not found" says the app is gone; other refusals are failed reads.
        {"the store refuses the request", {replyStatus(400)}, Kind::failed, 1},
        {"the page is gone", {replyStatus(410)}, Kind::failed, 1},
        {"a redirect the transport did not follow", {replyStatus(302)}, Kind::failed, 1},
        {"the store keeps failing", {replyStatus(503)}, Kind::failed, 2},
        {"the store refuses this client", {replyStatus(429)}, Kind::failed, 1},
        {"no connection", {replyFailure(TransportError::Code::notConnectedToInternet)}, Kind::offline, 1},
        {"the page reports a server error",
         {replyWith(handMade("play-details", "server-error-502.html"))},
         Kind::failed,
         1},
        {"the page is unreadable", {replyWith(changedLayout)}, Kind::failed, 1},
    };
    for (const Case& c : cases) {
        ListingRig rig;
        // A script holding one reply answers repeated requests with it, so the 503 case meets the
        // same status on its retry.
        rig.transport->script(play, c.replies);
        EXPECT_EQ(rig.read(minecraft, playUS).kind, c.kind) << c.what;
        EXPECT_EQ(rig.transport->sends(), c.sends) << c.what;
        // Only a page that arrived but could not be parsed counts as unreadable. Refusals, a lost
        // connection and the server error page leave the count at 0, so they cannot bring on a
        // format stop.
        EXPECT_EQ(rig.unreadable(play), c.replies[0].body == changedLayout ? 1 : 0) << c.what;
    }
}

TEST(ListingReadPlay, ServerErrorPagesAreNotAFormatChange) {
    ListingRig rig;
    rig.transport->script(play, {replyWith(handMade("play-details", "server-error-502.html"))});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rig.read(minecraft, playUS).kind, Kind::failed);
    // Four reads are one more than the three that stop a host. Had error pages counted, the fourth
    // read would have sent nothing and this would be 3.
    EXPECT_EQ(rig.transport->sends(), 4u);
    EXPECT_EQ(rig.unreadable(play), 0);
    EXPECT_TRUE(AlertStore::alerts(*rig.db, rig.today()).empty());
}

// The count belongs to the host, not to an app or a market: two apps in the US and one of them
// again in France make up the three.
TEST(ListingReadPlay, ThreeUnreadablePagesStopTheHostsListingsForTheDay) {
    ListingRig rig;
    rig.transport->script(play, {replyWith(changedLayout)});
    const TrackedApp other = app(3, Store::googlePlay, "com.google.android.apps.translate", "Translate");

    EXPECT_EQ(rig.read(minecraft, playUS).kind, Kind::failed);
    EXPECT_EQ(rig.read(other, playUS).kind, Kind::failed);
    // Two unreadable pages are still below the limit, so nothing is reported yet.
    EXPECT_TRUE(AlertStore::alerts(*rig.db, rig.today()).empty());
    EXPECT_EQ(rig.read(minecraft, Market::googlePlay("fr", "fr")).kind, Kind::failed);

    const std::vector<Alert> alerts = AlertStore::alerts(*rig.db, rig.today());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::formatChanged);
    EXPECT_EQ(alerts[0].subject, "play.google.com/listing");
    EXPECT_EQ(alerts[0].message,
              "Google Play can no longer be read: listings are not read again today; measuring goes on.");
    // The virtual clock stands still between the end of the third read and this line, so the times
    // match exactly.
    EXPECT_EQ(alerts[0].createdAt, rig.clock->now());

    // The rest of the day's reads answer failed without a request; searches of the host go on.
    rig.transport->script(play, {replyWith(minecraftPage())});
    // The store would now answer with a good page, so a failed read can only come from the stop;
    // the send count staying at 3 confirms it.
    EXPECT_EQ(rig.read(minecraft, playUS).kind, Kind::failed);
    EXPECT_EQ(rig.read(other, playUS).kind, Kind::failed);
    EXPECT_EQ(rig.transport->sends(), 3u);
    // Reads refused by a stop that already stands add no second alert.
    EXPECT_EQ(AlertStore::alerts(*rig.db, rig.today()).size(), 1u);
    // The bare host name is another circuit, which the listing failures leave closed.
    EXPECT_TRUE(rig.breaker->state(play).isClosed());

    // A new day reads again.
    rig.clock->advance(24 * 3600);
    // The stop belongs to the day it was made on. The clock is now 24 hours on, the new day has no
    // state, and the fourth request goes out.
    EXPECT_EQ(rig.read(minecraft, playUS).kind, Kind::read);
    EXPECT_EQ(rig.transport->sends(), 4u);
}

// Four of the five pages are unreadable, but never three in a row. The count runs 1, 2, 0, 1, 2,
// so the limit of three is not reached.
TEST(ListingReadPlay, AReadablePageClearsTheDaysCount) {
    ListingRig rig;
    rig.transport->script(play,
                          {replyWith(changedLayout), replyWith(changedLayout), replyWith(minecraftPage()),
                           replyWith(changedLayout), replyWith(changedLayout)});
    const Kind expected[] = {Kind::failed, Kind::failed, Kind::read, Kind::failed, Kind::failed};
    for (Kind kind : expected)
        EXPECT_EQ(rig.read(minecraft, playUS).kind, kind);
    EXPECT_EQ(rig.unreadable(play), 2);
    EXPECT_FALSE(rig.breaker->state(ListingRead::circuitKey(play)).isStopped());
    EXPECT_TRUE(AlertStore::alerts(*rig.db, rig.today()).empty());
}

// Both reasons for a stop have the same effect on a read. A good page is scripted, so an answer
// other than failed would mean that the store was asked.
TEST(ListingReadPlay, AHostStoppedBeforeTheReadIsNotAsked) {
    for (FailureReason reason : {FailureReason::blocked, FailureReason::formatChanged}) {
        ListingRig rig;
        rig.transport->script(play, {replyWith(minecraftPage())});
        // The stop must be set on the listing key, because that is the one a read consults; the
        // bare host name is a different circuit.
        rig.breaker->stop(ListingRead::circuitKey(play), reason);
        EXPECT_EQ(rig.read(minecraft, playUS).kind, Kind::failed);
        EXPECT_EQ(rig.transport->sends(), 0u);
    }
}

TEST(ListingReadPlay, AStopAlertThatCannotBeWrittenIsLogged) {
    ListingRig rig;
    // Without its table the alert cannot be inserted, while the circuit state is unharmed because
    // it lives in the memory store, not in this database.
    rig.db->write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE alert"); });
    rig.transport->script(play, {replyWith(changedLayout)});
    // Capturing starts after the table is dropped and before the reads, so the text holds what the
    // three reads print.
    CapturedStream err(STDERR_FILENO);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.read(minecraft, playUS).kind, Kind::failed);
    const std::string logged = err.text();
    EXPECT_TRUE(
        logged.starts_with("2026-01-01 play.google.com/listing stopped: Google Play can no longer be "
                           "read: listings are not read again today; measuring goes on. The alert "
                           "couldn't be written: "))
        << logged;
    // Only the read that causes the stop logs, and it logs a single line. The check above compares
    // just the beginning, since the database's own error text follows it.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1);
    // The stop holds even though its alert was lost.
    EXPECT_TRUE(rig.breaker->state(ListingRead::circuitKey(play)).isStopped());
}

// Needs a real server and a transport that follows redirects; a scripted 302 ends the read at
// once, as the table of answers above shows.
TEST(ListingReadPlay, ARedirectIsNeverAMissingApp) {
    // The smallest page that reads: an app block with a name.
    const std::string page =
        "<script>AF_initDataCallback({key: 'ds:5', hash: '1', data:[null,[null,null,[[\"Moved App\"]]]], "
        "sideChannel: {}});</script>";
    // The handlers hold the page by reference, so it is declared before the server and outlives
    // it.
    testing::LocalHTTPServer server([&page](httplib::Server& s, testing::LocalHTTPServer&) {
        s.Get("/store/apps/details", [](const httplib::Request& request, httplib::Response& response) {
            const std::string id = request.get_param_value("id");
            // The id "loop" is sent back to its own address without end; other ids move on to a
            // page that reads.
            if (id == "loop")
                response.set_redirect("/store/apps/details?id=loop", 302);
            else
                response.set_redirect("/store/apps/moved?id=" + id, 301);
        });
        s.Get("/store/apps/moved", [&page](const httplib::Request&, httplib::Response& response) {
            response.set_content(page, "text/html; charset=utf-8");
        });
    });

    // Followed to its end, a redirect reads the page it leads to.
    ListingRig rig(std::make_shared<testing::LoopbackTransport>(server));
    const Outcome moved = rig.read(minecraft, playUS);
    ASSERT_EQ(moved.kind, Kind::read);
    EXPECT_EQ(field(moved, ListingField::name), "Moved App");

    // One that never ends fails the read; it does not say the app is gone.
    EXPECT_EQ(rig.read(app(7, Store::googlePlay, "loop", "Loop"), playUS).kind, Kind::failed);
    // A loop delivers no page to judge, so it does not count as unreadable either.
    EXPECT_EQ(rig.unreadable(play), 0);
}

// --- App Store -----------------------------------------------------------------------------------

TEST(ListingReadAppStore, MergesTheProductPageAndTheLookup) {
    // The two hosts are scripted separately, each with its own answer, and one read asks both.
    ListingRig rig;
    rig.transport->script(web, {replyWith(whatsAppPage())});
    rig.transport->script(lookupHost, {replyWith(whatsAppLookup())});
    const Outcome outcome = rig.read(whatsApp, appStoreHK);

    ASSERT_EQ(outcome.kind, Kind::read);
    EXPECT_EQ(field(outcome, ListingField::name), "WhatsApp Messenger");
    // The subtitle comes from the page alone, while version, rating and rating count below come
    // from the lookup.
    EXPECT_EQ(field(outcome, ListingField::subtitle), "Simple. Secure. Reliable messaging.");
    // Found by setting the page against the lookup's description, so it takes both answers to fill
    // this field.
    EXPECT_EQ(field(outcome, ListingField::promotionalText),
              "Now in WhatsApp: send documents of up to 100 MB to any chat.");
    EXPECT_EQ(field(outcome, ListingField::version), "2.18.10");
    // The text keeps its decimal even for a whole rating: 4.0 is stored as "4.0", not "4".
    EXPECT_EQ(field(outcome, ListingField::rating), "4.0");
    EXPECT_EQ(field(outcome, ListingField::ratingCount), "98311");
    EXPECT_TRUE(field(outcome, ListingField::descriptionHash));
    EXPECT_EQ(outcome.face, (AppFace{"http://is4.mzstatic.com/image/thumb/Purple118/v4/21/7d/73/"
                                     "217d732b-ff72-da3e-c7e8-bc8f425ec909/source/128x128bb.png",
                                     4.0, 98311}));
    // The page first, then the lookup.
    EXPECT_EQ(rig.sentURLs(),
              (std::vector<std::string>{
                  "https://apps.apple.com/hk/app/id310633997",
                  "https://itunes.apple.com/lookup?id=310633997&country=hk&entity=software"}));
}

TEST(ListingReadAppStore, OutcomeOfEachPairOfAnswers) {
    // This page arrives like any other but does not read as a product page, so it counts against
    // the page's host.
    const std::string unreadablePage = handMade("appstore-product", "not-available.html");
    struct Case {
        const char* what;
        ScriptedReply page;
        ScriptedReply lookup;
        Kind kind;
        bool subtitle;     // the page was read
        bool description;  // the lookup was read and lists the app
        // Each host has its own count, so an unreadable page does not bring the lookup nearer to a
        // stop, or the other way round.
        int64_t pageUnreadable;
        int64_t lookupUnreadable;
    };
    // Missing takes two witnesses: a 404 for the page and a readable lookup without the app. If
    // neither answer yields a listing and either is in doubt, the read fails. One answer that does
    // yield a listing is enough for read.
    const Case cases[] = {
        {"no page and a lookup without the app", replyStatus(404), replyWith(noResults), Kind::missing, false,
         false, 0, 0},
        {"no page and a failing lookup", replyStatus(404), replyStatus(503), Kind::failed, false, false, 0,
         0},
        {"a refused request and a lookup without the app", replyStatus(400), replyWith(noResults),
         Kind::failed, false, false, 0, 0},
        {"no page and an unreadable lookup", replyStatus(404), replyWith("<html>"), Kind::failed, false,
         false, 0, 1},
        {"a failing page and a lookup without the app", replyStatus(503), replyWith(noResults), Kind::failed,
         false, false, 0, 0},
        {"a refused page and a lookup without the app", replyStatus(429), replyWith(noResults), Kind::failed,
         false, false, 0, 0},
        {"an unreadable page and a lookup without the app", replyWith(unreadablePage), replyWith(noResults),
         Kind::failed, false, false, 1, 0},
        {"a page and a lookup without the app", replyWith(whatsAppPage()), replyWith(noResults), Kind::read,
         true, false, 0, 0},
        {"a page and a failing lookup", replyWith(whatsAppPage()), replyStatus(503), Kind::read, true, false,
         0, 0},
        {"an unreadable page and a lookup", replyWith(unreadablePage), replyWith(whatsAppLookup()),
         Kind::read, false, true, 1, 0},
        {"no page and a lookup", replyStatus(404), replyWith(whatsAppLookup()), Kind::read, false, true, 0,
         0},
    };
    for (const Case& c : cases) {
        ListingRig rig;
        rig.transport->script(web, {c.page});
        rig.transport->script(lookupHost, {c.lookup});
        const Outcome outcome = rig.read(whatsApp, appStoreHK);
        EXPECT_EQ(outcome.kind, c.kind) << c.what;
        EXPECT_EQ(field(outcome, ListingField::subtitle).has_value(), c.subtitle) << c.what;
        EXPECT_EQ(field(outcome, ListingField::descriptionHash).has_value(), c.description) << c.what;
        // The face is the lookup's: none from the page alone.
        EXPECT_EQ(outcome.face.has_value(), c.description) << c.what;
        // Without both there is nothing ahead of the description to call promotional.
        if (!(c.subtitle && c.description)) {
            EXPECT_FALSE(field(outcome, ListingField::promotionalText)) << c.what;
        }
        EXPECT_EQ(rig.unreadable(web), c.pageUnreadable) << c.what;
        EXPECT_EQ(rig.unreadable(lookupHost), c.lookupUnreadable) << c.what;
    }
}

// An answer about other apps weighs the same as an empty one: with the page's 404 it makes the app
// missing.
TEST(ListingReadAppStore, ALookupThatListsOnlyOtherAppsIsSilentAboutThisOne) {
    // The recorded Slack answer names app 803453959, not WhatsApp.
    ListingRig rig;
    rig.transport->script(web, {replyStatus(404)});
    rig.transport->script(lookupHost,
                          {replyWith(fixtures::storeFixture("appstore-lookup/mac-slack-lookup-2018.json"))});
    EXPECT_EQ(rig.read(whatsApp, appStoreHK).kind, Kind::missing);
    // The answer was well formed, so listing the wrong app is not held against the host.
    EXPECT_EQ(rig.unreadable(lookupHost), 0);
}

TEST(ListingReadAppStore, EveryAppleStoreTakesThisPath) {
    for (Store store : {Store::appStore, Store::iPad, Store::mac}) {
        ListingRig rig;
        // Only the lookup has a scripted reply, so the fields and the face checked below come from
        // it.
        rig.transport->script(
            lookupHost, {replyWith(fixtures::storeFixture("appstore-lookup/mac-slack-lookup-2018.json"))});
        const Outcome outcome = rig.read(app(4, store, "803453959", "Slack"), Market::on(store, "us", "en"));
        ASSERT_EQ(outcome.kind, Kind::read) << storedValue(store);
        EXPECT_EQ(field(outcome, ListingField::name), "Slack");
        EXPECT_EQ(field(outcome, ListingField::version), "3.3.3");
        EXPECT_EQ(field(outcome, ListingField::ratingCount), "1467");
        // Asserted before the next line dereferences the face.
        ASSERT_TRUE(outcome.face);
        EXPECT_EQ(outcome.face->ratingCount, 1467);
        EXPECT_EQ(rig.sentURLs(),
                  (std::vector<std::string>{
                      "https://apps.apple.com/us/app/id803453959",
                      "https://itunes.apple.com/lookup?id=803453959&country=us&entity=software"}));
    }
}

TEST(ListingReadAppStore, OfflineAnswersAtOnce) {
    {
        ListingRig rig;
        rig.transport->script(web, {replyFailure(TransportError::Code::notConnectedToInternet)});
        rig.transport->script(lookupHost, {replyWith(whatsAppLookup())});
        EXPECT_EQ(rig.read(whatsApp, appStoreHK).kind, Kind::offline);
        // The lookup has a good answer ready but is not asked once the page finds no connection.
        EXPECT_EQ(rig.sentURLs(), std::vector<std::string>{"https://apps.apple.com/hk/app/id310633997"});
    }
    {
        ListingRig rig;
        rig.transport->script(web, {replyWith(whatsAppPage())});
        rig.transport->script(lookupHost, {replyFailure(TransportError::Code::notConnectedToInternet)});
        // The page was already read, yet the outcome is offline. A failing lookup, such as a 503,
        // would have left a read made from the page alone.
        EXPECT_EQ(rig.read(whatsApp, appStoreHK).kind, Kind::offline);
        EXPECT_EQ(rig.transport->sends(), 2u);
    }
}

// With one key stopped, the read skips that request and uses the other answer; with both stopped
// it fails and sends nothing.
TEST(ListingReadAppStore, AStoppedKeyIsNotAskedAndTheOtherAnswerStillServes) {
    struct Case {
        const char* what;
        std::vector<std::string> stopped;
        Kind kind;
        std::vector<std::string> sent;
    };
    const std::string pageURL = "https://apps.apple.com/hk/app/id310633997";
    const std::string lookupURL = "https://itunes.apple.com/lookup?id=310633997&country=hk&entity=software";
    const Case cases[] = {
        {"page stopped", {web}, Kind::read, {lookupURL}},
        {"lookup stopped", {lookupHost}, Kind::read, {pageURL}},
        {"both stopped", {web, lookupHost}, Kind::failed, {}},
    };
    for (const Case& c : cases) {
        ListingRig rig;
        rig.transport->script(web, {replyWith(whatsAppPage())});
        rig.transport->script(lookupHost, {replyWith(whatsAppLookup())});
        // Stops are set before the read, and both hosts have good answers scripted, so a URL
        // absent from the list was held back by its stop.
        for (const std::string& host : c.stopped)
            rig.breaker->stop(ListingRead::circuitKey(host), FailureReason::formatChanged);
        EXPECT_EQ(rig.read(whatsApp, appStoreHK).kind, c.kind) << c.what;
        EXPECT_EQ(rig.sentURLs(), c.sent) << c.what;
    }
}

// The reads succeed through the lookup, but the page's failures are still counted underneath. The
// third stops the page's host and raises the alert, although no read has failed.
TEST(ListingReadAppStore, AnUnreadablePageHostIsStoppedAndListingsComeFromTheLookup) {
    ListingRig rig;
    rig.transport->script(web, {replyWith(handMade("appstore-product", "whatsapp-hk-truncated.html"))});
    rig.transport->script(lookupHost, {replyWith(whatsAppLookup())});
    for (int i = 0; i < 3; ++i) {
        const Outcome outcome = rig.read(whatsApp, appStoreHK);
        ASSERT_EQ(outcome.kind, Kind::read);
        // A page cut short gives none of its fields, so the subtitle is absent while the name
        // comes from the lookup.
        EXPECT_FALSE(field(outcome, ListingField::subtitle));
        EXPECT_EQ(field(outcome, ListingField::name), "WhatsApp Messenger");
    }
    const std::vector<Alert> alerts = AlertStore::alerts(*rig.db, rig.today());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::formatChanged);
    EXPECT_EQ(alerts[0].subject, "apps.apple.com/listing");

    // From now on the page is not asked; the lookup still is, and the web search key is untouched.
    const size_t before = rig.transport->sends();
    // The three reads sent two requests each, six in all. The fourth adds only the lookup, making
    // seven.
    EXPECT_EQ(rig.read(whatsApp, appStoreHK).kind, Kind::read);
    EXPECT_EQ(rig.sentURLs().size(), before + 1);
    EXPECT_EQ(rig.sentURLs().back(),
              "https://itunes.apple.com/lookup?id=310633997&country=hk&entity=software");
    EXPECT_TRUE(rig.breaker->state(web).isClosed());
    EXPECT_EQ(AlertStore::alerts(*rig.db, rig.today()).size(), 1u);
}

// Each case has an id or country that does not fit a request: a slash in the country, three
// letters instead of two, an empty id, and bytes that are not valid UTF-8. The outcome is failed,
// not missing, because no store has said that the app is gone.
TEST(ListingReadAppStore, AnIdOrCountryThatCannotBeAskedFailsWithoutARequest) {
    struct Case {
        TrackedApp app;
        Market market;
    };
    const Case cases[] = {
        {whatsApp, Market::appStore("h/", "en")},
        {whatsApp, Market::appStore("usa", "en")},
        {app(5, Store::appStore, "", "Nameless"), appStoreHK},
        {app(6, Store::appStore, "\xff\xfe", "Broken"), appStoreHK},
    };
    for (const Case& c : cases) {
        ListingRig rig;
        rig.transport->script(lookupHost, {replyWith(noResults)});
        EXPECT_EQ(rig.read(c.app, c.market).kind, Kind::failed) << c.market.country << " " << c.app.storeID;
        // Zero covers both hosts: neither the page nor the lookup is asked when the id or country
        // is unfit.
        EXPECT_EQ(rig.transport->sends(), 0u);
    }
}

}  // namespace ListingReadTests
}  // namespace quorvel
