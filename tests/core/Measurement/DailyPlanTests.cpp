/*
 * Checks how a day's plan is made from tracking rows: the rows that count are grouped by phrase
 * id, and each phrase yields three slots, one per sample, that carry all the apps tracking it.
 * Everything is built from plain values, with no database or clock, so a result depends only on
 * the day and the rows passed in. Small builders make the rows, and two helpers reduce slots to
 * ids so that order can be compared directly. The order matters throughout: phrases and apps both
 * ascend by id, and apps without an id come first.
 */
#include "QuorvelCore/Measurement/DailyPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "support/Values.h"

namespace DailyPlanTests {

using namespace quorvel;
using testvalues::day;

const Market us = Market::on(Store::appStore, "us", "en");

// The store id is derived from the id, so id 4 gives "14" and a missing id gives "10". Rows with
// the same id thus share a store id, and only the name tells them apart.
TrackedApp app(std::optional<int64_t> id, std::string name = "App") {
    return TrackedApp{id,    Store::appStore, "1" + std::to_string(id.value_or(0)), std::move(name),
                      false, std::nullopt};
}

Phrase phrase(std::optional<int64_t> id, std::string text = "photo editor", Market market = us) {
    return Phrase{id, 1, std::move(market), std::move(text)};
}

// The default start lies before 10 March, the day most tests plan for, so a row counts unless the
// test gives a later start.
TrackingRow row(TrackedApp tracked, Phrase searched, const char* since = "2024-03-01") {
    return TrackingRow{std::move(tracked), std::move(searched), Concept{1, "photo"}, day(since)};
}

// Keeps the slot's order and its missing ids, so one comparison checks both which apps are there
// and how they are sorted.
std::vector<std::optional<int64_t>> appIDs(const Slot& slot) {
    std::vector<std::optional<int64_t>> ids;
    for (const auto& tracked : slot.apps)
        ids.push_back(tracked.id);
    return ids;
}

// "phrase id/sample" of every slot, in order.
std::vector<std::string> order(const std::vector<Slot>& slots) {
    std::vector<std::string> keys;
    for (const auto& slot : slots)
        keys.push_back(std::to_string(slot.phrase.id.value_or(-1)) + "/" + std::to_string(slot.sample));
    return keys;
}

// Three ways to owe nothing: no rows, a row that starts the day after, and a row whose phrase has
// no id yet even though its start day is long past.
TEST(DailyPlan, NothingIsOwedWithoutCountedRows) {
    EXPECT_TRUE(DailyPlan::slots(day("2024-03-10"), {}).empty());
    EXPECT_TRUE(DailyPlan::slots(day("2024-03-10"), {row(app(1), phrase(5), "2024-03-11")}).empty());
    EXPECT_TRUE(
        DailyPlan::slots(day("2024-03-10"), {row(app(1), phrase(std::nullopt), "2024-01-01")}).empty());
}

// The start day itself counts. The cases cross month and year borders because comparing parts in
// the wrong order would pass on simpler dates: 1 January 2025 has a lower month and day than 31
// December 2024, yet it is later and must not count.
TEST(DailyPlan, ARowCountsFromItsStartDay) {
    struct Case {
        const char* since;
        const char* day;
        bool counts;
    };
    const Case cases[] = {
        {"2024-03-10", "2024-03-10", true},  // added today, measured today
        {"2024-03-09", "2024-03-10", true},  {"2023-12-31", "2024-01-01", true},  // the year decides first
        {"2024-02-29", "2024-03-01", true},  {"2024-03-11", "2024-03-10", false},
        {"2024-02-01", "2024-01-31", false},  // the month before the day
        {"2025-01-01", "2024-12-31", false},
    };
    for (const auto& c : cases) {
        const auto slots = DailyPlan::slots(day(c.day), {row(app(1), phrase(5), c.since)});
        // A single counted phrase gives one slot per daily sample, so 3 or 0 tells whether the row
        // was counted.
        EXPECT_EQ(slots.size(), c.counts ? 3u : 0u) << c.since << " on " << c.day;
    }
}

// Apps 9, none and 2 are sorted to none, 2, 9 in every slot. Phrase 6 starts on 20 March and must
// add neither a slot nor its app 3.
TEST(DailyPlan, OnePhraseGivesThreeSlotsForAllItsApps) {
    const Day today = day("2024-03-10");
    const auto slots = DailyPlan::slots(
        today, {
                   row(app(9), phrase(5)), row(app(std::nullopt, "Draft"), phrase(5)), row(app(2), phrase(5)),
                   row(app(3), phrase(6), "2024-03-20"),  // not yet tracked
               });
    ASSERT_EQ(slots.size(), 3u);
    for (int64_t sample = 0; sample < DailyPlan::samplesPerDay; ++sample) {
        const Slot& slot = slots[static_cast<size_t>(sample)];
        EXPECT_EQ(slot.day, today);
        EXPECT_EQ(slot.phrase, phrase(5));
        EXPECT_EQ(slot.sample, sample);
        EXPECT_EQ(appIDs(slot), (std::vector<std::optional<int64_t>>{std::nullopt, 2, 9}));
    }
}

// Sorting by id has to be stable and must not merge duplicates. The rows come as first, b, again,
// a; the two without an id move ahead as b, a, and the two with id 4 follow as first, again.
TEST(DailyPlan, AppsKeepRowOrderAmongEqualIdsAndDuplicates) {
    const auto slots = DailyPlan::slots(day("2024-03-10"), {
                                                               row(app(4, "first"), phrase(5)),
                                                               row(app(std::nullopt, "b"), phrase(5)),
                                                               row(app(4, "again"), phrase(5)),
                                                               row(app(std::nullopt, "a"), phrase(5)),
                                                           });
    ASSERT_EQ(slots.size(), 3u);
    std::vector<std::string> names;
    for (const auto& tracked : slots[0].apps)
        names.push_back(tracked.name);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "first", "again"}));
}

// The ids are ordered as numbers: sorted as text, 19 and 42 would come before 7. All samples of
// one phrase come before the next phrase starts.
TEST(DailyPlan, PhrasesInAscendingIdOrderWithTheirSamplesTogether) {
    const auto slots = DailyPlan::slots(day("2024-03-10"), {
                                                               row(app(1), phrase(42)),
                                                               row(app(1), phrase(7)),
                                                               row(app(2), phrase(19)),
                                                           });
    EXPECT_EQ(order(slots), (std::vector<std::string>{"7/0", "7/1", "7/2", "19/0", "19/1", "19/2", "42/0",
                                                      "42/1", "42/2"}));
}

// Grouping goes by phrase id, never by text, so equal wording in two markets gives six slots.
// Slots 0 to 2 belong to phrase 3, which makes slot 3 the first one of phrase 4.
TEST(DailyPlan, TheSameTextInTwoMarketsIsTwoSearches) {
    const auto slots = DailyPlan::slots(
        day("2024-03-10"), {
                               row(app(1), phrase(3, "notes", us)),
                               row(app(1), phrase(4, "notes", Market::googlePlay("br", "pt-br"))),
                           });
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(slots[0].phrase.market, us);
    EXPECT_EQ(slots[3].phrase.market.key(), "android:br");
}

// When rows disagree about a phrase, the copy in the later row wins, but the apps of both rows are
// kept.
TEST(DailyPlan, TheLatestCopyOfAPhraseIsCarried) {
    const auto slots = DailyPlan::slots(day("2024-03-10"), {
                                                               row(app(1), phrase(3, "old text")),
                                                               row(app(2), phrase(3, "new text")),
                                                           });
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[2].phrase.text, "new text");
    EXPECT_EQ(appIDs(slots[2]), (std::vector<std::optional<int64_t>>{1, 2}));
}

// Two phrases with three samples each give six different values, so none collapse in the set. A
// lookup needs an equal hash and an equal value: the unchanged copy is found, and adding one app
// to it is enough to lose it.
TEST(DailyPlan, SlotsAreDistinctValuesThatHashByEveryField) {
    const auto slots = DailyPlan::slots(day("2024-03-10"), {row(app(1), phrase(3)), row(app(2), phrase(4))});
    const std::unordered_set<Slot> set(slots.begin(), slots.end());
    EXPECT_EQ(set.size(), 6u);

    Slot other = slots[0];
    EXPECT_TRUE(set.contains(other));
    other.apps.push_back(app(5));
    EXPECT_NE(other, slots[0]);
    EXPECT_FALSE(set.contains(other));
}

}  // namespace DailyPlanTests
