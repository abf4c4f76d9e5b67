// The per-app context of the step rules: its rows, weeks of ranks, brands, close competitors,
// stored results and live listings.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/ProposalStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/NextSteps/NextStepsContext.h"
#include "QuorvelCore/NextSteps/WeekRanks.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace NextStepsContextTests {

using testing::ReadModelRig;
using testvalues::day;

// Most tests here track their phrases in this market. Its country code "us" is also the key under
// which the listing tests look up snapshots and live listings.
const Market us = Market::make(Store::appStore, "us", "en", "143441");

// Adds the user's own app to the rig. Each call of context() builds a new context from the apps
// and trackings stored at that moment, so a test stores its rows first and asks for the context
// afterwards.
struct ContextRig : ReadModelRig {
    // The name matters: "Panda" is a single word before a colon, so only the rule about the user's
    // own app can keep it out of the brands in the last brand case.
    TrackedApp mine = app(Store::appStore, "1", "Panda: Photo Editor", true);

    NextStepsContext context(const std::string& today) const {
        return NextStepsContext(db, mine, db->apps(), db->trackings(), day(today));
    }
    // Stores entries with their names and subtitles, which the brand rule reads. The phrase must
    // already be saved, since its id is dereferenced without a check.
    void save(const Phrase& phrase, const std::string& on, std::vector<SearchEntry> entries) const {
        ObservationStore::saveSerp(*db, day(on), *phrase.id, entries);
    }
};

// A tracking that begins on the context's own day counts, and one that begins a day later does
// not. The Google Play tracking began early enough but belongs to another store than the app, so
// one row of three is left.
TEST(NextStepsContext, RowsAreTheAppsOwnStoreTrackingsBegunByToday) {
    ContextRig rig;
    rig.trackedOn(rig.mine, us, "photo", "2025-03-10");
    rig.trackedOn(rig.mine, us, "later", "2025-03-11");
    rig.trackedOn(rig.mine, Market::make(Store::googlePlay, "us", "en"), "other store", "2025-03-01");
    const NextStepsContext context = rig.context("2025-03-10");
    ASSERT_EQ(context.rows.size(), 1u);
    EXPECT_EQ(context.rows[0].phrase.text, "photo");

    // An app without an id has no rows to look up. The constructor reports that with an exception
    // instead of building an empty context.
    TrackedApp unsaved;
    unsaved.isMine = true;
    EXPECT_THROW(NextStepsContext(rig.db, unsaved, {}, {}, day("2025-03-10")), StorageError);
}

// The week is the seven days that end on the given day, here 4 to 10 March. Measured and unranked
// days go into the median; a corrected day and a day without a reading do not.
TEST(NextStepsContext, WeekRanksCountMeasuredAndUnrankedDays) {
    ContextRig rig;
    const Phrase photo = rig.trackedOn(rig.mine, us, "photo", "2025-03-01");
    rig.observe(rig.mine, photo, "2025-03-04", ObservationStatus::measured(12));
    rig.observe(rig.mine, photo, "2025-03-05", ObservationStatus::notRanked(250));
    rig.observe(rig.mine, photo, "2025-03-06", ObservationStatus::measured(15));
    rig.observe(rig.mine, photo, "2025-03-07", ObservationStatus::corrected("photos"));
    const NextStepsContext context = rig.context("2025-03-10");
    // The last argument is the depth that stands in for an unranked day, which counts as one place
    // below it: 100 gives 101, whatever depth the reading itself recorded (250 here). The sorted
    // ranks are 12, 15 and 101, so the median is 15.
    const WeekRanks week = WeekRanks::read(context.history, *photo.id, day("2025-03-10"), 100);
    EXPECT_EQ(week.days.front(), day("2025-03-04"));
    EXPECT_EQ(week.days.size(), 7u);
    EXPECT_EQ(week.counted, 3);  // 12, 101 and 15
    EXPECT_EQ(week.median, 15.0);
    // Index 3 is 7 March, whose corrected reading is kept as a status although it adds no rank.
    // Index 4 is 8 March, which has no reading yet.
    EXPECT_TRUE(week.statuses[3].has_value());
    EXPECT_FALSE(week.statuses[4].has_value());

    rig.observe(rig.mine, photo, "2025-03-08", ObservationStatus::measured(3));
    // A new context is built here because the reading of 8 March was stored after the first one.
    // With a depth of 4 the unranked day counts as 5, while the measured 12 and 15 stay as they
    // are. Sorted, the ranks are 3, 5, 12 and 15, and an even count takes the mean of the middle
    // two: (5 + 12) / 2 = 8.5.
    const WeekRanks even =
        WeekRanks::read(rig.context("2025-03-10").history, *photo.id, day("2025-03-10"), 4);
    EXPECT_EQ(even.counted, 4);  // 12, 5, 15, 3
    EXPECT_EQ(even.median, 8.5);
    // No reading falls in the week that ends on 20 February. The median is then a plain 0.0, which
    // is no rank, so a caller has to look at counted before it uses the median.
    const WeekRanks none = WeekRanks::read(context.history, *photo.id, day("2025-02-20"), 100);
    EXPECT_EQ(none.counted, 0);
    EXPECT_EQ(none.median, 0.0);
}

// Results of the day itself win, then those of the day before. The returned day tells the caller
// which of the two it got.
TEST(NextStepsContext, StoredResultsFallBackToTheDayBefore) {
    ContextRig rig;
    const Phrase today = rig.trackedOn(rig.mine, us, "today", "2025-03-01");
    const Phrase before = rig.trackedOn(rig.mine, us, "before", "2025-03-01");
    const Phrase neither = rig.trackedOn(rig.mine, us, "neither", "2025-03-01");
    rig.results(today, "2025-03-10", {"7"});
    rig.results(before, "2025-03-09", {"8", "9"});
    const NextStepsContext context = rig.context("2025-03-10");
    EXPECT_EQ(context.top(*today.id).day, day("2025-03-10"));
    EXPECT_EQ(context.top(*before.id).day, day("2025-03-09"));
    EXPECT_EQ(context.top(*before.id).entries.size(), 2u);
    // With results on neither day the answer is an empty list dated the day before, so a caller
    // must check the entries and not take the day as proof that something was stored.
    EXPECT_EQ(context.top(*neither.id).day, day("2025-03-09"));
    EXPECT_TRUE(context.top(*neither.id).entries.empty());
    // No tracking has the phrase id 999. The lookup still answers instead of throwing, and here
    // the day is the context's own.
    EXPECT_EQ(context.top(999).day, day("2025-03-10"));
}

TEST(NextStepsContext, BrandsAreSingleWordsBeforeASeparatorUsedNowhereElse) {
    // An entry is written as store id, name and subtitle, with std::nullopt where there is no
    // subtitle.
    struct Case {
        std::string name;
        std::vector<SearchEntry> entries;
        std::set<std::string> brands;
    };
    // A word is a brand if it stands alone before a separator, a colon or a spaced dash here, and
    // appears nowhere else in the results. "Acme" passes in the first case because both names use
    // it only that way. In the second, the subtitle "better than acme" uses it as an ordinary word
    // and rules it out. Brands come back in lower case.
    const std::vector<Case> cases = {
        {"two names",
         {{"7", "Acme: Photo Editor", std::nullopt}, {"8", "Acme – Notes", std::nullopt}},
         {"acme"}},
        {"a subtitle holds it",
         {{"7", "Acme: Photo Editor", std::nullopt}, {"8", "Notes", std::string("better than acme")}},
         {}},
        {"no separator", {{"7", "Acme Photo", std::nullopt}}, {}},
        {"two words before the colon", {{"7", "Super Acme: Photos", std::nullopt}}, {}},
        {"the user's own app is left out", {{"1", "Panda: Photo Editor", std::nullopt}}, {}},
    };
    // A new rig for each case keeps the stored entries of one case from deciding the brands of the
    // next.
    for (const Case& test : cases) {
        ContextRig rig;
        const Phrase photo = rig.trackedOn(rig.mine, us, "photo", "2025-03-01");
        rig.save(photo, "2025-03-10", test.entries);
        EXPECT_EQ(rig.context("2025-03-10").brands(*photo.id), test.brands) << test.name;
    }
}

// Three competitors reach the rule by different routes: a rank from yesterday, a rank of today
// just outside the limit, and a failed reading backed by stored results.
TEST(NextStepsContext, CloseCompetitorsRankInTheTopTenOnEnoughKeywords) {
    ContextRig rig;
    const TrackedApp near = rig.app(Store::appStore, "20", "Near");
    const TrackedApp far = rig.app(Store::appStore, "21", "Far");
    const TrackedApp failed = rig.app(Store::appStore, "22", "Failed");
    for (const TrackedApp& competitor : {near, far, failed})
        rig.sql("INSERT INTO competitor_app (app_id, competitor_id, since) VALUES (" +
                std::to_string(*rig.mine.id) + ", " + std::to_string(*competitor.id) + ", '2025-03-01')");
    // With just two shared keywords, a top ten place on one of them is enough. That is why no
    // competitor needs a reading on "edit".
    const Phrase photo = rig.trackedOn(rig.mine, us, "photo", "2025-03-01");
    const Phrase edit = rig.trackedOn(rig.mine, us, "edit", "2025-03-01");
    for (const TrackedApp& competitor : {near, far, failed})
        for (const Phrase& phrase : {photo, edit})
            rig.track(competitor, phrase, "2025-03-01");
    // Store id 22 is "Failed" and 21 is "Far", so both stand in the stored first ten. "Far" must
    // still drop out, because a measured rank of the day outweighs its stored place.
    rig.results(photo, "2025-03-10", {"22", "21"});
    // Tenth yesterday and not measured today counts.
    rig.observe(near, photo, "2025-03-09", ObservationStatus::measured(10));
    // Eleventh today does not, even in the stored first ten.
    rig.observe(far, photo, "2025-03-10", ObservationStatus::measured(11));
    // A failed reading falls back to the stored results.
    rig.observe(failed, photo, "2025-03-10", ObservationStatus::failed(FailureReason::transient));
    const NextStepsContext context = rig.context("2025-03-10");
    // All three belong to competitors whether they are close or not; closeCompetitors() narrows
    // that list.
    ASSERT_EQ(context.competitors.size(), 3u);
    std::vector<std::string> close;
    for (const TrackedApp& app : context.closeCompetitors())
        close.push_back(app.name);
    EXPECT_EQ(close, (std::vector<std::string>{"Near", "Failed"}));  // two keywords: one is enough
}

// Covers two fallbacks for names: the short form of a rival's name, and the name shown for a
// search entry that may lack one.
TEST(NextStepsContext, RivalNamesAndEntryNames) {
    TrackedApp acme;
    acme.name = "Acme: Notes";
    // The short name is the part before the separator. If that part equals the given phrase,
    // ignoring case, the full name is used, since "Acme" beside the keyword "ACME" would not tell
    // the two apart.
    EXPECT_EQ(NextStepsContext::rivalName(acme, "notes"), "Acme");
    EXPECT_EQ(NextStepsContext::rivalName(acme, "ACME"), "Acme: Notes");

    ContextRig rig;
    rig.trackedOn(rig.mine, us, "photo", "2025-03-01");
    StoreAppStore::saveStoreApps(*rig.db, {StoreApp{Store::appStore, "30", "us", "Stored Name", AppFace{},
                                                    testvalues::at("2025-03-01 06:00:00.000")}});
    const NextStepsContext context = rig.context("2025-03-10");
    // The entry's own name comes first, then the name stored for that store id and country, and
    // last the bare store id. The result is therefore not empty even for an app nothing is known
    // about.
    EXPECT_EQ(context.name({"30", "Shown", std::nullopt}, "us"), "Shown");
    EXPECT_EQ(context.name({"30", "", std::nullopt}, "us"), "Stored Name");
    EXPECT_EQ(context.name({"31", "", std::nullopt}, "us"), "31");
}

// A listing takes its name from the newest snapshot. A second line missing there is filled from an
// older one, so a partial reading does not blank the subtitle.
TEST(NextStepsContext, LiveListingsTakeTheSecondLineFromAnEarlierSnapshot) {
    ContextRig rig;
    rig.trackedOn(rig.mine, us, "photo", "2025-03-01");
    rig.trackedOn(rig.mine, Market::make(Store::appStore, "fr", "fr", "143442"), "photo", "2025-03-01");
    // The three snapshots share this instant, so it cannot tell them apart. The day passed to
    // saveSnapshot is what separates them.
    const Instant taken = testvalues::at("2025-03-01 06:00:00.000");
    ListingStore::saveSnapshot(
        *rig.db, day("2025-03-05"), *rig.mine.id, "us",
        ListingSnapshot{{{ListingField::name, "Old"}, {ListingField::subtitle, "Edit photos"}}}, taken);
    ListingStore::saveSnapshot(*rig.db, day("2025-03-10"), *rig.mine.id, "us",
                               ListingSnapshot{{{ListingField::name, "Panda"}}}, taken);
    ListingStore::saveSnapshot(*rig.db, day("2025-03-09"), *rig.mine.id, "fr",
                               ListingSnapshot{{{ListingField::subtitle, "x"}}}, taken);
    const NextStepsContext context = rig.context("2025-03-10");
    ASSERT_EQ(context.listings.size(), 1u);  // fr has no name
    const LiveListing& listing = context.listings.at("us");
    // The name "Panda" replaces "Old" from 5 March, while the subtitle still comes from that
    // earlier snapshot. The listing's day is that of the name, 10 March, so it does not date the
    // second line.
    EXPECT_EQ(listing.first, "Panda");
    EXPECT_EQ(listing.second, "Edit photos");
    EXPECT_EQ(listing.day, day("2025-03-10"));
    EXPECT_EQ(listing.language.countries, (std::vector<std::string>{"us"}));
    EXPECT_EQ(listing.text(ListingSlot::subtitle), "Edit photos");
    // A slot without a text gives no value rather than an empty string, so callers can tell the
    // two apart.
    EXPECT_FALSE(listing.text(ListingSlot::title));
    EXPECT_FALSE(listing.text(ListingSlot::keywords));
}

// The keyword field is not part of the snapshot saved here, so its text has to come from proposals
// of the same app and locale.
TEST(NextStepsContext, TheKeywordFieldComesFromTheNewestProposalThatRecordedOne) {
    ContextRig rig;
    rig.trackedOn(rig.mine, us, "photo", "2025-03-01");
    ListingStore::saveSnapshot(
        *rig.db, day("2025-03-10"), *rig.mine.id, "us",
        ListingSnapshot{{{ListingField::name, "Panda"}, {ListingField::subtitle, "Edit"}}},
        testvalues::at("2025-03-10 06:00:00.000"));
    // Leaving keywords out of the call leaves the slot out of the live values altogether, which is
    // how a proposal shows that it did not record the field.
    auto proposal = [&](const std::string& locale, const std::string& at,
                        std::optional<std::string> keywords) {
        Proposal made;
        made.appID = *rig.mine.id;
        made.locale = locale;
        made.createdAt = testvalues::at(at);
        made.facts.live = ListingText{Store::appStore, {{ListingSlot::name, "Panda"}}};
        if (keywords)
            made.facts.live.values[ListingSlot::keywords] = *keywords;
        made.facts.keep = std::vector<std::string>{"edit"};
        ProposalStore::save(*rig.db, made);
    };
    proposal("en-US", "2025-03-04 12:00:00.000", std::string("photo,edit"));
    proposal("en-US", "2025-03-06 12:00:00.000", std::nullopt);  // newer, but it did not record the field
    proposal("fr-FR", "2025-03-08 12:00:00.000", std::string("autre"));
    // Taken by value on purpose: the context is a temporary that ends with this statement, and a
    // reference into its listings would dangle.
    const LiveListing listing = rig.context("2025-03-10").listings.at("us");
    EXPECT_EQ(listing.language, ProposalLanguage("us", "en-US"));
    // Of the three proposals, 8 March is newest but belongs to fr-FR, and 6 March recorded no
    // keywords. That leaves 4 March, whose creation day becomes keywordsReadOn.
    EXPECT_EQ(listing.keywords, "photo,edit");
    EXPECT_EQ(listing.keywordsReadOn, day("2025-03-04"));
    EXPECT_EQ(listing.keep, std::vector<std::string>{"edit"});
    // Kept words are compared without regard to case or surrounding spaces, so " Edit " matches
    // the stored "edit".
    EXPECT_TRUE(listing.isKept(" Edit "));
}

}  // namespace NextStepsContextTests
}  // namespace quorvel
