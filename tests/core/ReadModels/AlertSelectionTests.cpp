// The alerts the Today view shows for an app, and the latest of each kind and subject.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Database/AlertDismissalStore.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/ReadModels/ReadModels+Alerts.h"
#include "support/ReadModelRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using testvalues::day;

// Keeps one of the user's own apps on each of three stores, so a test can raise an alert once and
// see which of them show it. Alerts go in through raise() and come back through shown() as short
// keys.
class AlertSelectionTest : public ::testing::Test {
  protected:
    testing::ReadModelRig rig;
    TrackedApp iphone = rig.app(Store::appStore, "111", "Notes", true);
    TrackedApp play = rig.app(Store::googlePlay, "com.notes", "Notes", true);
    TrackedApp ipad = rig.app(Store::iPad, "333", "Pad", true);
    const std::string today = "2025-03-10";

    // The alert is stamped 06:00 on its own day, so `on` sets both its day and its moment. The
    // message matters just in the test that reads the wording.
    void raise(AlertKind kind, const std::string& subject, const std::string& on = "2025-03-10",
               const std::string& message = "m") {
        AlertStore::raise(*rig.db, Alert{std::nullopt, day(on), kind, subject, message,
                                         testvalues::at(on + " 06:00:00.000"), false});
    }

    // A key is the stored name of the kind, a space and the subject. An alert with an empty
    // subject thus ends in a space, as in "daysMissing ". The language is pinned because the texts
    // are worded while the alerts are read.
    std::vector<std::string> shown(const TrackedApp& app) {
        std::vector<std::string> keys;
        for (const Alert& alert :
             textcases::in(UILanguage::en, [&] { return ReadModels::alerts(*rig.db, app, day(today)); }))
            keys.push_back(std::string(storedValue(alert.kind)) + " " + alert.subject);
        return keys;
    }
};

TEST_F(AlertSelectionTest, EachKindFollowsItsRule) {
    raise(AlertKind::daysMissing, "");
    raise(AlertKind::hostBlocked, "play.google.com/store/search");
    raise(AlertKind::formatChanged, "/search.itunes.apple.com/x");
    raise(AlertKind::canaryFailed, "ipad:us");
    raise(AlertKind::appNotFound, "ios:111");
    raise(AlertKind::competitorChanged, "ios:999");
    raise(AlertKind::anotherAppOnName, "ios:111|Notes Pro");
    raise(AlertKind::bigMove, "ios:111");
    raise(AlertKind::overtaken, "ios:111");
    raise(AlertKind::measureFailed, "ios:111");
    // The empty subject of daysMissing concerns all three apps. The host in a subject picks the
    // store, so the itunes host reaches iPhone and iPad apps and play.google.com the Google Play
    // one. "ios:111" is this app's own key, yet bigMove, overtaken and measureFailed are not shown
    // here. "ios:999" is nobody's competitor yet, so competitorChanged stays out.
    EXPECT_EQ(shown(iphone),
              (std::vector<std::string>{"daysMissing ", "formatChanged /search.itunes.apple.com/x",
                                        "appNotFound ios:111", "anotherAppOnName ios:111|Notes Pro"}));
    EXPECT_EQ(shown(play),
              (std::vector<std::string>{"daysMissing ", "hostBlocked play.google.com/store/search"}));
    EXPECT_EQ(shown(ipad),
              (std::vector<std::string>{"daysMissing ", "formatChanged /search.itunes.apple.com/x",
                                        "canaryFailed ipad:us"}));
}

TEST_F(AlertSelectionTest, CompetitorAlertsNeedAFollowedCompetitor) {
    TrackedApp rival = rig.app(Store::appStore, "999", "Rival");
    raise(AlertKind::competitorChanged, "ios:999");
    raise(AlertKind::appNotFound, "ios:999");
    // Being saved is not enough: 999 is in the database but not followed by `iphone`.
    EXPECT_TRUE(shown(iphone).empty());
    // The same alerts, raised before the competitor was recorded, now show up, so the choice is
    // made on reading.
    CompetitorStore::recordCompetitor(*rig.db, *rival.id, *iphone.id, day("2025-03-01"));
    EXPECT_EQ(shown(iphone), (std::vector<std::string>{"competitorChanged ios:999", "appNotFound ios:999"}));
    EXPECT_EQ(ReadModels::competitorStoreIDs(*rig.db, iphone, day(today)), (std::set<std::string>{"999"}));
}

TEST_F(AlertSelectionTest, LatestOfEachKeepsTheNewestAndLabelsEarlierDays) {
    raise(AlertKind::hostBlocked, "apps.apple.com/x", "2025-03-07", "old");
    raise(AlertKind::hostBlocked, "apps.apple.com/x", "2025-03-09", "newer");
    raise(AlertKind::hostBlocked, "apps.apple.com/x", today, "newest");
    raise(AlertKind::daysMissing, "", "2025-03-09", "two days");
    raise(AlertKind::measuringFailed, "", "2025-03-06", "failing");
    // Same kind but another subject, so the alert above does not absorb it; it stays out for its
    // age, seven days before today.
    raise(AlertKind::measuringFailed, "x", "2025-03-03", "too old");
    std::vector<Alert> alerts =
        textcases::in(UILanguage::en, [&] { return ReadModels::alerts(*rig.db, iphone, day(today)); });
    // Six alerts go in and three come out: the three hostBlocked ones share a kind and subject and
    // shrink to the newest, and the one of 3 March is dropped. The rest run from the oldest day to
    // the newest.
    ASSERT_EQ(alerts.size(), 3u);
    // Four days back is labelled with the date, one day back with "Yesterday", and today's message
    // stands without a label.
    EXPECT_EQ(alerts[0].message, "6 March · failing");
    EXPECT_EQ(alerts[1].message, "Yesterday · two days");
    EXPECT_EQ(alerts[2].message, "newest");
    std::vector<Alert> french =
        textcases::in(UILanguage::fr, [&] { return ReadModels::alerts(*rig.db, iphone, day(today)); });
    // The label follows the language at reading time, while the message stays as it was stored.
    EXPECT_EQ(french[1].message, "Hier · two days");
}

TEST_F(AlertSelectionTest, DismissalHidesAlertsUpToItsDay) {
    raise(AlertKind::daysMissing, "", "2025-03-08");
    AlertDismissalStore::dismissAlert(*rig.db, AlertKind::daysMissing, "", day("2025-03-08"),
                                      testvalues::at("2025-03-08 10:00:00.000"));
    // The day of the dismissal is included: an alert of 8 March is hidden by a dismissal up to 8
    // March.
    EXPECT_TRUE(shown(iphone).empty());
    raise(AlertKind::daysMissing, "", "2025-03-09");
    EXPECT_EQ(shown(iphone), (std::vector<std::string>{"daysMissing "}));
    // Dismissing again with an earlier day does not shorten the dismissal.
    AlertDismissalStore::dismissAlert(*rig.db, AlertKind::daysMissing, "", day("2025-03-09"),
                                      testvalues::at("2025-03-09 10:00:00.000"));
    // Made later, at 11:00, but for an earlier day. If it took the place of the one for 9 March,
    // the alert of 9 March would appear again.
    AlertDismissalStore::dismissAlert(*rig.db, AlertKind::daysMissing, "", day("2025-03-01"),
                                      testvalues::at("2025-03-09 11:00:00.000"));
    EXPECT_TRUE(shown(iphone).empty());
}

TEST_F(AlertSelectionTest, HealthAlertsIgnoreDismissals) {
    raise(AlertKind::sourceFailing, "archive", "2025-03-09");
    raise(AlertKind::daysMissing, "");
    AlertDismissalStore::dismissAlert(*rig.db, AlertKind::sourceFailing, "archive", day(today),
                                      testvalues::at("2025-03-10 10:00:00.000"));
    // The dismissal covers today and the alert is from yesterday, so elsewhere it would be hidden.
    // The daysMissing alert is left out because of its kind.
    std::vector<Alert> health = ReadModels::healthAlerts(*rig.db, day(today));
    ASSERT_EQ(health.size(), 1u);
    EXPECT_EQ(health[0].kind, AlertKind::sourceFailing);
}

}  // namespace
}  // namespace quorvel
