// Competitors' listing events grouped into changes, and one store's competitors read with them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/RivalChanges.h"
#include "QuorvelCore/Database/RivalStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// An App Store competitor whose store id comes from its row id, so 42 gives "s42". The optional
// label is the app's last field and, where present, takes the place of the name when apps are
// sorted.
TrackedApp rival(int64_t id, std::string name, std::optional<std::string> label = std::nullopt) {
    return TrackedApp{id,    Store::appStore, "s" + std::to_string(id), std::move(name),
                      false, std::move(label)};
}

// An event that was not saved, hence without an id. The default day lets a case spell out a date
// just where the day matters.
ChangeEvent event(int64_t appID, std::string country, ListingField field, std::optional<std::string> before,
                  std::optional<std::string> after, const std::string& on = "2025-03-07") {
    return ChangeEvent{std::nullopt,     appID,  std::move(country), field, std::move(before),
                       std::move(after), day(on)};
}

// "<app id>|<field>|<after>|<countries>" per change, in order.
std::vector<std::string> summary(const std::vector<RivalChange>& changes) {
    std::vector<std::string> out;
    for (const RivalChange& change : changes) {
        // A change of app 42 seen in three countries reads "42|2025-03-07|name|B|fr,gb,se". An app
        // without id is written as 0 and a missing new text as "-", so neither is dereferenced
        // while empty.
        std::string line = std::to_string(change.app.id.value_or(0)) + "|" + change.day.string() + "|" +
                           std::string(storedValue(change.field)) + "|" + change.after.value_or("-") + "|";
        // The comma goes before each country but the first, which leaves no trailing separator to
        // match in the expected texts.
        for (size_t i = 0; i < change.countries.size(); ++i)
            line += (i ? "," : "") + change.countries[i];
        out.push_back(line);
    }
    return out;
}

// The apps known to the grouping cases. Id 42 is the single entry, which is why the event of app 7
// finds no app and is dropped.
const std::map<int64_t, TrackedApp> one = {{42, rival(42, "Quick Notes")}};

TEST(RivalChangeID, JoinsAppDayFieldAndValues) {
    RivalChange change{rival(42, "Notes"), ListingField::subtitle, "Fast notes",
                       "Notes and lists",  day("2025-03-07"),      {"us"}};
    // The countries are not part of the id: "us" does not appear in it. A change later read in one
    // more country therefore keeps its id.
    EXPECT_EQ(change.id(), "42|2025-03-07|subtitle|Fast notes|Notes and lists");
    change.app.id.reset();
    change.before.reset();
    // Missing parts keep their place: no app id becomes 0 and no earlier text leaves two
    // separators side by side, so the remaining parts do not shift.
    EXPECT_EQ(change.id(), "0|2025-03-07|subtitle||Notes and lists");
}

TEST(RivalChangeShown, ByField) {
    struct Case {
        ListingField field;
        RivalChange::Shown shown;
    } cases[] = {
        {ListingField::name, RivalChange::Shown::words},
        {ListingField::rating, RivalChange::Shown::words},
        {ListingField::version, RivalChange::Shown::words},
        {ListingField::descriptionHash, RivalChange::Shown::rewritten},
        {ListingField::screenshotsHash, RivalChange::Shown::rewritten},
        {ListingField::icon, RivalChange::Shown::icon},
    };
    for (const Case& c : cases) {
        // The texts and countries are left empty on purpose: how a change is shown follows from
        // its field alone.
        RivalChange change{rival(1, "A"), c.field, {}, {}, day("2025-03-07"), {}};
        EXPECT_EQ(change.shown(), c.shown) << storedValue(c.field);
    }
}

// Events of one app, day and field with the same before and after text become one change that
// collects their countries. In the second case "C" comes first in the input with one country, but
// "B" leads with three.
TEST(RivalChangesGroup, OneChangePerTextWithItsCountries) {
    struct Case {
        const char* what;
        // The input order is deliberately not the expected one. Stored as gb, fr, se the countries
        // come out as fr, gb, se; the order is a fixed one and not alphabetical, as "fr,de,it" and
        // "us,fr" show.
        std::vector<ChangeEvent> events;
        // For the icon case the two addresses differ in their last part, the size and format, and
        // still count as the same picture. The address kept is that of the first event, the
        // 100x100 one.
        std::vector<std::string> expected;
    } cases[] = {
        {"countries in the shared order",
         {event(42, "gb", ListingField::name, "A", "B"), event(42, "fr", ListingField::name, "A", "B"),
          event(42, "se", ListingField::name, "A", "B")},
         {"42|2025-03-07|name|B|fr,gb,se"}},
        {"two new texts: the one seen in more countries first",
         {event(42, "us", ListingField::name, "A", "C"), event(42, "fr", ListingField::name, "A", "B"),
          event(42, "de", ListingField::name, "A", "B"), event(42, "it", ListingField::name, "A", "B")},
         {"42|2025-03-07|name|B|fr,de,it", "42|2025-03-07|name|C|us"}},
        {"identical events give the country once",
         {event(42, "us", ListingField::name, "A", "B"), event(42, "us", ListingField::name, "A", "B")},
         {"42|2025-03-07|name|B|us"}},
        {"an icon at other sizes is one change",
         {event(42, "us", ListingField::icon, "https://is1.example/image/thumb/a/b/100x100bb.png",
                "https://is1.example/image/thumb/c/d/100x100bb.png"),
          event(42, "fr", ListingField::icon, "https://is1.example/image/thumb/a/b/512x512bb.jpg",
                "https://is1.example/image/thumb/c/d/512x512bb.jpg")},
         {"42|2025-03-07|icon|https://is1.example/image/thumb/c/d/100x100bb.png|us,fr"}},
        {"fields in declaration order, newest day first",
         {event(42, "us", ListingField::version, "1", "2", "2025-03-06"),
          event(42, "us", ListingField::subtitle, "A", "B"), event(42, "us", ListingField::name, "A", "B")},
         {"42|2025-03-07|name|B|us", "42|2025-03-07|subtitle|B|us", "42|2025-03-06|version|2|us"}},
        {"an event of an unknown app is dropped", {event(7, "us", ListingField::name, "A", "B")}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summary(RivalChanges::group(c.events, one)), c.expected) << c.what;
}

// All events share one day and one field, so the apps alone decide the order. App 1 sorts by its
// label "Zeta", and "Notes: Quick Lists" sorts as "notes", which ties with app 4 and leaves the
// lower id first: 2, 5, 3, 4, 1.
TEST(RivalChangesGroup, AppsByLowerCasedDisplayNameThenID) {
    const std::map<int64_t, TrackedApp> apps = {
        {1, rival(1, "Anything", "Zeta")},
        {2, rival(2, "Something", "alpha")},
        {3, rival(3, "Notes: Quick Lists")},
        {4, rival(4, "notes")},
        {5, rival(5, "Mango")},
    };
    std::vector<ChangeEvent> events;
    // The ids are fed in mixed order, so neither the input order nor plain id order could pass for
    // the expected result.
    for (int64_t id : {1, 3, 5, 2, 4})
        events.push_back(event(id, "us", ListingField::name, "A", "B"));
    std::vector<int64_t> order;
    for (const RivalChange& change : RivalChanges::group(events, apps))
        order.push_back(*change.app.id);
    EXPECT_EQ(order, (std::vector<int64_t>{2, 5, 3, 4, 1}));
}

// One competitor store with two App Store competitors, an own app and a Google Play competitor.
class RivalChangesRead : public ::testing::Test {
  protected:
    testing::RivalRig rig;
    // Made before alpha, so a list in creation order would not match the followed apps expected
    // below.
    TrackedApp zeta = rig.app(Store::appStore, "20", "Zeta Notes");
    TrackedApp alpha = rig.app(Store::appStore, "10", "alpha: lists");
    TrackedApp mine = rig.app(Store::appStore, "30", "Mine", true);
    TrackedApp play = rig.app(Store::googlePlay, "com.example", "Play Notes");
    Day today = day("2025-03-31");
};

TEST_F(RivalChangesRead, FollowedChangesAndReadings) {
    rig.event(zeta, "us", ListingField::name, "Zeta", "Zeta Notes", "2025-03-02");
    rig.event(zeta, "fr", ListingField::name, "Zeta", "Zeta Notes", "2025-03-02");
    rig.event(alpha, "us", ListingField::subtitle, "Old", "New", "2025-03-01");
    // This event and the next must be left out of the result: one belongs to an own app, the other
    // to a competitor in a different store.
    rig.event(mine, "us", ListingField::name, "A", "B", "2025-03-02");
    rig.event(play, "us", ListingField::name, "A", "B", "2025-03-02");
    // An old snapshot in a third country. It sets zeta's first reading day but is too old for "gb"
    // to be among the countries recently read.
    rig.snapshot(zeta, "gb", "2025-02-01");
    rig.snapshot(zeta, "us", "2025-03-25");
    rig.snapshot(zeta, "fr", "2025-03-31");
    rig.snapshot(alpha, "us", "2025-03-21");  // ten days before today

    const RivalChanges changes = RivalChanges::read(*rig.db, Store::appStore, today);
    const std::string z = std::to_string(*zeta.id), a = std::to_string(*alpha.id);
    EXPECT_EQ(changes.store, Store::appStore);
    EXPECT_EQ(changes.followed, (std::vector<TrackedApp>{alpha, zeta}));
    // Newest day first: zeta's change of March 2 precedes alpha's of March 1, although alpha comes
    // first among the followed apps.
    EXPECT_EQ(summary(changes.all), (std::vector<std::string>{z + "|2025-03-02|name|Zeta Notes|us,fr",
                                                              a + "|2025-03-01|subtitle|New|us"}));
    // Each reading pairs the earliest snapshot day with the countries read lately. For zeta, us is
    // six days old and fr is from today, so both count; alpha's ten-day-old snapshot gives a day
    // but no country.
    EXPECT_EQ(changes.reading, (std::map<int64_t, ListingReading>{
                                   {*zeta.id, {day("2025-02-01"), {"us", "fr"}}},
                                   {*alpha.id, {day("2025-03-21"), {}}},
                               }));

    // 2025-03-02 is the 30th day counting today; 2025-03-01 is outside.
    EXPECT_EQ(summary(changes.recent()), (std::vector<std::string>{z + "|2025-03-02|name|Zeta Notes|us,fr"}));
    // Two events, one per country, count as one change.
    EXPECT_EQ(changes.recentCount(zeta), 1);
    EXPECT_EQ(changes.recentCount(alpha), 0);
    // The timeline is not cut to the recent days: alpha's change of March 1 is here although its
    // recent count is 0.
    EXPECT_EQ(summary(changes.timeline(alpha)),
              (std::vector<std::string>{a + "|2025-03-01|subtitle|New|us"}));
}

TEST_F(RivalChangesRead, OnlyTheAskedAppsAndNeverReadHaveNoReading) {
    rig.event(zeta, "us", ListingField::name, "A", "B", "2025-03-30");
    const RivalChanges onlyZeta =
        RivalChanges::read(*rig.db, Store::appStore, today, std::set<int64_t>{*zeta.id});
    EXPECT_EQ(onlyZeta.followed, std::vector<TrackedApp>{zeta});
    EXPECT_EQ(onlyZeta.all.size(), 1u);
    // An app without any snapshot has no entry at all, so a caller has to look it up with find and
    // expect nothing.
    EXPECT_TRUE(onlyZeta.reading.empty());

    // An empty set asks for no app, whereas leaving the argument out, as in the test above, asks
    // for every followed competitor of the store.
    const RivalChanges none = RivalChanges::read(*rig.db, Store::appStore, today, std::set<int64_t>{});
    EXPECT_TRUE(none.followed.empty());
    EXPECT_TRUE(none.all.empty());
    EXPECT_TRUE(none.reading.empty());
}

// Once the user's apps track searches, a competitor is followed only when it is measured on one: an app
// stored without its searches (a follow cut between its two writes) is neither counted nor shown.
TEST_F(RivalChangesRead, ACompetitorWithoutSearchesIsNotFollowed) {
    // This tracking of the own app is what brings the rule into force. The earlier tests track no
    // searches, and there competitors count as followed without them.
    const Phrase budget = rig.trackedOn(mine, Market::appStore("us", "en"), "budget", "2025-03-01");
    rig.track(zeta, budget, "2025-03-01");
    rig.event(alpha, "us", ListingField::name, "A", "B", "2025-03-30");
    const RivalChanges changes = RivalChanges::read(*rig.db, Store::appStore, today);
    EXPECT_EQ(changes.followed, std::vector<TrackedApp>{zeta});
    // Alpha's event is stored and recent, but changes are gathered for followed apps, so it drops
    // out together with its app.
    EXPECT_TRUE(changes.all.empty());
    // Naming alpha's id in the filter does not bring it back: the set narrows the followed apps
    // and never adds to them.
    EXPECT_EQ(
        RivalChanges::read(*rig.db, Store::appStore, today, std::set<int64_t>{*zeta.id, *alpha.id}).followed,
        std::vector<TrackedApp>{zeta});
}

TEST_F(RivalChangesRead, EventRowsThatDoNotReadAreSkipped) {
    rig.event(zeta, "us", ListingField::name, "A", "B", "2025-03-30");
    // Written as raw SQL because a ListingField cannot carry "tagline". The first row has a field
    // name that does not read, the second a day in another format.
    rig.sql("INSERT INTO change_event (app_id, country, field, before, after, day) VALUES (" +
            std::to_string(*zeta.id) + ", 'us', 'tagline', 'A', 'B', '2025-03-30'), (" +
            std::to_string(*zeta.id) + ", 'us', 'name', 'A', 'C', '30/03/2025')");
    const std::vector<RivalStore::RivalEvent> events =
        RivalStore::rivalChangeEvents(*rig.db, Store::appStore);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].app, zeta);
    // The text tells the rows apart: "B" belongs to the valid row, while "C" would mean that the
    // row with the unreadable day came through.
    EXPECT_EQ(events[0].change.after, std::optional<std::string>("B"));
}

}  // namespace
}  // namespace quorvel
