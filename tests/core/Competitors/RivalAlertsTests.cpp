// The competitorChanged alerts raised from the day's change events, and the changes behind them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/RivalAlerts.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::at;
using testvalues::day;

// Fixture with two competitors, one per store, and one own app, which the final true marks. The
// rig stays the first member: members are built in declaration order and each app below is made
// through it.
class RivalAlertsTest : public ::testing::Test {
  protected:
    testing::RivalRig rig;
    TrackedApp notes = rig.app(Store::appStore, "123", "Quick Notes: Lists & Memos");
    TrackedApp play = rig.app(Store::googlePlay, "com.example.notes", "Play Notes");
    TrackedApp mine = rig.app(Store::appStore, "999", "Mine", true);
    Day today = day("2025-03-07");
    Instant now = at("2025-03-07 09:00:00.000");

    // The message is built while raising, so the language is fixed to English for the length of
    // the call. Without that the exact texts expected below would depend on the language in force
    // where the tests run.
    void raise(const std::vector<TrackedApp>& apps, Instant when) const {
        Strings::scoped.withValue(UILanguage::en, [&] { RivalAlerts::raise(apps, today, *rig.db, when); });
    }
    void raise(const std::vector<TrackedApp>& apps) const { raise(apps, now); }

    // Reads the day's alerts back from the database, so the tests check what was stored and not a
    // value handed back by raise.
    std::vector<Alert> alerts() const { return AlertStore::alerts(*rig.db, today); }
};

TEST(RivalAlertsFields, WatchedFieldsAndSubjectByStore) {
    const std::vector<ListingField> apple = {ListingField::name, ListingField::subtitle};
    // The three Apple stores share one list. The stored value after the assertion tells which
    // store of the loop failed.
    for (Store store : {Store::appStore, Store::iPad, Store::mac})
        EXPECT_EQ(RivalAlerts::fields(store), apple) << storedValue(store);
    EXPECT_EQ(RivalAlerts::fields(Store::googlePlay),
              (std::vector<ListingField>{ListingField::name, ListingField::shortDescription}));

    // The subject is a platform prefix plus the store id, not the row id 1. The same string is
    // later the key of the map that changes() returns.
    EXPECT_EQ(RivalAlerts::subject(TrackedApp{1, Store::appStore, "123", "A", false, {}}), "ios:123");
    EXPECT_EQ(RivalAlerts::subject(TrackedApp{1, Store::googlePlay, "com.example.notes", "A", false, {}}),
              "android:com.example.notes");
}

TEST_F(RivalAlertsTest, NameChangeInTwoCountriesRaisesExactlyOneAlert) {
    rig.event(notes, "us", ListingField::name, "Notes", "Quick Notes", "2025-03-07");
    rig.event(notes, "fr", ListingField::name, "Notes", "Quick Notes", "2025-03-07");
    raise({notes});
    // Raising a second time on unchanged events must not add a row; the size check below would
    // then see 2.
    raise({notes});

    const std::vector<Alert> raised = alerts();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].kind, AlertKind::competitorChanged);
    EXPECT_EQ(raised[0].subject, "ios:123");
    EXPECT_EQ(raised[0].createdAt, now);
    EXPECT_FALSE(raised[0].notified);
    // With a single changed field the countries stand before the texts. The app appears as "Quick
    // Notes", the part of its stored name before the colon.
    EXPECT_EQ(raised[0].message,
              "Quick Notes changed its name on the App Store (United States and France): "
              "\u201CNotes\u201D \u2192 \u201CQuick Notes\u201D.");
}

TEST_F(RivalAlertsTest, NameAndSubtitleOfOneDayInOneMessage) {
    // The subtitle event is stored first, yet the message starts with the name: the order of the
    // fields does not follow the order of the events. With two fields, each part carries its own
    // countries.
    rig.event(notes, "us", ListingField::subtitle, "Fast", "Lists", "2025-03-07");
    rig.event(notes, "us", ListingField::name, "Notes", "Quick Notes", "2025-03-07");
    rig.event(notes, "fr", ListingField::name, "Notes", "Quick Notes", "2025-03-07");
    // Another day's change and an unwatched field stay out.
    rig.event(notes, "us", ListingField::subtitle, "Old", "Fast", "2025-03-06");
    rig.event(notes, "us", ListingField::keywords, "a", "b", "2025-03-07");
    raise({notes});

    const std::vector<Alert> raised = alerts();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].message,
              "Quick Notes changed its listing on the App Store: name \u201CNotes\u201D \u2192 "
              "\u201CQuick Notes\u201D (United States and France); subtitle \u201CFast\u201D \u2192 "
              "\u201CLists\u201D (United States).");
}

TEST_F(RivalAlertsTest, UnwatchedFieldsOwnAppsAndUnsavedAppsRaiseNothing) {
    // shortDescription belongs in this list because the app is on the App Store, where the
    // subtitle is watched instead. The subtitle event of the Google Play app below is the reverse
    // case.
    for (ListingField field : {ListingField::keywords, ListingField::version, ListingField::icon,
                               ListingField::descriptionHash, ListingField::shortDescription})
        rig.event(notes, "us", field, "a", "b", "2025-03-07");
    rig.event(play, "us", ListingField::subtitle, "a", "b", "2025-03-07");
    rig.event(mine, "us", ListingField::name, "a", "b", "2025-03-07");
    TrackedApp unsaved = notes;
    // The copy still has its store id and name but no row id, the key that ties events to an app.
    // It has to be passed over without an error.
    unsaved.id.reset();
    raise({notes, play, mine, unsaved});
    EXPECT_TRUE(alerts().empty());
}

TEST_F(RivalAlertsTest, GooglePlayShortDescriptionAndTitle) {
    TrackedApp titled = rig.app(Store::googlePlay, "com.example.titled", "Titled");
    // A missing earlier text is written as (empty) in the message, without quotation marks.
    rig.event(play, "us", ListingField::shortDescription, std::nullopt, "Notes, fast", "2025-03-07");
    // The same field that is called "name" in App Store messages is called "title" on Google Play.
    rig.event(titled, "de", ListingField::name, "Old", "New", "2025-03-07");
    raise({play, titled});

    // Keyed by subject, so the comparison does not depend on the order in which the alerts are
    // read.
    std::map<std::string, std::string> messages;
    for (const Alert& alert : alerts())
        messages[alert.subject] = alert.message;
    EXPECT_EQ(messages, (std::map<std::string, std::string>{
                            {"android:com.example.notes",
                             "Play Notes changed its short description on Google Play (United States): "
                             "(empty) \u2192 \u201CNotes, fast\u201D."},
                            {"android:com.example.titled",
                             "Titled changed its title on Google Play (Germany): \u201COld\u201D \u2192 "
                             "\u201CNew\u201D."},
                        }));
}

TEST_F(RivalAlertsTest, RaisingAgainFollowsTheDaysEvents) {
    rig.event(notes, "us", ListingField::name, "Notes", "Quick Notes", "2025-03-07");
    raise({notes});
    // at(0) throws when no alert was raised, which fails the test cleanly where an unchecked index
    // would read past the end.
    const Alert first = alerts().at(0);
    AlertStore::markNotified(*rig.db, {*first.id});

    // No new event: the delivered mark stays.
    raise({notes}, at("2025-03-07 10:00:00.000"));
    EXPECT_TRUE(alerts().at(0).notified);

    // The same change read in a new country: the message names it and the alert is delivered again.
    rig.event(notes, "gb", ListingField::name, "Notes", "Quick Notes", "2025-03-07");
    raise({notes}, at("2025-03-07 11:00:00.000"));
    const Alert again = alerts().at(0);
    // The alert is updated in place: the id and the creation time of 09:00 survive the raise at
    // 11:00, while the changed message clears the delivered mark.
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.createdAt, now);
    EXPECT_FALSE(again.notified);
    EXPECT_NE(again.message.find("(United States and United Kingdom)"), std::string::npos) << again.message;
}

TEST_F(RivalAlertsTest, RaiseThrowsTheDatabaseError) {
    // Without its table the events cannot be read. The error has to reach the caller, since an
    // empty result would look like a day without changes.
    rig.sql("DROP TABLE change_event");
    EXPECT_THROW(raise({notes}), SQLiteError);
}

TEST_F(RivalAlertsTest, ChangesBehindTheAlerts) {
    // Of these three events just the first is behind today's alert: the version is not a watched
    // field, and the French name change belongs to the day before.
    rig.event(notes, "us", ListingField::name, "Notes", "Quick Notes", "2025-03-07");
    rig.event(notes, "us", ListingField::version, "1.0", "1.1", "2025-03-07");
    rig.event(notes, "fr", ListingField::name, "Notes", "Quick Notes", "2025-03-06");
    raise({notes});
    // The two alerts added below exist in this list alone and have no id. changes() works from the
    // alerts it is given, matching them by kind and subject.
    std::vector<Alert> shown = alerts();
    // Not about a competitor, or about one no longer followed: no entry.
    shown.push_back(Alert{std::nullopt, today, AlertKind::competitorChanged, "ios:555", "Gone", now, false});
    shown.push_back(Alert{std::nullopt, today, AlertKind::appNotFound, "ios:123", "Missing", now, false});

    const auto changes = RivalAlerts::changes(shown, *rig.db);
    ASSERT_EQ(changes.size(), 1u);
    const std::vector<RivalChange>& behind = changes.at("ios:123");
    ASSERT_EQ(behind.size(), 1u);
    // The countries hold "us" alone: the same texts read in France a day earlier make a separate
    // change.
    EXPECT_EQ(behind[0], (RivalChange{notes, ListingField::name, "Notes", "Quick Notes", today, {"us"}}));
}

TEST_F(RivalAlertsTest, ChangesReadNothingWithoutACompetitorAlert) {
    // With the apps table gone any read would throw.
    rig.sql("DROP TABLE app");
    const std::vector<Alert> others = {
        Alert{std::nullopt, today, AlertKind::appNotFound, "ios:123", "Missing", now, false}};
    EXPECT_TRUE(RivalAlerts::changes(others, *rig.db).empty());
    // An empty list takes the same early way out as a list with no competitorChanged alert.
    EXPECT_TRUE(RivalAlerts::changes({}, *rig.db).empty());
}

}  // namespace
}  // namespace quorvel
