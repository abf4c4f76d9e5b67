// The name watch page's content: texts, strips, charts and runs made from one detail.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/NameWatchDetail.h"
#include "QuorvelCore/Strings/Ratings.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/NameWatchPage.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::at;
using testvalues::day;
using WatchStanding = NameWatchDetail::Standing;
using Range = NameWatchPage::Range;

// The standings used throughout. The last two differ: out_ is a day that was searched without the
// app among the top results, blank a day without any search.
const WatchStanding in1 = WatchStanding::at(1);
const WatchStanding out_ = WatchStanding::notInTop();
const WatchStanding blank = WatchStanding::notSearched();

// The store id has to match the result marked as yours in country(). The part of the name before
// the colon is what the page uses as the short name.
TrackedApp myApp(Store store = Store::appStore) {
    return TrackedApp{7, store, "111", "Notes: Daily Journal", true, {}};
}

// Takes your standing first and the other app's second, an order that every list of days below
// depends on.
NameWatchDetail::Point point(const std::string& on, WatchStanding yours, WatchStanding theirs) {
    return {day(on), yours, theirs};
}

// The other app is first with a rating count, yours second without one. Over the two days you go
// from 1st to 2nd and the other app from 3rd to 1st. newSince and searchedAt stay unset for the
// tests that need them.
NameWatchDetail::Country country(const std::string& code = "us") {
    NameWatchDetail::Country made;
    made.market = "ios:" + code;
    made.country = code;
    made.term = "Notes";
    made.searchedOn = day("2025-03-14");
    made.results = {{1, "999", "Other Notes", 1234, false, true},
                    {2, "111", "Notes: Daily Journal", {}, true, false}};
    made.days = {point("2025-03-13", in1, WatchStanding::at(3)),
                 point("2025-03-14", WatchStanding::at(2), in1)};
    return made;
}

// Today is also the day country() was searched on, so a strip's note speaks of today unless a test
// moves one of them.
NameWatchDetail detail() {
    NameWatchDetail made;
    made.app = myApp();
    made.storeID = "999";
    made.name = "Other Notes";
    made.today = day("2025-03-14");
    made.countries = {country()};
    return made;
}

// The flag says whether the day's summary has carried the alert, which decides the wording of the
// told text. The day, 12 March, is earlier than the days in country(), so a lead made from it can
// be told apart.
Alert nameAlert(bool notified) {
    Alert alert;
    alert.id = 3;
    alert.day = day("2025-03-12");
    alert.kind = AlertKind::anotherAppOnName;
    alert.subject = "ios:111|999";
    alert.notified = notified;
    return alert;
}

// A range holds its first index and the one after its last. In the first case days 1 and 2 are
// out, giving {1, 3}; the blank day 3 ends that run, and day 4 alone gives {4, 5}. Lines join
// ranked days whatever the rank, so 1st and 4th make {0, 2} and 9th makes a run too.
TEST(NameWatchPageRuns, OutAndLinesCloseMaximalRuns) {
    struct Case {
        std::vector<WatchStanding> standings;
        std::vector<Range> out;
        std::vector<Range> lines;
    };
    const std::vector<Case> cases = {
        {{in1, out_, out_, blank, out_}, {{1, 3}, {4, 5}}, {{0, 1}}},
        {{}, {}, {}},
        {{out_, out_, out_}, {{0, 3}}, {}},
        {{in1, WatchStanding::at(4), blank, WatchStanding::at(9)}, {}, {{0, 2}, {3, 4}}},
        {{blank, blank}, {}, {}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(NameWatchPage::out(one.standings), one.out);
        EXPECT_EQ(NameWatchPage::lines(one.standings), one.lines);
    }
}

// Of the four standings, 4th and 2nd count as in the top 5 with 2nd the best, one is out and one
// has no search. The 14 is the length of the window, not of the list. Without any ranked day the
// sentence is the short one, even if some days were out.
TEST(NameWatchPageSummary, CountsTheDaysAndTheBestRank) {
    EXPECT_EQ(NameWatchPage::summary({WatchStanding::at(4), out_, WatchStanding::at(2), blank}, "Other"),
              "Other: in the top 5 on 2 of 14 days (best 2nd), out of it on 1, no search on 1.");
    EXPECT_EQ(NameWatchPage::summary({}, "Other"), "Other: never in the top 5 in 14 days.");
    EXPECT_EQ(NameWatchPage::summary({out_, out_}, "Other"), "Other: never in the top 5 in 14 days.");
}

// Google Play takes the id and a capitalised country as query values; the App Store and the Mac
// take the country in lower case in the path, with "id" before the store id.
TEST(NameWatchPageListing, StorePagesWithTheCountry) {
    EXPECT_EQ(NameWatchPage::listingAddress(Store::googlePlay, "com.other.notes", "fr"),
              "https://play.google.com/store/apps/details?id=com.other.notes&gl=FR");
    EXPECT_EQ(NameWatchPage::listingAddress(Store::appStore, "999", "fr"),
              "https://apps.apple.com/fr/app/id999");
    EXPECT_EQ(NameWatchPage::listingAddress(Store::mac, "999", "us"), "https://apps.apple.com/us/app/id999");
    // A store id from a request can never add to the address's query or path.
    EXPECT_EQ(NameWatchPage::listingAddress(Store::googlePlay, "a&x=1", "us"),
              "https://play.google.com/store/apps/details?id=a%26x%3D1&gl=US");
    // The slashes are encoded and the dots left as they are, so the whole id remains one path
    // segment.
    EXPECT_EQ(NameWatchPage::listingAddress(Store::appStore, "1/../x", "us"),
              "https://apps.apple.com/us/app/id1%2F..%2Fx");
}

TEST(NameWatchPageMake, TextsOfAFullDetail) {
    NameWatchDetail full = detail();
    full.countries[0].newSince = day("2025-03-13");
    full.countries[0].searchedAt = at("2025-03-14 08:05:00.000");  // 09:05 in Paris
    full.alert = nameAlert(false);
    // The second argument names where the summary is sent and shows up in the told text.
    const NameWatchPage page = NameWatchPage::make(full, "hooks.slack.com");

    // "Notes: Daily Journal" is cut at the colon; the other app's name has none and stays whole.
    EXPECT_EQ(page.yourName, "Notes");
    EXPECT_EQ(page.theirName, "Other Notes");
    EXPECT_EQ(page.back, Strings::NameWatchDetail::back("Notes"));
    EXPECT_EQ(page.title, "Other Notes now shows up when people search “Notes”");
    EXPECT_EQ(page.follow, "Follow Other Notes");
    // The since sentence lists just the countries that have a newSince day, and the store's
    // explanation follows after a space.
    EXPECT_EQ(page.lead, Strings::NameWatchDetail::since(day("2025-03-13"), {"us"}) + " " +
                             Strings::NameWatchDetail::why(Store::appStore));
    EXPECT_EQ(page.listing, "https://apps.apple.com/us/app/id999");
    EXPECT_EQ(page.dismiss, "Dismiss");
    EXPECT_EQ(page.told,
              "You were told in To Watch. The day’s summary will say it too and will be sent to "
              "hooks.slack.com.");
    EXPECT_EQ(page.empty, std::nullopt);

    ASSERT_EQ(page.strips.size(), 1u);
    const NameWatchPage::Strip& strip = page.strips[0];
    EXPECT_EQ(strip.id, "ios:us|Notes");
    EXPECT_EQ(strip.country, "us");
    EXPECT_EQ(strip.countryName, Strings::countryName("us"));
    EXPECT_EQ(strip.note, "Searched today at 09:05");
    EXPECT_EQ(strip.absent, std::nullopt);
    ASSERT_EQ(strip.cards.size(), 2u);
    // The other app's card carries the day it appeared, yours the word "You". A missing rating
    // count is told in words and not shown as zero.
    EXPECT_EQ(strip.cards[0].tag, Strings::NameWatchDetail::newSince(day("2025-03-13")));
    EXPECT_EQ(strip.cards[0].ratings, Strings::Ratings::count(1234));
    EXPECT_EQ(strip.cards[1].tag, "You");
    EXPECT_EQ(strip.cards[1].ratings, "No ratings read");

    ASSERT_EQ(page.charts.size(), 1u);
    const NameWatchPage::Chart& chart = page.charts[0];
    // The marker sits at index 0, as 13 March is the first day of the chart, and at rank 3, the
    // other app's standing on that day.
    EXPECT_EQ(chart.firstSeen,
              (NameWatchPage::FirstSeen{0, 3, Strings::NameWatchDetail::firstSeen(day("2025-03-13"), 3)}));
    EXPECT_EQ(chart.start, Strings::shortDay(day("2025-03-13")));
    EXPECT_EQ(chart.end, Strings::shortDay(day("2025-03-14")));
    EXPECT_FALSE(chart.yoursOut);
    EXPECT_FALSE(chart.unsearched);
    // The other app's lane is there even with no out days; yours is left out unless you were out
    // on some day.
    EXPECT_EQ(chart.lanes, (std::vector<NameWatchPage::Lane>{{"Other Notes", false, {}}}));
    EXPECT_EQ(chart.summary,
              "Other Notes: in the top 5 on 2 of 14 days (best 1st). "
              "Notes: in the top 5 on 2 of 14 days (best 1st).");
}

// The store id stands in for the missing name wherever the name would appear, and without a
// country the listing falls back to the US.
TEST(NameWatchPageMake, ADetailWithoutCountriesOrName) {
    NameWatchDetail bare = detail();
    bare.name.reset();
    bare.countries.clear();
    bare.app.store = Store::googlePlay;
    bare.storeID = "com.other";
    const NameWatchPage page = NameWatchPage::make(bare, std::nullopt);
    EXPECT_TRUE(page.strips.empty());
    EXPECT_TRUE(page.charts.empty());
    EXPECT_EQ(page.empty, Strings::NameWatchDetail::nothingKept());
    EXPECT_EQ(page.listing, "https://play.google.com/store/apps/details?id=com.other&gl=US");
    EXPECT_EQ(page.theirName, "com.other");
    EXPECT_EQ(page.follow, "Follow com.other");
    EXPECT_EQ(page.title, Strings::NameWatchDetail::title("com.other", std::nullopt));
    // No since day: the store's explanation alone, without a leading space.
    EXPECT_EQ(page.lead, Strings::NameWatchDetail::why(Store::googlePlay));
    // Both texts depend on an alert, and this detail has none.
    EXPECT_EQ(page.dismiss, std::nullopt);
    EXPECT_EQ(page.told, std::nullopt);
}

// With the alert already notified the text looks back on the summary and names no address, so none
// is passed.
TEST(NameWatchPageMake, AnAlertTheSummaryCarried) {
    NameWatchDetail told = detail();
    told.alert = nameAlert(true);
    const NameWatchPage page = NameWatchPage::make(told, std::nullopt);
    EXPECT_EQ(page.told, "You were told in To Watch and in the day’s summary.");
    // Without a newSince day the alert's day leads.
    EXPECT_EQ(page.lead, Strings::NameWatchDetail::since(day("2025-03-12"), {}) + " " +
                             Strings::NameWatchDetail::why(Store::appStore));
}

TEST(NameWatchPageMake, StripsOfResultsWithoutTheOtherApp) {
    NameWatchDetail gone = detail();
    gone.name.reset();
    // The ranks lie on either side of the limit of 5: the 5th card is still within it, the 6th is
    // marked as beyond. Neither is the watched app, so the strip gets its absent text.
    gone.countries[0].results = {{5, "111", "Notes", {}, true, false}, {6, "555", "Third", 10, false, false}};
    gone.countries[0].searchedOn = day("2025-03-10");
    const NameWatchPage page = NameWatchPage::make(gone, std::nullopt);
    const NameWatchPage::Strip& strip = page.strips[0];
    EXPECT_EQ(strip.absent, Strings::NameWatchDetail::notThereNow("999"));
    EXPECT_FALSE(strip.cards[0].beyond);
    EXPECT_TRUE(strip.cards[1].beyond);
    EXPECT_EQ(strip.cards[1].tag, std::nullopt);
    EXPECT_EQ(strip.note,
              Strings::NameWatchDetail::searched(day("2025-03-10"), day("2025-03-14"), std::nullopt));
}

TEST(NameWatchPageMake, ChartLanesMarkersAndEmptyPoints) {
    NameWatchDetail shown = detail();
    NameWatchDetail::Country& first = shown.countries[0];
    // Yours reads 1st, out, 2nd and the other app's out, no search, out. The day without a search
    // splits the other app's lane into {0, 1} and {2, 3}, while yours is the single {1, 2}.
    first.days = {point("2025-03-12", in1, out_), point("2025-03-13", out_, blank),
                  point("2025-03-14", WatchStanding::at(2), out_)};
    first.newSince = day("2025-03-13");  // the other app was not ranked that day: no marker
    // A country whose days are empty still gets a chart, with empty start and end texts and the
    // other app's lane.
    NameWatchDetail::Country empty = country("fr");
    empty.days.clear();
    shown.countries.push_back(empty);
    const NameWatchPage page = NameWatchPage::make(shown, std::nullopt);

    const NameWatchPage::Chart& chart = page.charts[0];
    EXPECT_EQ(chart.firstSeen, std::nullopt);
    EXPECT_TRUE(chart.yoursOut);
    EXPECT_TRUE(chart.unsearched);
    EXPECT_EQ(chart.lanes, (std::vector<NameWatchPage::Lane>{{"Other Notes", false, {{0, 1}, {2, 3}}},
                                                             {"Notes", true, {{1, 2}}}}));

    const NameWatchPage::Chart& none = page.charts[1];
    EXPECT_EQ(none.start, "");
    EXPECT_EQ(none.end, "");
    EXPECT_FALSE(none.yoursOut);
    EXPECT_FALSE(none.unsearched);
    EXPECT_EQ(none.lanes, (std::vector<NameWatchPage::Lane>{{"Other Notes", false, {}}}));
    EXPECT_EQ(none.summary,
              "Other Notes: never in the top 5 in 14 days. Notes: never in the top 5 in 14 days.");
    // Two countries searched on the same term: the title still names it.
    EXPECT_EQ(page.title, "Other Notes now shows up when people search “Notes”");
}

// 1 March comes before the first day of the chart, 13 March, so there is no index for the marker
// to stand at.
TEST(NameWatchPageMake, AMarkerOutsideTheShownDaysIsDropped) {
    NameWatchDetail shown = detail();
    shown.countries[0].newSince = day("2025-03-01");
    EXPECT_EQ(NameWatchPage::make(shown, std::nullopt).charts[0].firstSeen, std::nullopt);
}

// Equality reaches down to the texts of the cards: one rating more, 1235 for 1234, makes the pages
// differ.
TEST(NameWatchPageMake, EqualDetailsMakeEqualPages) {
    const NameWatchDetail one = detail();
    EXPECT_EQ(NameWatchPage::make(one, "a.example"), NameWatchPage::make(one, "a.example"));
    NameWatchDetail other = one;
    other.countries[0].results[0].ratingCount = 1235;
    EXPECT_NE(NameWatchPage::make(one, "a.example"), NameWatchPage::make(other, "a.example"));
}

// The page over what the name watch reader gathers from stored searches.
TEST(NameWatchPageMake, FromADetailReadFromTheDatabase) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // The upsert supplies the app id that the stored searches are kept under.
    const TrackedApp app = db->upsert(TrackedApp{std::nullopt, Store::appStore, "111", "Notes", true, {}});
    // Keeps the ranks of one day as a complete search for the term "Notes" and flags the row with
    // store id 111 as your own.
    const auto keep = [&](const std::string& on, const std::vector<std::pair<std::string, int64_t>>& ranks) {
        std::vector<NameResult> rows;
        for (const auto& [storeID, rank] : ranks)
            rows.push_back(NameResult{day(on), "ios:us", *app.id, "Notes", 0, rank, storeID, std::nullopt,
                                      storeID == "111"});
        NameWatchStore::keepNameSearch(*db, rows, day(on), "ios:us", *app.id, "Notes");
    };
    // No search is kept for 13 March, and the other app is missing from the search of 12 March, so
    // it first appears on 14 March.
    keep("2025-03-12", {{"111", 1}, {"222", 2}});
    keep("2025-03-14", {{"999", 1}, {"111", 7}});

    const std::optional<NameWatchDetail> read = NameWatch::detail(*db, app, "999", day("2025-03-14"));
    ASSERT_TRUE(read);
    const NameWatchPage page = NameWatchPage::make(*read, std::nullopt);
    ASSERT_EQ(page.strips.size(), 1u);
    EXPECT_EQ(page.strips[0].cards.front().storeID, "999");
    EXPECT_EQ(page.strips[0].absent, std::nullopt);
    ASSERT_EQ(page.charts.size(), 1u);
    const NameWatchPage::Chart& chart = page.charts[0];
    // The chart has a place for each day of the window, although just two of them were searched.
    EXPECT_EQ(static_cast<int64_t>(chart.days.size()), NameWatch::shownDays);
    EXPECT_TRUE(chart.yoursOut);  // 7th on the last day
    EXPECT_EQ(chart.lanes.back().isYou, true);
    // The window ends on 14 March, which is index 13, so the last day alone is {13, 14}. 12 March,
    // when you were 1st, adds nothing to the lane, and neither do the days without a search.
    EXPECT_EQ(chart.lanes.back().out, (std::vector<Range>{{13, 14}}));
}

}  // namespace
}  // namespace quorvel
