// The apps ranked ahead of the user's app, and countries by count.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Competitors/Rivals.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in Rival's
// namespace and outside the unnamed one below. The face is printed as yes or no: two rivals that
// differ just in its contents look alike in a failure message.
static void PrintTo(const Rival& rival, std::ostream* out) {
    *out << "{" << rival.storeID << ", \"" << rival.name << "\", ahead " << rival.ahead << ", best "
         << rival.best << ", face " << (rival.face ? "yes" : "no") << ", countries";
    for (const std::string& country : rival.countries)
        *out << " " << country;
    *out << "}";
}

namespace {

using testvalues::day;

// The day that ahead() is asked for. Lists of March 10 are today's, those of March 9 can stand in
// for them, and older ones are out of reach.
const Day today = day("2025-03-10");

// One store, one own app "mine" (storeID 100) tracked on one phrase in us and fr.
class RivalsAhead : public ::testing::Test {
  protected:
    testing::RivalRig rig;
    TrackedApp mine = rig.app(Store::appStore, "100", "Mine", true);
    Phrase us = rig.phrase(Market::appStore("us", "en"), "notes");
    Phrase fr = rig.phrase(Market::appStore("fr", "fr"), "notes fr");

    void SetUp() override {
        // Both phrases are tracked from well before today, so a test adds lists without dealing
        // with start days unless it is about them.
        rig.track(mine, us, "2025-03-01");
        rig.track(mine, fr, "2025-03-01");
    }

    // A result list of entries "id" or "id=name".
    void list(const Phrase& phrase, const std::string& on, const std::vector<std::string>& entries) const {
        std::vector<SearchEntry> stored;
        for (const std::string& entry : entries) {
            const size_t equals = entry.find('=');
            // An entry without "=" gets an empty name, which stands for a result whose name was
            // not met. The place of an entry is its position in the list.
            stored.push_back(
                equals == std::string::npos
                    ? SearchEntry{entry, "", std::nullopt}
                    : SearchEntry{entry.substr(0, equals), entry.substr(equals + 1), std::nullopt});
        }
        ObservationStore::saveSerp(*rig.db, day(on), *phrase.id, stored);
    }

    // The default limit of 6 is as large as the longest result expected without an explicit limit;
    // tests that list more apps pass their own.
    std::vector<Rival> ahead(int64_t limit = 6) const { return Rivals::ahead(*rig.db, mine, today, limit); }
};

TEST_F(RivalsAhead, CountsEveryEntryAboveTheApp) {
    // App 2 is above "100" in both lists, at places 2 and 1, which gives ahead 2 and best 1. App 1
    // is above it in us alone, since in fr it comes after. App 3 is below and never counted.
    list(us, "2025-03-10", {"1=One", "2=Two", "100=Mine", "3=Three"});
    list(fr, "2025-03-10", {"2=Deux", "100=Mine", "1=Un"});

    EXPECT_EQ(ahead(), (std::vector<Rival>{
                           {"2", "Two", std::nullopt, 2, 1, {"us", "fr"}},
                           {"1", "One", std::nullopt, 1, 1, {"us"}},
                       }));
}

TEST_F(RivalsAhead, AppMissingFromTheListIsBelowAllOfIt) {
    // The user's other own app keeps its place but is no rival.
    rig.app(Store::appStore, "200", "Other of mine", true);
    std::vector<std::string> entries;
    // Each store id equals its place, except for the own app "200" at place 4. That lets the loop
    // below compare best with the id and shows that later places do not move up by one.
    for (int place = 1; place <= 10; ++place)
        entries.push_back(place == 4 ? "200" : std::to_string(place) + "=App " + std::to_string(place));
    list(us, "2025-03-10", entries);

    // The limit is above the nine rivals expected, so a wrongly included tenth app would show up.
    const std::vector<Rival> rivals = ahead(20);
    ASSERT_EQ(rivals.size(), 9u);
    for (const Rival& rival : rivals) {
        EXPECT_EQ(rival.best, std::stoi(rival.storeID)) << rival.storeID;
        EXPECT_NE(rival.storeID, "200");
    }
}

TEST_F(RivalsAhead, OwnAppAtTheTopKeepsItsPlace) {
    rig.app(Store::appStore, "200", "Other of mine", true);
    // App 7 has a best of 2 although it is the sole rival: the other own app is left out of the
    // result but still takes up place 1.
    list(us, "2025-03-10", {"200", "7=Seven", "100"});
    EXPECT_EQ(ahead(), (std::vector<Rival>{{"7", "Seven", std::nullopt, 1, 2, {"us"}}}));
}

TEST_F(RivalsAhead, ListsThatAddNothing) {
    // Top of its list in us; in fr neither today nor yesterday has a list.
    list(us, "2025-03-10", {"100", "1=One"});
    // Two days old, so it is not used even though fr has nothing newer.
    list(fr, "2025-03-08", {"1=One", "100"});
    // Starts after today, and another store's market.
    Phrase later = rig.phrase(Market::appStore("de", "de"), "notizen");
    // Tracked from tomorrow on. The list stored for today would otherwise bring in app 5.
    rig.track(mine, later, "2025-03-11");
    list(later, "2025-03-10", {"5=Five", "100"});
    Phrase play = rig.phrase(Market::googlePlay("us", "en"), "notes play");
    // An App Store app tracked on a Google Play phrase: the markets differ, so the tracking is
    // passed over and app 6 does not appear.
    rig.track(mine, play, "2025-03-01");
    list(play, "2025-03-10", {"6=Six", "100"});

    EXPECT_EQ(ahead(), std::vector<Rival>{});
}

TEST_F(RivalsAhead, FallsBackToYesterdayPerPhrase) {
    // The choice of day is made per phrase: us has a list for today while fr falls back to March
    // 9. The older fr list stays unused, so "Trois" does not appear.
    list(us, "2025-03-10", {"1=One", "100"});
    list(fr, "2025-03-09", {"2=Deux", "100"});
    list(fr, "2025-03-08", {"3=Trois", "100"});
    std::vector<std::string> names;
    for (const Rival& rival : ahead())
        names.push_back(rival.name);
    // Both have ahead 1 and best 1, so the name decides and "Deux" comes before "One".
    EXPECT_EQ(names, (std::vector<std::string>{"Deux", "One"}));
}

TEST_F(RivalsAhead, AppWithoutIdOrNoLimitGivesNone) {
    list(us, "2025-03-10", {"1=One", "100"});
    TrackedApp unsaved = mine;
    unsaved.id.reset();
    // Without a row id there are no trackings to look up, and the answer is empty instead of an
    // error.
    EXPECT_EQ(Rivals::ahead(*rig.db, unsaved, today, 6), std::vector<Rival>{});
    EXPECT_EQ(ahead(0), std::vector<Rival>{});
    EXPECT_EQ(ahead(-1), std::vector<Rival>{});
    // The counterpart to the empty results above: with a limit of 1 the same data does give a
    // rival, so it was the limit that emptied them.
    EXPECT_EQ(ahead(1).size(), 1u);
}

TEST_F(RivalsAhead, TiesByNameThenStoreIDUnnamedFirst) {
    // All at place 1 of one list each: equal ahead and best.
    std::vector<Phrase> phrases;
    // Reversed on purpose, with the unnamed app in the middle. The last two names look alike but
    // differ in bytes, one composed and one decomposed.
    const std::vector<std::string> entries = {"9=Beta", "8=Alpha",         "7=Alpha",
                                              "6",      "5=\u00C9t\u00E9", "4=E\u0301te\u0301"};
    for (size_t i = 0; i < entries.size(); ++i) {
        Phrase phrase = rig.phrase(Market::appStore("us", "en"), "term " + std::to_string(i));
        rig.track(mine, phrase, "2025-03-01");
        list(phrase, "2025-03-10", {entries[i], "100"});
    }
    // Gives app 6 a stored name. Sorting uses the name met in the lists, which is empty here;
    // sorted as "Stored Six" the app would come after "Beta".
    StoreAppStore::saveStoreApps(*rig.db, {StoreApp{Store::appStore, "6", "us", "Stored Six", AppFace{},
                                                    today.startDate(Calendar::utc())}});

    std::vector<std::string> order;
    for (const Rival& rival : ahead())
        order.push_back(rival.storeID + ":" + rival.name);
    // The unnamed app sorts first and is shown under its stored name; the composed and decomposed
    // spellings of one name sort together, by store id.
    EXPECT_EQ(order, (std::vector<std::string>{"6:Stored Six", "7:Alpha", "8:Alpha", "9:Beta",
                                               "4:E\u0301te\u0301", "5:\u00C9t\u00E9"}));
}

TEST_F(RivalsAhead, NameComesFromTheFirstCountryOfTheOrder) {
    // Makes as many phrases as asked for in one country, each with a list that has app 7 above the
    // own app. The number of calls thus sets the rival's count for that country.
    auto countIn = [&](const std::string& country, int times, const std::string& name) {
        for (int i = 0; i < times; ++i) {
            Phrase phrase =
                rig.phrase(Market::appStore(country, "en"), country + " term " + std::to_string(i));
            rig.track(mine, phrase, "2025-03-01");
            list(phrase, "2025-03-10", {"7=" + name, "100"});
        }
    };
    // With 3 against 1, fr heads the rival's countries and gives the name. The us name would win
    // on equal counts, as the next test shows.
    countIn("fr", 3, "Carnet");
    countIn("us", 1, "Notebook");
    ASSERT_EQ(ahead().size(), 1u);
    EXPECT_EQ(ahead()[0].name, "Carnet");
    EXPECT_EQ(ahead()[0].countries, (std::vector<std::string>{"fr", "us"}));
}

TEST_F(RivalsAhead, EqualCountsTakeThePreferredCountrysName) {
    list(us, "2025-03-10", {"7=Notebook", "100"});
    list(fr, "2025-03-10", {"7=Carnet", "100"});
    ASSERT_EQ(ahead().size(), 1u);
    // One list each, so the counts tie and the fixed country order puts us before fr.
    EXPECT_EQ(ahead()[0].name, "Notebook");
}

TEST_F(RivalsAhead, FaceAndNameFromTheStoredStoreApp) {
    // Listed in fr alone. App 7 comes without a name and app 8 with one, so one test covers both
    // sources of the name.
    list(fr, "2025-03-10", {"7", "8=Named", "100"});
    const Instant seen = today.startDate(Calendar::utc());
    StoreAppStore::saveStoreApps(
        *rig.db,
        {
            StoreApp{Store::appStore, "7", "us", "Seven US", AppFace{"https://a.example/7us.png", 4.5, 10},
                     seen},
            StoreApp{Store::appStore, "7", "fr", "Sept", AppFace{"https://a.example/7fr.png", 4.0, 3}, seen},
            StoreApp{Store::appStore, "8", "us", "Eight", AppFace{std::nullopt, 3.0, std::nullopt}, seen},
        });
    const std::vector<Rival> rivals = ahead();
    ASSERT_EQ(rivals.size(), 2u);
    // The record of the rival's first country wins; a tallied name is kept over the stored one.
    EXPECT_EQ(rivals[0].name, "Sept");
    // The fr record wins although the us one was saved before it, because fr is where the rival
    // was seen.
    EXPECT_EQ(rivals[0].face, (AppFace{"https://a.example/7fr.png", 4.0, 3}));
    EXPECT_EQ(rivals[1].name, "Named");
    // App 8 has a record for us alone, a country where it was not met. Its face is still used,
    // with the missing icon and count left empty.
    EXPECT_EQ(rivals[1].face, (AppFace{std::nullopt, 3.0, std::nullopt}));

    // Without a record and without a name met, the store id is shown.
    list(us, "2025-03-10", {"9", "100"});
    // Index 1 follows from the order: apps 7 and 9 are both unnamed at place 1 and go by store id,
    // while app 8 has a best of 2 and comes last.
    EXPECT_EQ(ahead()[1], (Rival{"9", "9", std::nullopt, 1, 1, {"us"}}));
}

// The tallies as a plain walk of both days' whole lists in tracking order makes them: the names
// met first decide even when the lists are read by phrase id.
std::map<std::string, std::pair<int64_t, std::map<std::string, std::string>>> plainTallies(
    const testing::RivalRig& rig, const TrackedApp& app) {
    const auto todays = ObservationStore::serps(*rig.db, today);
    const auto yesterdays = ObservationStore::serps(*rig.db, today.adding(-1));
    std::map<std::string, std::pair<int64_t, std::map<std::string, std::string>>> tallies;
    // The order of this walk matters, because the first name met for a country is the one that is
    // kept.
    for (const TrackingRow& row : rig.db->trackings(*app.id)) {
        auto list = todays.find(*row.phrase.id);
        if (list == todays.end())
            list = yesterdays.find(*row.phrase.id);
        if (list == yesterdays.end())
            continue;
        for (const SearchEntry& entry : list->second) {
            // Stops at the app itself, so entries below it are not counted. When the app is
            // missing the loop runs to the end and the whole list counts as ahead.
            if (entry.id == app.storeID)
                break;
            // The first access creates an entry with count 0 and no names. Each entry adds one, so
            // an id that stands twice in a list counts twice.
            auto& [ahead, names] = tallies[entry.id];
            ++ahead;
            // An empty name is stored too and replaced by the first real one. Each country met
            // therefore has a key, which the names.at(country) of the test below relies on.
            if (std::string& name = names[row.phrase.market.country]; name.empty())
                name = entry.name;
        }
    }
    return tallies;
}

TEST_F(RivalsAhead, NamesAndCountsAreThoseOfAWalkInTrackingOrder) {
    // Made in reverse: the phrase tracked first has the larger id.
    Phrase zeta = rig.phrase(Market::appStore("us", "en"), "zeta");
    Phrase alpha = rig.phrase(Market::appStore("us", "en"), "alpha");
    rig.track(mine, zeta, "2025-03-01");
    rig.track(mine, alpha, "2025-03-01");
    // App 1 collects 4: once here, twice in alpha's list and once in fr, where the own app is
    // missing. App 2 also reaches 4, with yesterday's us list as one of its four.
    list(zeta, "2025-03-10", {"1=One Z", "2", "3=Three", "100=Mine", "4=Four"});
    list(alpha, "2025-03-10", {"2", "1=One A", "1=One again", "100=Mine"});
    list(us, "2025-03-09", {"2=Two yesterday", "5=Five", "100=Mine"});
    list(us, "2025-03-08", {"6=Six"});
    list(fr, "2025-03-10", {"2=Deux", "3", "1=Un"});
    const auto plain = plainTallies(rig, mine);
    const std::vector<Rival> rivals = ahead(10);
    // Equal sizes together with the lookup of each rival by at(), which throws on an unknown id,
    // show that both sides hold the same apps.
    ASSERT_EQ(rivals.size(), plain.size());
    for (const Rival& rival : rivals) {
        const auto& [count, names] = plain.at(rival.storeID);
        EXPECT_EQ(rival.ahead, count) << rival.storeID;
        // Takes the first real name in the rival's own country order. With none found the store id
        // is expected, as no store app is saved in this test.
        std::string name;
        for (const std::string& country : rival.countries)
            if (name.empty())
                name = names.at(country);
        EXPECT_EQ(rival.name, name.empty() ? rival.storeID : name) << rival.storeID;
    }
    // Ahead and best are equal for the first two, so "One A" comes before "Two yesterday". "One A"
    // is from alpha's list, which is walked before zeta's although zeta was tracked first.
    EXPECT_EQ(rivals[0], (Rival{"1", "One A", std::nullopt, 4, 1, {"us", "fr"}}));
    EXPECT_EQ(rivals[1], (Rival{"2", "Two yesterday", std::nullopt, 4, 1, {"us", "fr"}}));
}

TEST_F(RivalsAhead, RivalsOfEachDayAndTie) {
    // "x" is tracked by another app only: its lists count for that app, not for "mine".
    const TrackedApp other = rig.app(Store::appStore, "300", "Someone", false);
    const Phrase x = rig.phrase(Market::appStore("us", "en"), "x");
    rig.track(other, x, "2025-03-01");
    struct Listed {
        // Points at a fixture member or at the local phrase above; both outlive the cases.
        const Phrase* phrase;
        std::string day;
        std::vector<std::string> entries;
    };
    struct Case {
        std::string name;
        std::vector<Listed> lists;
        std::vector<Rival> expected;
    };
    // In the first case app 1 is at place 2 in both lists: ahead 2, best 2. The two spellings of
    // one id remain separate rivals and tie in name, so the bytes decide. In the second, fr has a
    // list for today, so "Quatre" from the day before is not read.
    const std::vector<Case> cases = {
        {"store ids composing alike tie by their bytes, the day before stands in per phrase",
         {{&us, "2025-03-10", {"e\u0301=Same", "1=One", "100"}},
          {&fr, "2025-03-09", {"\u00E9=Same", "1=Un", "100", "2=Two"}},
          {&fr, "2025-03-08", {"3=Three", "100"}},
          {&x, "2025-03-10", {"2=Two", "100"}}},
         {{"1", "One", std::nullopt, 2, 2, {"us", "fr"}},
          {"e\u0301", "Same", std::nullopt, 1, 1, {"us"}},
          {"\u00E9", "Same", std::nullopt, 1, 1, {"fr"}}}},
        {"today's lists of both phrases; the other app's phrase adds nothing",
         {{&us, "2025-03-10", {"2=Two", "1=One", "100"}},
          {&fr, "2025-03-10", {"1=Un", "2=Deux", "3=Trois", "100"}},
          {&fr, "2025-03-09", {"4=Quatre", "100"}},
          {&x, "2025-03-10", {"5=Five", "3=Three", "100"}}},
         {{"1", "One", std::nullopt, 2, 1, {"us", "fr"}},
          {"2", "Two", std::nullopt, 2, 1, {"us", "fr"}},
          {"3", "Trois", std::nullopt, 1, 3, {"fr"}}}},
    };
    for (const Case& c : cases) {
        for (const Listed& listed : c.lists)
            list(*listed.phrase, listed.day, listed.entries);
        EXPECT_EQ(ahead(), c.expected) << c.name;
        // Both cases share the fixture's database, so the lists of one are emptied before the next
        // stores its own.
        for (const Listed& listed : c.lists)
            list(*listed.phrase, listed.day, {});
    }
}

// The larger count goes first and a tie follows the fixed country order. With de 3, fr 2 and us 2
// the result is de, us, fr, where an alphabetical tie would have put fr before us.
TEST(RivalsByCount, LargestFirstThenCountryOrder) {
    struct Case {
        std::map<std::string, int64_t> counts;
        std::vector<std::string> expected;
    } cases[] = {
        {{{"fr", 2}, {"us", 2}, {"de", 3}}, {"de", "us", "fr"}},
        {{{"se", 1}, {"at", 1}}, {"at", "se"}},
        {{{"zz", 1}, {"aa", 1}}, {"aa", "zz"}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rivals::byCount(c.counts), c.expected);
}

}  // namespace
}  // namespace quorvel
