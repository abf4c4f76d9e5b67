// Which stored alerts become notices and when: the urgent notices after each run, the daily summary
// once the day's measuring is over, and the delivered marks that keep both from repeating.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertChoices.h"
#include "QuorvelCore/Alerts/Notifier.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/ReadModels/Headline.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Summary.h"
#include "support/NoteRecorder.h"
#include "support/RecordBuilders.h"
#include "support/TextCases.h"
#include "support/Values.h"

using namespace quorvel;
using testvalues::at;
using testvalues::day;
using textcases::in;

namespace {

using quorvel::testing::NoteRecorder;

// The hours lie on both sides of the evening limit: at 10:00 open searches still hold the summary
// back, and 20:00 is the first moment at which they no longer do.
const Day today = day("2025-03-10");
const Instant morning = at("2025-03-10 10:00:00.000");
const Instant evening = at("2025-03-10 20:00:00.000");
const Market iosUS = Market::make(Store::appStore, "us", "en", "143441");

// The ranks go in as from and then to, and a smaller number is better: from 12 to 9 is a rise of
// 3.
Move moveOf(std::string phrase, std::string country, int64_t from, int64_t to) {
    return Move{1, std::move(phrase), std::move(country), Store::appStore, from, to};
}

// Each test gets its own fixture, so the database, the recorded notes, the choices and the days
// start fresh. deliver() passes all of them on, and a test steers a delivery by changing them
// first.
class NotifierTest : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    NoteRecorder sink;
    AlertChoices choices;
    // The days the summary reads, by app id; apps not in it have nothing to say.
    std::map<int64_t, Notifier::AppDay> days;
    // Stands in for the stored day, so a summary can be tested without samples. It looks into days
    // at the time of the call, which lets a test change an entry between two deliveries.
    Notifier::DayReader reader = [this](const std::shared_ptr<QuorvelDatabase>&, const TrackedApp& app, Day,
                                        const Calendar&, Instant) {
        const auto found = days.find(app.id.value());
        return found == days.end() ? Notifier::AppDay{} : found->second;
    };

    TrackedApp app(const std::string& storeID, bool isMine, Store store = Store::appStore,
                   std::optional<std::string> label = std::nullopt) {
        // The part of the name from the colon on does not show in notices: "App 100: the best"
        // appears as "App 100". A label, when given, takes the place of the name.
        TrackedApp app;
        app.store = store;
        app.storeID = storeID;
        app.name = "App " + storeID + ": the best";
        app.isMine = isMine;
        app.label = std::move(label);
        return db->upsert(app);
    }
    // Tracked since 30 days before today, so the phrase counts as open today until its samples are
    // taken.
    int64_t phraseTracked(const TrackedApp& app, const std::string& text) {
        const Phrase phrase = db->addPhrase(db->addConcept(text).id.value(), iosUS, text);
        db->track(app.id.value(), phrase.id.value(), today.adding(-30));
        return phrase.id.value();
    }
    // A run of the day that began at 09:30 and, when finished, ended without an error.
    void runToday(bool finished = true) {
        const int64_t run = RunStore::beginRun(*db, today, "schedule", at("2025-03-10 09:30:00.000"));
        if (finished)
            RunStore::finishRun(*db, run, at("2025-03-10 09:45:00.000"), RunReport{today});
    }
    // A second call with the same number replaces the day's earlier sample, which the tests use to
    // turn a failure into a result.
    void sample(const TrackedApp& app, int64_t phrase, int64_t number, ObservationStatus status) {
        ObservationStore::record(*db, quorvel::testing::observationOf(today, app.id.value(), phrase, number,
                                                                      std::move(status), morning));
    }
    // Finds the id by kind and subject, so a test should not raise the same pair twice on one day.
    // Throws when the alert was not stored, so a test cannot go on with a wrong id.
    int64_t raise(Day on, AlertKind kind, const std::string& subject, const std::string& message) {
        AlertStore::raise(*db, Alert{std::nullopt, on, kind, subject, message, morning, false});
        for (const Alert& alert : AlertStore::alerts(*db, on))
            if (alert.kind == kind && alert.subject == subject)
                return alert.id.value();
        throw std::logic_error("alert not stored");
    }
    // Reads the column itself, which shows the mark whatever the day or topic of the alert.
    bool notified(int64_t id) const {
        return db->read([&](SQLiteConnection& connection) {
            return connection.scalar<int64_t>("SELECT notified FROM alert WHERE id = ?", id) == 1;
        });
    }
    // The language is fixed to English, as the expected texts are compared word for word.
    void deliver(Instant now = morning) {
        in(UILanguage::en,
           [&] { Notifier::deliver(db, sink, today, Calendar::utc(), now, choices, reader); });
    }
};

}  // namespace

// The window has only a lower end: with 10 March as the day, 4 March is kept and 3 March is
// dropped, while the alert of 11 March stays in. The order of the input is kept, and without a day
// the list comes back whole.
TEST_F(NotifierTest, RecentKeepsTheDayAndTheSixBefore) {
    const std::vector<Alert> alerts = {
        Alert{1, today.adding(-7), AlertKind::bigMove, "", "old", morning, false},
        Alert{2, today, AlertKind::bigMove, "", "today", morning, false},
        Alert{3, today.adding(-6), AlertKind::bigMove, "", "six", morning, false},
        Alert{4, today.adding(1), AlertKind::bigMove, "", "later", morning, false},
    };
    EXPECT_EQ(Notifier::recent(alerts, today), (std::vector{alerts[1], alerts[2], alerts[3]}));
    EXPECT_EQ(Notifier::recent(alerts, std::nullopt), alerts);
    EXPECT_EQ(Notifier::summaryKey(day("2026-03-01")), "summary.2026-03-01");
}

// A muted topic's alert is marked without being posted, so it does not turn up later when the
// topic is switched on again.
TEST_F(NotifierTest, UrgentAlertsOfAMutedTopicAreMarkedAndNeverPosted) {
    const int64_t blocked = raise(today, AlertKind::hostBlocked, "itunes", "Searches are blocked.");
    const int64_t missing = raise(today, AlertKind::daysMissing, "", "Two days are missing.");
    const int64_t move = raise(today, AlertKind::bigMove, "", "A big move.");
    choices.set(AlertTopic::storeProblems, false);
    // Every post answers false here, so a mark can only come from the muting.
    sink.setDelivers(false);

    in(UILanguage::en, [&] { Notifier::deliverUrgent(db, sink, today, choices); });

    EXPECT_EQ(sink.notes(), (std::vector<Note>{{"Keldra", "Two days are missing."}}));
    EXPECT_TRUE(notified(blocked));
    EXPECT_FALSE(notified(missing));  // its post answered false
    EXPECT_FALSE(notified(move));     // not urgent
}

// Marks go by group, not by alert. The two blocked hosts share one notice and so share its fate.
TEST_F(NotifierTest, OnlyTheGroupsWhosePostAnsweredTrueAreMarked) {
    const int64_t first = raise(today, AlertKind::hostBlocked, "itunes", "Searches are blocked.");
    const int64_t second = raise(today, AlertKind::hostBlocked, "play", "Play is blocked.");
    const int64_t format = raise(today, AlertKind::formatChanged, "itunes", "Pages changed.");
    // The first answer is for the blocked hosts and the second for the changed pages.
    sink.answerInTurn({false, true});

    in(UILanguage::en, [&] { Notifier::deliverUrgent(db, sink, today, choices); });

    ASSERT_EQ(sink.notes().size(), 2u);
    // The notice carries the first alert's message and counts the others: two alerts give "1
    // more".
    EXPECT_EQ(sink.notes()[0].body, "Searches are blocked. And 1 more like it: open Keldra to see it.");
    EXPECT_FALSE(notified(first));
    EXPECT_FALSE(notified(second));
    EXPECT_TRUE(notified(format));

    // The undelivered group is offered again, the delivered one not.
    sink.clear();
    in(UILanguage::en, [&] { Notifier::deliverUrgent(db, sink, today, choices); });
    ASSERT_EQ(sink.notes().size(), 1u);
    EXPECT_TRUE(notified(first));
    EXPECT_TRUE(notified(second));
}

// The limit is the same as in recent(): six days back is still posted, seven is not. The old alert
// stays unmarked as well, since only a post or a muted topic marks an urgent one.
TEST_F(NotifierTest, UrgentAlertsOlderThanTheWindowAreLeftAlone) {
    const int64_t old = raise(today.adding(-7), AlertKind::appNotFound, "1", "Old app gone.");
    const int64_t recent = raise(today.adding(-6), AlertKind::appNotFound, "2", "Recent app gone.");

    in(UILanguage::en, [&] { Notifier::deliverUrgent(db, sink, today, choices); });

    EXPECT_EQ(sink.notes(), (std::vector<Note>{{"Keldra", "Recent app gone."}}));
    EXPECT_FALSE(notified(old));
    EXPECT_TRUE(notified(recent));

    // Without a day every unnotified alert is recent.
    sink.clear();
    // The recent alert was marked above, so only the old one is left to post.
    in(UILanguage::en, [&] { Notifier::deliverUrgent(db, sink, std::nullopt, choices); });
    EXPECT_EQ(sink.notes(), (std::vector<Note>{{"Keldra", "Old app gone."}}));
}

// A value stored under the day's key means the summary is settled. Urgent alerts do not depend on
// it and still go out.
TEST_F(NotifierTest, ADoneSummaryLeavesOnlyTheUrgentDelivery) {
    SettingStore::setSetting(*db, "summary.2025-03-10", "quiet");
    runToday();
    const int64_t urgent = raise(today, AlertKind::canaryFailed, "", "A self-check failed.");
    // Neither posted nor marked, because an alert that is not urgent travels with the summary, and
    // today's is already settled.
    const int64_t other = raise(today, AlertKind::bigMove, "", "A big move.");

    deliver(evening);

    EXPECT_EQ(sink.notes(), (std::vector<Note>{{"Keldra", "A self-check failed."}}));
    EXPECT_TRUE(notified(urgent));
    EXPECT_FALSE(notified(other));
    // The delivery leaves the stored value alone and does not turn "quiet" into "sent".
    EXPECT_EQ(SettingStore::setting(*db, "summary.2025-03-10"), "quiet");
}

TEST_F(NotifierTest, OpenSearchesStillDueHoldTheSummaryBackUntilEightInTheEvening) {
    const TrackedApp mine = app("100", true);
    // No sample is taken in this test, so the first one stays due all day.
    phraseTracked(mine, "habit tracker");
    runToday();
    const int64_t rival = raise(today, AlertKind::competitorChanged, "ios:9", "A rival changed its name.");
    choices.set(AlertTopic::competitorChanges, false);  // muting waits for the summary too
    const int64_t move = raise(today, AlertKind::bigMove, "", "A big move.");

    EXPECT_FALSE(Notifier::dayIsOver(db, today, Calendar::utc(), morning));
    // Nothing is marked or stored while the day is open, the muted rival included, so the evening
    // delivery finds all of it.
    deliver(morning);
    EXPECT_TRUE(sink.notes().empty());
    EXPECT_EQ(SettingStore::setting(*db, "summary.2025-03-10"), std::nullopt);
    EXPECT_FALSE(notified(rival));
    EXPECT_FALSE(notified(move));

    EXPECT_TRUE(Notifier::dayIsOver(db, today, Calendar::utc(), evening));
    // One open search and no headline, moves or overtakes: the entry yields only the sentence
    // about what is not measured yet.
    days[mine.id.value()] = Notifier::AppDay{1, "", {}, {}};
    deliver(evening);
    ASSERT_EQ(sink.notes().size(), 1u);
    EXPECT_EQ(sink.notes()[0].title, "App 100 · App Store");
    EXPECT_EQ(
        sink.notes()[0].body,
        "1 keyword couldn’t be measured yet today: Keldra tries it again at its next launch. A big move.");
    // The muted alert is marked together with the summary although its message is not in the body.
    EXPECT_TRUE(notified(rival));
    EXPECT_TRUE(notified(move));
    EXPECT_EQ(SettingStore::setting(*db, "summary.2025-03-10"), "sent");
}

// The evening limit applies to open searches only. An own app without a run today still holds the
// day back one minute before midnight.
TEST_F(NotifierTest, AnOwnAppWithoutARunHoldsTheDayBackAtEveryHour) {
    app("100", true);
    raise(today, AlertKind::bigMove, "", "A big move.");
    EXPECT_FALSE(Notifier::dayIsOver(db, today, Calendar::utc(), at("2025-03-10 23:59:00.000")));
    deliver(at("2025-03-10 23:59:00.000"));
    EXPECT_TRUE(sink.notes().empty());
    EXPECT_EQ(SettingStore::setting(*db, "summary.2025-03-10"), std::nullopt);
}

// With no apps at all the day is over at once. A rival with a due search and no run changes
// nothing.
TEST_F(NotifierTest, OnlyOwnAppsCountForTheEndOfTheDay) {
    EXPECT_TRUE(Notifier::dayIsOver(db, today, Calendar::utc(), morning));
    const TrackedApp rival = app("900", false);
    phraseTracked(rival, "habit tracker");
    EXPECT_TRUE(Notifier::dayIsOver(db, today, Calendar::utc(), morning));
}

// With a single app speaking, its name and store become the title and the body needs no prefix.
// The move from 12 to 9 is told as 9th, +3.
TEST_F(NotifierTest, OneAppWithAMoveTitlesTheSummaryWithTheApp) {
    const TrackedApp mine = app("100", true);
    runToday();
    days[mine.id.value()] =
        Notifier::AppDay{0, "2 keywords went up.", {moveOf("habit tracker", "us", 12, 9)}, {}};

    deliver();

    EXPECT_EQ(sink.notes(),
              (std::vector<Note>{{"App 100 · App Store",
                                  "2 keywords went up. habit tracker (United States): 9th, +3 in 7 "
                                  "days."}}));
    EXPECT_EQ(SettingStore::setting(*db, "summary.2025-03-10"), "sent");
}

// With two apps speaking the title is the program's name, and each part begins with its app and
// store. The alert messages come last, without a prefix.
TEST_F(NotifierTest, SeveralAppsArePrefixedAndTheAlertsFollow) {
    const TrackedApp first = app("100", true, Store::appStore, "Habits");
    const TrackedApp second = app("com.example.habits", true, Store::googlePlay);
    const TrackedApp rival = app("900", false);
    runToday();
    days[first.id.value()] = Notifier::AppDay{0, "Up.", {moveOf("habit", "us", 5, 4)}, {}};
    days[second.id.value()] = Notifier::AppDay{2, "", {}, {}};
    // A rival's day is filled in on purpose: if rivals were read too, this text would appear in
    // the body.
    days[rival.id.value()] = Notifier::AppDay{0, "Rivals never speak.", {moveOf("x", "us", 9, 1)}, {}};
    const int64_t other = raise(today, AlertKind::overtaken, "ios:1", "Someone overtook you.");
    raise(today, AlertKind::hostBlocked, "itunes", "Searches are blocked.");
    sink.answerInTurn({true});

    deliver();

    // The urgent notice goes first and is marked, so its message is not repeated in the summary.
    ASSERT_EQ(sink.notes().size(), 2u);
    EXPECT_EQ(sink.notes()[0], (Note{"Keldra", "Searches are blocked."}));
    EXPECT_EQ(sink.notes()[1].title, "Keldra");
    EXPECT_EQ(
        sink.notes()[1].body,
        "Habits (App Store): Up. habit (United States): 4th, +1 in 7 days. App com.example.habits (Google "
        "Play): 2 keywords couldn’t be measured yet today: Keldra tries them again at its next launch. "
        "Someone overtook you.");
    EXPECT_TRUE(notified(other));
}

// A day without anything to say is settled too, as "quiet", so later deliveries need not build it
// again.
TEST_F(NotifierTest, NothingToSayIsAQuietDay) {
    app("100", true);
    runToday();
    deliver();
    EXPECT_TRUE(sink.notes().empty());
    EXPECT_EQ(SettingStore::setting(*db, "summary.2025-03-10"), "quiet");
}

// With the topic off, the open searches, the headline and the move all drop out. No app speaks
// then, so the title is the program's name, and the two alerts follow in the order they were
// raised.
TEST_F(NotifierTest, WithoutDailyMovesTheSummaryHoldsOnlyTheAlerts) {
    const TrackedApp mine = app("100", true);
    runToday();
    days[mine.id.value()] = Notifier::AppDay{3, "Up.", {moveOf("habit", "us", 5, 4)}, {}};
    raise(today, AlertKind::bigMove, "", "A big move.");
    raise(today, AlertKind::anotherAppOnName, "ios:100|7", "Another app took your name.");
    choices.set(AlertTopic::dailyMoves, false);

    deliver();

    EXPECT_EQ(sink.notes(), (std::vector<Note>{{"Keldra", "A big move. Another app took your name."}}));
}

// A post that answers false leaves neither a stored value nor a mark, so the next delivery starts
// over.
TEST_F(NotifierTest, AnUndeliveredSummaryIsBuiltAgainAtTheNextDelivery) {
    const TrackedApp mine = app("100", true);
    runToday();
    days[mine.id.value()] = Notifier::AppDay{0, "Up.", {moveOf("habit", "us", 5, 4)}, {}};
    const int64_t other = raise(today, AlertKind::bigMove, "", "A big move.");
    sink.setDelivers(false);

    deliver();
    EXPECT_EQ(sink.notes().size(), 1u);
    EXPECT_EQ(SettingStore::setting(*db, "summary.2025-03-10"), std::nullopt);
    EXPECT_FALSE(notified(other));

    // Changed between the two deliveries to show that the text is read anew and not kept from the
    // failed attempt.
    days[mine.id.value()].headline = "Up again.";
    sink.setDelivers(true);
    deliver();
    ASSERT_EQ(sink.notes().size(), 2u);
    EXPECT_EQ(sink.notes()[1].body, "Up again. habit (United States): 4th, +1 in 7 days. A big move.");
    EXPECT_TRUE(notified(other));
    EXPECT_EQ(SettingStore::setting(*db, "summary.2025-03-10"), "sent");

    // The stored "sent" stops a third delivery from posting again.
    deliver();
    EXPECT_EQ(sink.notes().size(), 2u);
}

// Storage errors reach the caller, unlike a post that answers false. The read fails before
// anything is posted, so no notice goes out without a place for its mark.
TEST_F(NotifierTest, AFailingDatabaseEndsTheDelivery) {
    db->write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE alert"); });
    EXPECT_THROW(Notifier::deliverUrgent(db, sink, today, choices), SQLiteError);
    EXPECT_THROW(deliver(), SQLiteError);
    EXPECT_TRUE(sink.notes().empty());
}

// Samples 0, 1 and 2 of a phrase follow each other: the next is due only after a good one, and a
// failed one is not due again. "Not ranked" counts as good, since the search itself worked.
TEST_F(NotifierTest, StillDueFollowsTheDaysSamples) {
    const TrackedApp mine = app("100", true);
    const int64_t phrase = phraseTracked(mine, "habit tracker");
    EXPECT_TRUE(Notifier::stillDue(db, mine, today));  // sample 0 not taken

    sample(mine, phrase, 0, ObservationStatus::measured(4));
    EXPECT_TRUE(Notifier::stillDue(db, mine, today));  // sample 1 follows a good sample 0

    sample(mine, phrase, 1, ObservationStatus::failed(FailureReason::transient));
    EXPECT_FALSE(Notifier::stillDue(db, mine, today));  // 1 failed, 2 waits for it

    // Replaces the failed sample 1, and with that sample 2 becomes due.
    sample(mine, phrase, 1, ObservationStatus::notRanked(250));
    EXPECT_TRUE(Notifier::stillDue(db, mine, today));  // sample 2 follows

    sample(mine, phrase, 2, ObservationStatus::measured(5));
    EXPECT_FALSE(Notifier::stillDue(db, mine, today));

    // A failed first sample leaves nothing due; later trackings and other apps do not count.
    const TrackedApp other = app("200", true);
    const Phrase later = db->addPhrase(db->addConcept("later").id.value(), iosUS, "later");
    // Tracked from tomorrow on, so it is no part of today's work.
    db->track(other.id.value(), later.id.value(), today.adding(1));
    EXPECT_FALSE(Notifier::stillDue(db, other, today));
    const int64_t failing = phraseTracked(other, "failing");
    sample(other, failing, 0, ObservationStatus::failed(FailureReason::blocked));
    EXPECT_FALSE(Notifier::stillDue(db, other, today));
    // An app that was never stored has no id; the answer is false, not an error.
    EXPECT_FALSE(Notifier::stillDue(db, TrackedApp{}, today));
}

// The failed first sample leaves nothing due, so the day is over at 10:00 without waiting for the
// evening.
TEST_F(NotifierTest, OpenSearchesNoLongerDueDoNotHoldTheDayBack) {
    const TrackedApp mine = app("100", true);
    const int64_t phrase = phraseTracked(mine, "habit tracker");
    runToday();
    sample(mine, phrase, 0, ObservationStatus::failed(FailureReason::transient));
    EXPECT_TRUE(Notifier::dayIsOver(db, today, Calendar::utc(), morning));
}

// The line opens with the headline and one move, then adds overtakes; the open count has no part
// in it.
TEST_F(NotifierTest, SummaryLineOfAnAppsDay) {
    struct Case {
        Notifier::AppDay day;
        std::optional<std::string> en;
        std::optional<std::string> fr;
    };
    // Three overtakes, one more than the summary tells.
    const std::vector<Notifier::Overtake> three = {
        {"Rival One", "habit", "gb"}, {"Rival Two", "tracker", "fr"}, {"Rival Three", "x", "us"}};
    // Only the first move is told, even when a later one is larger, as with 1 to 50. A fall from 9
    // to 12 is written with a true minus sign, and an unchanged rank gives minus 0. Without a move
    // the headline is left out, and with neither moves nor overtakes there is no line at all.
    const std::vector<Case> cases = {
        {{0, "H.", {moveOf("habit", "us", 12, 9)}, {}},
         "H. habit (United States): 9th, +3 in 7 days.",
         "H. habit (États-Unis) : 9e, +3 en 7 jours."},
        {{0, "H.", {moveOf("habit", "us", 9, 12), moveOf("other", "us", 1, 50)}, {}},
         "H. habit (United States): 12th, \u22123 in 7 days.",
         "H. habit (États-Unis) : 12e, \u22123 en 7 jours."},
        {{0, "H.", {moveOf("habit", "us", 9, 9)}, {}},
         "H. habit (United States): 9th, \u22120 in 7 days.",
         "H. habit (États-Unis) : 9e, \u22120 en 7 jours."},
        {{0, "H.", {moveOf("habit", "us", 3, 1)}, {three[0]}},
         "H. habit (United States): 1st, +2 in 7 days. Rival One overtook you on “habit” (United Kingdom).",
         "H. habit (États-Unis) : 1er, +2 en 7 jours. Rival One t'a dépassé sur « habit » (Royaume-Uni)."},
        {{4, "Unused without a move.", {}, three},
         "Rival One overtook you on “habit” (United Kingdom). Rival Two overtook you on “tracker” (France).",
         "Rival One t'a dépassé sur « habit » (Royaume-Uni). Rival Two t'a dépassé sur « tracker » "
         "(France)."},
        {{2, "Nothing moved.", {}, {}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The language holds for the call inside, so the same day is told in English and then in
        // French.
        EXPECT_EQ(in(UILanguage::en, [&] { return Notifier::summary(c.day); }), c.en);
        EXPECT_EQ(in(UILanguage::fr, [&] { return Notifier::summary(c.day); }), c.fr);
    }
}

// One open search and several need different wording in both languages, and the French colon has a
// space before it.
TEST_F(NotifierTest, SummaryTexts) {
    textcases::expectBothLanguages({
        {"one open", [] { return Strings::Health::notMeasuredYet(1); },
         "1 keyword couldn’t be measured yet today: Keldra tries it again at its next launch.",
         "1 mot n'a pas encore pu être mesuré aujourd'hui : Keldra le réessaie à son prochain lancement."},
        {"several open", [] { return Strings::Health::notMeasuredYet(12); },
         "12 keywords couldn’t be measured yet today: Keldra tries them again at its next launch.",
         "12 mots n'ont pas encore pu être mesurés aujourd'hui : Keldra les réessaie à son prochain "
         "lancement."},
        {"overtook", [] { return Strings::Summary::overtook("Rival", "habit", "France"); },
         "Rival overtook you on “habit” (France).", "Rival t'a dépassé sur « habit » (France)."},
        {"app line", [] { return Strings::Summary::appLine("Habits", Store::iPad, "Up."); },
         "Habits (App Store · iPad): Up.", "Habits (App Store · iPad) : Up."},
    });
}

// Whole sentences are joined here, so the prefix, the store name and the country all have to
// follow the language. The second app has no label and appears with its name cut at the colon.
TEST_F(NotifierTest, FrenchSummaryOfSeveralApps) {
    const TrackedApp first = app("100", true, Store::mac, "Habits");
    const TrackedApp second = app("200", true);
    runToday();
    days[first.id.value()] = Notifier::AppDay{1, "", {}, {}};
    days[second.id.value()] = Notifier::AppDay{0, "", {}, {{"Rival", "habit", "fr"}}};
    in(UILanguage::fr,
       [&] { Notifier::deliver(db, sink, today, Calendar::utc(), morning, choices, reader); });
    ASSERT_EQ(sink.notes().size(), 1u);
    EXPECT_EQ(
        sink.notes()[0].body,
        "Habits (Mac App Store) : 1 mot n'a pas encore pu être mesuré aujourd'hui : Keldra le réessaie à "
        "son prochain lancement. App 200 (App Store) : Rival t'a dépassé sur « habit » (France).");
}

// Uses the real reader in place of the fixture's. Neither phrase has a sample, so both count as
// open, and there is no history to give moves or overtakes.
TEST_F(NotifierTest, TheStoredDayGivesTheSealsOpenSearchesAndTheHeadline) {
    const TrackedApp mine = app("100", true);
    phraseTracked(mine, "habit tracker");
    phraseTracked(mine, "mood diary");
    runToday();
    const Notifier::AppDay read =
        in(UILanguage::en, [&] { return Notifier::readDay(db, mine, today, Calendar::utc(), morning); });
    EXPECT_EQ(read.open, 2);
    EXPECT_TRUE(read.moves.empty());
    EXPECT_TRUE(read.overtakes.empty());
    // The expected headline is built from the same open count, 2, so the test follows the wording
    // if it changes.
    EXPECT_EQ(read.headline, in(UILanguage::en, [&] {
                  return Headline::sentence({}, {}, SealPartial{2, 0}, true, Store::appStore);
              }));
    // Here an app without an id is an error, whereas stillDue answers false for it.
    EXPECT_THROW(Notifier::readDay(db, TrackedApp{}, today, Calendar::utc(), morning), StorageError);
}
