// The alert mailer's passes over a database and a scripted relay: what is sent once, what is recorded
// with each answer, the hold-offs, the closing lines, and the order of queued passes.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertMailer.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/BetterKeywords/BetterKeywordsFound.h"
#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/EmailLog.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "support/CapturedStream.h"
#include "support/MemoryHealthMarks.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedTransport.h"
#include "support/Values.h"

namespace AlertMailerTests {

using namespace quorvel;
using quorvel::testing::MemoryHealthMarks;
using quorvel::testing::ScriptedReply;
using quorvel::testing::ScriptedTransport;
using testvalues::at;
using testvalues::day;
using Kind = AlertEmailError::Kind;

// The passes run for this day at 21:00, and both clocks handed to the mailer below return nowAt.
// Recorded times and hold-offs can therefore be compared as exact instants: three hours remain
// until the next midnight, the hold-off expected once the sends have run out.
const Day today = day("2025-03-10");
const Instant nowAt = at("2025-03-10 21:00:00.000");
// Leaves ten sends, so a pass goes on to its next mail. Tests that need the pass to stop write
// their own reply with sends_left 0.
const std::string sentOK = R"({"status":"sent","sends_left":10})";

// The database, the marks and the relay are shared pointers, so a test keeps its own handle on
// what the mailer works with and can look at it after a pass. The mailer has to stay declared
// last: members are initialised in declaration order, and its initialiser uses marks and relay.
struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<MemoryHealthMarks> marks = std::make_shared<MemoryHealthMarks>();
    std::shared_ptr<ScriptedTransport> relay = std::make_shared<ScriptedTransport>();
    AlertMailer mailer{AlertEmailClient{[] { return std::optional<std::string>("t"); }, std::string(64, '0'),
                                        relay, Quorvel::version, Quorvel::userAgent(), [] { return nowAt; }},
                       AlertEmailSettings{marks}, AlertMailer::defaultTimeout, [] { return nowAt; }};

    // Saves an address confirmed 48 hours ago, which makes the mailer ready from the start.
    // Without it the urgent passes would send nothing, and tests that expect zero sends would pass
    // for the wrong reason.
    Rig() {
        AlertEmailState state;
        state.address = "anna@example.com";
        state.verifiedAt = nowAt - std::chrono::hours(48);
        mailer.settings.save(state);
    }

    // Stores an alert and returns the highest id of its day, not the id found by subject. That is
    // the new alert's id as long as the call adds a row, so use a new kind and subject for each
    // call.
    int64_t alert(AlertKind kind, const std::string& subject, Day on = today) const {
        AlertStore::raise(*db, Alert{std::nullopt, on, kind, subject, "message", nowAt, false});
        int64_t last = 0;
        for (const Alert& stored : AlertStore::alerts(*db, on))
            last = std::max(last, stored.id.value_or(0));
        return last;
    }
    // Replies are used in the order given, one for each request, so the list has to follow the
    // order in which the pass sends. The method can be const because only the pointee changes.
    void answer(std::vector<ScriptedReply> replies) const { relay->queue(std::move(replies)); }
    // An empty result means that no known outcome is stored: either the key was not recorded, or
    // its stored text is not one of the outcomes.
    std::optional<EmailOutcome> outcome(const std::string& key) const {
        return EmailLog::emailOutcome(*db, key);
    }
    AlertEmailStatus status() const { return mailer.settings.status(); }
    // The "alert" members of the send requests, as written.
    std::vector<std::string> kindsSent() const {
        // Gives one entry for each request, as kind and store with a space between, such as
        // "store_problem ios". An alert without a store leaves the space at the end.
        std::vector<std::string> kinds;
        for (const HTTPRequest& request : relay->sent()) {
            // Takes for granted that the request has a body with an "alert" member, so this helper
            // is for passes that send mails and not for a removal request.
            const JSON body = parseJSON(*request.body);
            kinds.push_back(
                body["alert"]["kind"].get<std::string>() + " " +
                (body["alert"].contains("store") ? body["alert"]["store"].get<std::string>() : ""));
        }
        return kinds;
    }
    // The pass's log lines (standard error, the log stream of a test process).
    template <typename F>
    std::string lines(F&& pass) const {
        // The capture has to exist before the pass runs, and its text is read while it is still in
        // scope; a line written earlier would be missing from the result.
        CapturedStream out(STDERR_FILENO);
        pass();
        return out.text();
    }
};

// Four alerts make two mails. The two blocked Apple hosts share a store and a problem and go
// together, the changed Google Play page makes the second mail, and the icon host makes none.
TEST(AlertMailer, StoreProblemsOfOneStoreGoInOneMailAndOnlyOnce) {
    Rig rig;
    const int64_t first = rig.alert(AlertKind::hostBlocked, "search.itunes.apple.com");
    rig.alert(AlertKind::hostBlocked, "apps.apple.com");
    rig.alert(AlertKind::formatChanged, "play.google.com/listing");
    rig.alert(AlertKind::hostBlocked, "mzstatic.com");  // icons: no store problem
    rig.answer({ScriptedReply(200, sentOK), ScriptedReply(200, sentOK)});
    const std::string said = rig.lines([&] { rig.mailer.deliverUrgent(rig.db, today); });
    EXPECT_EQ(said, "E-mail alerts: 2 sent\n");
    EXPECT_EQ(rig.kindsSent(), (std::vector<std::string>{"store_problem ios", "store_problem android"}));
    // first + 1 is the other blocked Apple host, raised right after the first. One mail has to
    // record the keys of both alerts, or the one left out would bring the same mail again at the
    // next pass.
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(first)), EmailOutcome::sent);
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(first + 1)), EmailOutcome::sent);
    // The time comes from the mailer's clock and the number from the last reply. The day is kept
    // beside the number, which ties the count to the day it was given for.
    EXPECT_EQ(rig.status().sentAt, nowAt);
    EXPECT_EQ(rig.status().sendsLeft, 10);
    EXPECT_EQ(rig.status().sendsDay, "2025-03-10");

    // Run again: nothing new. A new alert of the same store and problem adds a key: sent again.
    EXPECT_EQ(rig.lines([&] { rig.mailer.deliverUrgent(rig.db, today); }), "");
    // No reply was queued for the second pass, and the count stays at two because the keys of both
    // mails are already recorded.
    EXPECT_EQ(rig.relay->sends(), 2u);
    rig.alert(AlertKind::hostBlocked, "apps.apple.com/listing");
    rig.answer({ScriptedReply(200, sentOK)});
    rig.mailer.deliverUrgent(rig.db, today);
    EXPECT_EQ(rig.relay->sends(), 3u);
}

// The unchanged rig with this alert would send one mail. Each case changes a single thing, so a
// count of zero can be put down to that change.
TEST(AlertMailer, NothingGoesWithoutAReadyAddress) {
    struct Case {
        const char* what;
        // Takes the rig by reference because the changes go through its mailer's settings, the
        // same ones the pass reads afterwards.
        std::function<void(Rig&)> change;
    };
    const std::vector<Case> cases = {
        {"switched off",
         [](Rig& r) { r.mailer.settings.changeState([](AlertEmailState& s) { s.on = false; }); }},
        {"not confirmed",
         [](Rig& r) { r.mailer.settings.changeState([](AlertEmailState& s) { s.verifiedAt.reset(); }); }},
        {"held off",
         [](Rig& r) {
             // One second past the mailer's clock is enough: the pass compares instants and does
             // not round to minutes or days.
             r.mailer.settings.changeStatus(
                 [](AlertEmailStatus& s) { s.waitUntil = nowAt + std::chrono::seconds(1); });
         }},
        {"topic off",
         [](Rig& r) {
             AlertChoices choices;
             // The topics are saved as choices, apart from the address state, so here the address
             // stays confirmed and switched on and only the topic keeps the mail back.
             choices.set(AlertTopic::storeProblems, false);
             r.mailer.settings.save(choices);
         }},
    };
    for (const Case& one : cases) {
        // A new rig for each case keeps one change from reaching the next.
        Rig rig;
        rig.alert(AlertKind::hostBlocked, "search.itunes.apple.com");
        one.change(rig);
        rig.mailer.deliverUrgent(rig.db, today);
        EXPECT_EQ(rig.relay->sends(), 0u) << one.what;
    }
}

// The urgent pass also carries out a removal that is still owed. The request goes out although no
// address is stored any more, and the waiting alert is not sent after it.
TEST(AlertMailer, APendingRemovalIsAskedForAndNothingIsSent) {
    Rig rig;
    rig.alert(AlertKind::hostBlocked, "search.itunes.apple.com");
    // Puts the settings in the state between the two halves of a removal: the address is already
    // gone here, while the relay has not yet confirmed.
    rig.mailer.settings.changeState([](AlertEmailState& s) {
        s.address.reset();
        s.removalPending = true;
    });
    // One reply is enough for the whole pass. Its "removed" answer is what clears removalPending,
    // so a later pass has nothing left to ask for.
    rig.answer({ScriptedReply(200, R"({"status":"removed"})")});
    rig.mailer.deliverUrgent(rig.db, today);
    // Has to be an ASSERT, since the next line reads the first URL and there would be none to read
    // after a pass without a request.
    ASSERT_EQ(rig.relay->sends(), 1u);
    EXPECT_TRUE(rig.relay->sentURLs()[0].ends_with("/remove"));
    EXPECT_FALSE(rig.mailer.settings.state().removalPending);
}

// Three alerts make three mails: the last two share the store but not the problem. Only the third
// answer is a fresh send, yet all three keys end up recorded, each with its own outcome.
TEST(AlertMailer, DuplicatesRefusalsAndTheDailyAllowance) {
    Rig rig;
    const int64_t a = rig.alert(AlertKind::hostBlocked, "search.itunes.apple.com");
    const int64_t b = rig.alert(AlertKind::hostBlocked, "play.google.com");
    const int64_t c = rig.alert(AlertKind::formatChanged, "play.google.com");
    // In sending order: a is answered as a duplicate, b is refused and c is sent. Neither a
    // duplicate nor a refused alert stops the pass, otherwise c would have no outcome.
    rig.answer({ScriptedReply(200, R"({"status":"duplicate","sends_left":5})"),
                ScriptedReply(400, R"({"error":"bad_alert"})"),
                ScriptedReply(200, R"({"status":"sent","sends_left":0})")});
    const std::string said = rig.lines([&] { rig.mailer.deliverUrgent(rig.db, today); });
    // The closing line counts one mail, not two, because the duplicate answer is recorded but is
    // no new send. The refusal is told at once, ahead of that line, and names the kind without the
    // subject.
    EXPECT_EQ(said,
              "E-mail alerts: the server refused a store_problem e-mail; it stays in the window\n"
              "E-mail alerts: 1 sent\n");
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(a)), EmailOutcome::duplicate);
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(b)), EmailOutcome::refused);
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(c)), EmailOutcome::sent);
    // The third reply left no sends, so the hold-off runs from 21:00 to the coming midnight. The
    // earlier reply with five left had set no such limit, or the pass would have ended there.
    EXPECT_EQ(rig.status().waitUntil, at("2025-03-11 00:00:00.000"));
    EXPECT_EQ(rig.status().sentAt, nowAt);
}

// The mail that uses up the allowance still counts as sent; what stops is the rest of the pass.
TEST(AlertMailer, NoSendsLeftStopsThePassAndTheRestWait) {
    Rig rig;
    rig.alert(AlertKind::hostBlocked, "search.itunes.apple.com");
    const int64_t second = rig.alert(AlertKind::hostBlocked, "play.google.com");
    rig.answer({ScriptedReply(200, R"({"status":"sent","sends_left":0})")});
    EXPECT_EQ(rig.lines([&] { rig.mailer.deliverUrgent(rig.db, today); }), "E-mail alerts: 1 sent\n");
    EXPECT_EQ(rig.relay->sends(), 1u);
    // The second alert was not tried, so it has no outcome and stays open for a pass after the
    // hold-off. Recording it here would lose the mail.
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(second)), std::nullopt);
    // The address is still confirmed; it is the hold-off until midnight that makes the mailer not
    // ready.
    EXPECT_EQ(rig.mailer.ready(), std::nullopt);
}

// A failure halfway keeps what was done before it: the first mail's key and time stay recorded,
// and the second alert stays without an outcome so that it can be tried again.
TEST(AlertMailer, ARelayErrorStopsThePassWithItsHoldOff) {
    Rig rig;
    const int64_t first = rig.alert(AlertKind::hostBlocked, "search.itunes.apple.com");
    const int64_t second = rig.alert(AlertKind::hostBlocked, "play.google.com");
    // The 429 has an empty object as its body and so names no time to try again, which leads to
    // the fixed hold-off checked below.
    rig.answer({ScriptedReply(200, sentOK), ScriptedReply(429, "{}")});
    const std::string said = rig.lines([&] { rig.mailer.deliverUrgent(rig.db, today); });
    // Only the beginning is compared, as the rest of the line describes the error.
    EXPECT_TRUE(said.starts_with("E-mail alerts: 1 sent, then stopped: ")) << said;
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(first)), EmailOutcome::sent);
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(second)), std::nullopt);
    EXPECT_EQ(rig.status().problem, AlertEmailError::rateLimited(std::nullopt));
    EXPECT_EQ(rig.status().problemAt, nowAt);
    // 900 seconds from 21:00 is 21:15. The status shows the problem and the last successful send
    // side by side, and the error does not wipe sentAt.
    EXPECT_EQ(rig.status().waitUntil, nowAt + std::chrono::seconds(900));
    EXPECT_EQ(rig.status().sentAt, nowAt);
}

// A mismatch is not cured by waiting, so no hold-off is set. The address and its confirmation are
// dropped, which makes the mailer not ready until an address is confirmed again.
TEST(AlertMailer, AnAddressTheRelayDoesNotKnowIsForgotten) {
    Rig rig;
    rig.alert(AlertKind::hostBlocked, "search.itunes.apple.com");
    rig.answer({ScriptedReply(403, R"({"error":"address_mismatch"})")});
    rig.mailer.deliverUrgent(rig.db, today);
    const AlertEmailState state = rig.mailer.settings.state();
    EXPECT_FALSE(state.address.has_value());
    EXPECT_FALSE(state.verifiedAt.has_value());
    // The switch is the user's choice and outlives the address; only what belongs to the address
    // is cleared.
    EXPECT_TRUE(state.on);
    EXPECT_EQ(rig.status().waitUntil, std::nullopt);
    EXPECT_EQ(rig.mailer.ready(), std::nullopt);
}

TEST(AlertMailer, ARelayPastItsTimeLimitCountsAsANetworkFailure) {
    Rig rig;
    // Fifty milliseconds, so the test need not sit out the default limit.
    rig.mailer.timeout = 0.05;
    const int64_t first = rig.alert(AlertKind::hostBlocked, "search.itunes.apple.com");
    const int64_t second = rig.alert(AlertKind::hostBlocked, "play.google.com");
    auto release = std::make_shared<std::promise<void>>();
    // A shared future can be copied, which the lambda needs: the reply that holds it is copied
    // into the list handed to answer().
    std::shared_future<void> released = release->get_future().share();
    ScriptedReply slow(200, sentOK);
    // Holds the second reply back until the test lets it go. The reply itself is a success, so the
    // failure can only come from the time limit.
    slow.before = [released] { released.wait(); };
    rig.answer({ScriptedReply(200, sentOK), slow});
    const std::string said = rig.lines([&] { rig.mailer.deliverUrgent(rig.db, today); });
    // Comes after the pass has returned. If it came earlier, the reply could arrive in time and
    // the second mail would count as sent.
    release->set_value();
    EXPECT_TRUE(said.starts_with("E-mail alerts: 1 sent, then stopped: ")) << said;
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(first)), EmailOutcome::sent);
    // The relay may or may not have handled a mail whose answer came too late. The alert gets no
    // outcome, so a later pass asks again, and the relay's duplicate answer covers the other case.
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(second)), std::nullopt);
    EXPECT_EQ(rig.status().problem, AlertEmailError::of(Kind::network));
    // A network failure sets no hold-off, so the next pass may try at once.
    EXPECT_EQ(rig.status().waitUntil, std::nullopt);
}

// The rule for every kind listed: an error that names an instant is held off until then, others
// get a fixed time, and an empty result means no hold-off. The fixed times are 600 seconds, 900
// for a rate limit without an instant, 3600 when unavailable, and 21600 (six hours) for a required
// update or a bad address.
TEST(AlertMailer, HoldOffs) {
    using std::chrono::seconds;
    // 42 seconds matches none of the fixed times, so a case that expects this instant cannot pass
    // through a default.
    const Instant until = nowAt + seconds(42);
    struct Case {
        AlertEmailError error;
        std::optional<Instant> wait;
    };
    const std::vector<Case> cases = {
        {AlertEmailError::wrongCode(1), std::nullopt},
        {AlertEmailError::updateRequired(std::nullopt), nowAt + seconds(21600)},
        {AlertEmailError::warmingUp(until), until},
        {AlertEmailError::rateLimited(until), until},
        {AlertEmailError::rateLimited(std::nullopt), nowAt + seconds(900)},
        {AlertEmailError::startLimit(until), until},
        {AlertEmailError::mailboxLimit(until), until},
        {AlertEmailError::sendLimit(until), until},
        {AlertEmailError::busy(until), until},
        {AlertEmailError::server(500), nowAt + seconds(600)},
        {AlertEmailError::of(Kind::badRequest), nowAt + seconds(600)},
        {AlertEmailError::of(Kind::badEmail), nowAt + seconds(21600)},
        {AlertEmailError::of(Kind::badAlert), std::nullopt},
        {AlertEmailError::of(Kind::notVerified), std::nullopt},
        {AlertEmailError::of(Kind::addressMismatch), std::nullopt},
        {AlertEmailError::of(Kind::codeExpired), std::nullopt},
        {AlertEmailError::of(Kind::unavailable), nowAt + seconds(3600)},
        {AlertEmailError::of(Kind::offline), std::nullopt},
        {AlertEmailError::of(Kind::network), std::nullopt},
        {AlertEmailError::of(Kind::unreadable), nowAt + seconds(600)},
    };
    // wait() gets the error and the time as arguments and needs no mailer, so the table can be
    // checked without a rig or a relay.
    for (const Case& one : cases)
        EXPECT_EQ(AlertMailer::wait(one.error, nowAt), one.wait) << AlertEmailError::name(one.error.kind());
}

// No own app is followed here, so there is no run to wait for. The competitor's alert says that
// something changed, and the stored change events supply the field, the texts and the countries of
// the mail.
TEST(AlertMailer, TheDailyPassWaitsForTheDayAndSendsTheCompetitorChangeOnce) {
    Rig rig;
    TrackedApp rival;
    rival.store = Store::googlePlay;
    rival.storeID = "com.rival";
    rival.name = "Rival: Photo";
    // The record returned by upsert carries the id, which the change events below need; the one
    // built here has none.
    rival = rig.db->upsert(rival);
    // This change is the one that reaches the mail. The icon change stored after it for the same
    // day and country is left out, although both belong to the same competitor.
    ListingStore::save(*rig.db, ChangeEvent{std::nullopt, rival.id.value(), "us",
                                            ListingField::shortDescription, "old", "new", today});
    ListingStore::save(
        *rig.db, ChangeEvent{std::nullopt, rival.id.value(), "us", ListingField::icon, "a", "b", today});
    // The subject joins the store and the store's own id, and it has to match the competitor
    // above, or the alert would not lead to its changes.
    const int64_t alert = rig.alert(AlertKind::competitorChanged, "android:com.rival");
    rig.answer({ScriptedReply(200, sentOK)});
    rig.mailer.deliverDaily(rig.db, today, Calendar::utc(), nowAt);
    ASSERT_EQ(rig.relay->sends(), 1u);
    const JSON body = parseJSON(*rig.relay->sent()[0].body);
    // Sorted keys make the text independent of the order in which the members were written. The
    // stored name "Rival: Photo" goes out as "Rival", without the part from the colon on.
    EXPECT_EQ(
        writeJSON(body["alert"], JSONStyle::sortedKeys()),
        R"({"competitor":"Rival","countries":["us"],"field":"shortDescription","kind":"rival_listing_changed",)"
        R"("new":"new","old":"old"})");
    EXPECT_EQ(rig.outcome("alert:" + std::to_string(alert)), EmailOutcome::sent);
    // The same day again, with no reply queued: the alert's key is recorded, so nothing goes out.
    rig.mailer.deliverDaily(rig.db, today, Calendar::utc(), nowAt);
    EXPECT_EQ(rig.relay->sends(), 1u);
}

// The competitor's change could be mailed as in the test before. What differs is an own app
// without a run today, and that alone ends the pass, even at 21:00.
TEST(AlertMailer, TheDailyPassEndsWhileAnOwnAppHasNotRunToday) {
    Rig rig;
    TrackedApp mine;
    mine.storeID = "1";
    mine.name = "Mine";
    // This flag is what makes the app count for the end of the day; the rival below has no run
    // either and would not hold anything back.
    mine.isMine = true;
    rig.db->upsert(mine);
    TrackedApp rival;
    rival.store = Store::googlePlay;
    rival.storeID = "com.rival";
    rival.name = "Rival";
    rival = rig.db->upsert(rival);
    ListingStore::save(
        *rig.db, ChangeEvent{std::nullopt, rival.id.value(), "us", ListingField::name, "a", "b", today});
    rig.alert(AlertKind::competitorChanged, "android:com.rival");
    rig.mailer.deliverDaily(rig.db, today, Calendar::utc(), nowAt);
    EXPECT_EQ(rig.relay->sends(), 0u);
}

// The weekly pass of Monday 10 March reports the week that began on Sunday 2 March, once the scan has
// finished that week; a week with nothing to send gets its marker and no mail.
TEST(AlertMailer, TheWeeklyPassWaitsForTheWeeksScanThenMarksTheWeek) {
    // An empty scanned leaves the setting unwritten, which differs from an older week being
    // stored. An empty marker means the week stays open.
    struct Case {
        const char* what;
        std::optional<std::string> scanned;
        bool topicOn;
        std::optional<EmailOutcome> marker;
    };
    // Sunday 23 February is exactly one week too early, so a finished scan counts only for its own
    // week. With the topic off the week gets no marker either, though its scan is done.
    const std::vector<Case> cases = {
        {"scan not run", std::nullopt, true, std::nullopt},
        {"scan of an older week", "2025-02-23", true, std::nullopt},
        {"topic off", "2025-03-02", false, std::nullopt},
        {"scan done, nothing found", "2025-03-02", true, EmailOutcome::nothing},
    };
    for (const Case& one : cases) {
        Rig rig;
        if (one.scanned)
            SettingStore::setSetting(*rig.db, "opportunities.week", *one.scanned);
        AlertChoices choices;
        choices.set(AlertTopic::betterKeywords, one.topicOn);
        rig.mailer.settings.save(choices);
        // No case writes a log line, the marked week included: a week without finds is no event
        // worth telling.
        EXPECT_EQ(rig.lines([&] { rig.mailer.deliverWeekly(rig.db, today); }), "") << one.what;
        EXPECT_EQ(rig.outcome("better:2025-03-02"), one.marker) << one.what;
        EXPECT_EQ(rig.relay->sends(), 0u) << one.what;
    }
}

// An own app with three tracked keywords that have Apple popularity, and a term the week's scan found
// that beats them.
TEST(AlertMailer, TheWeeklyPassSendsEachAppsBetterKeywordsOnceThenMarksTheWeek) {
    Rig rig;
    // Followed as an own app, the kind whose better keywords are mailed. The id it returns becomes
    // part of the key below.
    const TrackedApp app =
        quorvel::testing::followApp(*rig.db, Store::appStore, "900", "Dreamy: Sleep Sounds", true);
    const Market us = Market::appStore("us", "en");
    // Three keywords with a popularity of 20 each set the level to beat. They have been tracked
    // for 30 days, and their values belong to ISO week 9, which ended on Sunday 2 March.
    for (const char* text : {"sleep", "rain", "storm"}) {
        const Phrase phrase = rig.db->addPhrase(rig.db->addConcept(text).id.value(), us, text);
        rig.db->track(*app.id, *phrase.id, today.adding(-30));
        PopularityStore::savePopularity(*rig.db, {{text, "us", "2025-W09", 20}}, nowAt);
    }
    // A popularity of 60 is three times that of the tracked keywords. The rank and the depth are
    // stored with the find but do not appear in the mail.
    BetterKeywords::Found found;
    found.term = "white noise";
    found.rank = 3;
    found.depth = 250;
    found.popularity = 60;
    found.difficulty = 30;
    found.day = today;
    OpportunityStore::saveOpportunity(*rig.db, found, *app.id, us, OpportunityScan::week(today), nowAt);
    // The find alone is not enough: the pass leaves the week alone until this setting says its
    // scan is finished.
    SettingStore::setSetting(*rig.db, "opportunities.week", "2025-03-02");
    // The key of one app's mail is the week's marker with "|" and the app's id after it. With a
    // key for each app, one that was mailed is not mailed again while another still waits.
    const std::string key = "better:2025-03-02|" + std::to_string(*app.id);

    rig.answer({ScriptedReply(200, sentOK)});
    EXPECT_EQ(rig.lines([&] { rig.mailer.deliverWeekly(rig.db, today); }), "E-mail alerts: 1 sent\n");
    ASSERT_EQ(rig.relay->sends(), 1u);
    // The app's name is cut at the colon here too, and the keyword carries its country, difficulty
    // and popularity.
    EXPECT_EQ(
        writeJSON(parseJSON(*rig.relay->sent()[0].body)["alert"], JSONStyle::sortedKeys()),
        R"({"app":"Dreamy","keywords":[{"country":"us","difficulty":30,"phrase":"white noise","popularity":60}],)"
        R"("kind":"better_keywords"})");
    EXPECT_EQ(rig.outcome(key), EmailOutcome::sent);
    // The marker waits for a pass that finds every item recorded.
    EXPECT_EQ(rig.outcome("better:2025-03-02"), std::nullopt);
    // This second pass finds the app's key recorded and has nothing to send, so it writes the
    // marker. No mail goes out, hence "nothing" as the outcome.
    rig.mailer.deliverWeekly(rig.db, today);
    EXPECT_EQ(rig.outcome("better:2025-03-02"), EmailOutcome::nothing);
    // A keyword found later that week is not mailed: the week was handled.
    found.term = "brown noise";
    OpportunityStore::saveOpportunity(*rig.db, found, *app.id, us, OpportunityScan::week(today), nowAt);
    rig.mailer.deliverWeekly(rig.db, today);
    EXPECT_EQ(rig.relay->sends(), 1u);
}

// A failing read ends in a log line, not in an exception to the caller, and no mail goes out on
// half-read data.
TEST(AlertMailer, TheWeeklyPassTellsWhatItCouldNotRead) {
    Rig rig;
    SettingStore::setSetting(*rig.db, "opportunities.week", "2025-03-02");
    // Takes away the table that holds the mailed keys. The scan setting is written first, so the
    // pass gets past its wait for the scan and reaches the read that fails.
    rig.db->write([](SQLiteConnection& c) { c.execute("DROP TABLE alert_email"); });
    const std::string said =
        rig.lines([&] { rig.mailer.deliverWeekly(rig.db, today, NextStepDismissals{}); });
    EXPECT_TRUE(said.starts_with("E-mail alerts: the better keywords couldn't be read: ")) << said;
    // The rig's address begins with "anna"; the log line may carry the error's text but no part of
    // the address.
    EXPECT_EQ(said.find("anna"), std::string::npos);
    EXPECT_EQ(rig.relay->sends(), 0u);
}

TEST(AlertMailer, QueuedPassesRunOneAfterAnotherInOrder) {
    Rig rig;
    auto order = std::make_shared<std::vector<int>>();
    // The first pass waits on this gate, which lets the others queue up behind it before anything
    // is allowed to run on.
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> open = gate->get_future().share();
    // Copies of a mailer share one queue. If each had its own, the pass queued through this copy
    // could run while the first one still waits.
    const AlertMailer copy = rig.mailer;
    std::vector<AlertMailer::Handle> handles;
    // The shared pointer and the future are captured by value, so the pass keeps them alive for as
    // long as it is queued.
    handles.push_back(rig.mailer.enqueue([order, open](const AlertMailer&) {
        open.wait();
        order->push_back(1);
    }));
    handles.push_back(copy.enqueue([order](const AlertMailer&) { order->push_back(2); }));
    // An exception stays inside its own pass: the queue goes on with the next one, and waiting on
    // this handle does not throw.
    handles.push_back(
        rig.mailer.enqueue([](const AlertMailer&) { throw std::runtime_error("a failing pass"); }));
    handles.push_back(rig.mailer.enqueue([order](const AlertMailer&) { order->push_back(4); }));
    EXPECT_EQ(handles[1].wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    // Has to come before the waits below, since the first handle would otherwise never become
    // ready.
    gate->set_value();
    for (const AlertMailer::Handle& handle : handles)
        handle.wait();
    // The vector needs no lock: the passes write to it one at a time, and it is read after all the
    // handles are done. The 3 is missing because the third pass throws.
    EXPECT_EQ(*order, (std::vector<int>{1, 2, 4}));
}

// A damaged address mark reads as no address, and its log line names no piece of it: neither the
// mailer's read before a pass (the agent's) nor the settings' own (the server's).
TEST(AlertMailer, ADamagedAddressMarkIsLoggedWithoutTheAddress) {
    // Four ways to be damaged: text cut off within the address, a complete object with more text
    // after it, a confirmation time that is no time, and a pending entry with just an address.
    // Each has the address where an error message might quote the input.
    const std::vector<std::string> damaged = {
        R"({"address":"victim.person@example.com)",
        R"({"address":"victim.person@example.com","verifiedAt":"2025-03-08T21:00:00Z"} victim.person)",
        R"({"address":"victim.person@example.com","verifiedAt":"victim.person@example.com"})",
        R"({"address":"victim.person@example.com","pending":{"address":"victim.person@example.com"}})",
    };
    for (const std::string& text : damaged) {
        Rig rig;
        // Written straight into the marks, since saving through the settings would only produce
        // well-formed text.
        rig.marks->marks[std::string(AlertEmailSettings::stateKey)] = text;
        // Starts after the rig is built and before the first read, so the lines of both reads
        // below are captured.
        CapturedStream log(STDERR_FILENO);
        EXPECT_EQ(rig.mailer.ready(), std::nullopt) << text;
        EXPECT_EQ(rig.mailer.settings.state(), AlertEmailState{}) << text;
        const std::string logged = log.text();
        EXPECT_NE(logged.find("A stored alert e-mail setting couldn’t be read: "), std::string::npos)
            << logged;
        EXPECT_EQ(logged.find("victim"), std::string::npos) << logged;
    }
}

// Uses only the rig's database; the mailer and the relay take no part.
TEST(EmailLog, KeysOutcomesAndPruning) {
    Rig rig;
    const QuorvelDatabase& db = *rig.db;
    // An empty list of keys is a valid question with an empty answer.
    EXPECT_TRUE(EmailLog::emailed(db, {}).empty());
    std::vector<std::string> many;
    // 1200 keys in one call is more than the 999 parameters that many SQLite builds allow in a
    // statement, so a long list has to work as well as a short one.
    for (int i = 0; i < 1200; ++i)
        many.push_back("alert:" + std::to_string(i));
    EmailLog::noteEmailed(db, many, "store_problem", today, EmailOutcome::sent, nowAt);
    // One key that was never noted and one that is already in the list. The answer holds each
    // recorded key once, so the size stays at 1200.
    many.push_back("alert:9999");
    many.push_back("alert:1");
    EXPECT_EQ(EmailLog::emailed(db, many).size(), 1200u);
    // Noting a key again replaces its outcome and does not fail on the existing row.
    EmailLog::noteEmailed(db, {"alert:1"}, "store_problem", today, EmailOutcome::refused, nowAt);
    EXPECT_EQ(EmailLog::emailOutcome(db, "alert:1"), EmailOutcome::refused);
    EXPECT_EQ(EmailLog::emailOutcome(db, "alert:9999"), std::nullopt);
    // Writes an outcome the code does not know. It reads as no outcome, yet the key still counts
    // as mailed, so such a row does not cause a second mail.
    db.write([](SQLiteConnection& c) {
        c.execute("UPDATE alert_email SET outcome = 'odd' WHERE key = 'alert:2'");
    });
    EXPECT_EQ(EmailLog::emailOutcome(db, "alert:2"), std::nullopt);
    EXPECT_EQ(EmailLog::emailed(db, {"alert:2"}).size(), 1u);
    EmailLog::noteEmailed(db, {"summary:2025-02-01"}, "daily_summary", day("2025-02-01"), EmailOutcome::sent,
                          nowAt);
    // Rows of days before the given one go: 1 February falls out with the limit at 8 February,
    // while the rows of 10 March stay.
    EmailLog::pruneEmailed(db, day("2025-02-08"));
    EXPECT_TRUE(EmailLog::emailed(db, {"summary:2025-02-01"}).empty());
    EXPECT_EQ(EmailLog::emailed(db, {"alert:3"}).size(), 1u);
}

}  // namespace AlertMailerTests
