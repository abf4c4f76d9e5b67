// The keyword step of the first run: the app's subtitle, the autocomplete lists of its candidates, and
// turning the ticked keywords into tracking, committed again as the choice changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "support/AppStorePages.h"
#include "support/FakeSearchService.h"
#include "support/IconFetchRig.h"
#include "support/Values.h"

namespace quorvel {
namespace OnboardingTrackingTests {

using testvalues::day;
using Lists = std::map<std::string, std::vector<std::string>>;

// The setup code gets the day and the moment as arguments, so a result depends on these two
// constants and not on the clock. A stored row dated 2026-03-20 was therefore written by the
// commit under test, and an earlier date marks something a test put there beforehand.
const Day today = day("2026-03-20");
const Instant now = testvalues::at("2026-03-20 08:00:00.000");

// Ask only for pairs that have a market: value() presumes one, and "cn" with Google Play, for one,
// has none.
Market marketOf(const std::string& country, Store store) {
    return OnboardingCountries::market(country, store).value();
}

// Saves two apps on the App Store and one on Google Play, so a single commit can span two stores.
// A new fixture object is built for each test, hence a fresh database each time. The database must
// stay declared before the apps, because their initialisers save through it.
class OnboardingTrack : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TrackedApp mine = db->upsert({std::nullopt, Store::appStore, "111", "Notes", true, std::nullopt});
    TrackedApp rival = db->upsert({std::nullopt, Store::appStore, "222", "Rival", false, std::nullopt});
    TrackedApp play = db->upsert({std::nullopt, Store::googlePlay, "com.notes", "Notes", true, std::nullopt});

    // With `replacing` left out this is a first commit. Passing the result of an earlier call
    // makes it a commit that takes the earlier one's place.
    std::vector<Tracking> track(const std::vector<std::string>& keywords,
                                const std::vector<std::string>& countries,
                                const std::vector<TrackedApp>& apps,
                                const std::vector<Tracking>& replacing = {}) {
        return OnboardingSetup::track(keywords, countries, apps, replacing, today, *db);
    }
    // Scans the stored phrases for an exact match of text and market. A missing phrase records a
    // failure and returns 0 instead of stopping the test, so some tests call this just to assert
    // that a phrase exists and ignore the id.
    int64_t phraseID(const std::string& text, const Market& market) const {
        for (const Phrase& phrase : db->phrases())
            if (phrase.text == text && phrase.market == market)
                return *phrase.id;
        ADD_FAILURE() << "no phrase " << text << " in " << market.key();
        return 0;
    }
    // (app id, phrase id, since) of every stored tracking.
    std::set<std::tuple<int64_t, int64_t, std::string>> stored() const {
        // A set, so that comparisons don't depend on the order in which the database lists its
        // rows.
        std::set<std::tuple<int64_t, int64_t, std::string>> rows;
        for (const TrackingRow& row : db->trackings())
            rows.emplace(*row.app.id, *row.phrase.id, row.since.string());
        return rows;
    }
    // Brings returned trackings into the same triples as stored(), so what a commit reports can be
    // held against what it wrote. The order of the returned list is lost here and is checked by
    // comparing the vectors themselves.
    std::set<std::tuple<int64_t, int64_t, std::string>> asRows(const std::vector<Tracking>& trackings) const {
        std::set<std::tuple<int64_t, int64_t, std::string>> rows;
        for (const Tracking& tracking : trackings)
            rows.emplace(tracking.appID, tracking.phraseID, tracking.since.string());
        return rows;
    }
};

TEST_F(OnboardingTrack, OneConceptPerKeywordAndATrackingPerAppAndMarket) {
    // A Mac app not saved yet: its store still gets phrases, but it cannot be tracked.
    const TrackedApp unsaved{std::nullopt, Store::mac, "333", "Notes for Mac", true, std::nullopt};
    // Five keywords give two concepts: "  Notes \n" is trimmed, "NOTES" differs from it in case
    // alone, the empty one is skipped, and é counts as the same whether written as one character
    // or as e with a combining accent. "US" is accepted like "us". Google Play's app is given
    // first, yet its rows come last within each keyword, so the order of stores is not taken from
    // the list of apps.
    const std::vector<Tracking> made = track({"  Notes \n", "NOTES", "", "cafe\u0301", "caf\u00e9"},
                                             {"US", "cn"}, {play, mine, unsaved, rival});

    std::vector<std::string> labels;
    for (const Concept& idea : db->concepts())
        labels.push_back(idea.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Notes", "cafe\u0301"}));  // the first written form

    const int64_t usNotes = phraseID("Notes", marketOf("us", Store::appStore));
    const int64_t cnNotes = phraseID("Notes", marketOf("cn", Store::appStore));
    const int64_t playNotes = phraseID("Notes", marketOf("us", Store::googlePlay));
    // The id is not needed: the call fails the test if the unsaved Mac app's store got no phrase.
    phraseID("Notes", marketOf("us", Store::mac));
    const int64_t usCafe = phraseID("cafe\u0301", marketOf("us", Store::appStore));
    const int64_t cnCafe = phraseID("cafe\u0301", marketOf("cn", Store::appStore));
    const int64_t playCafe = phraseID("cafe\u0301", marketOf("us", Store::googlePlay));
    // Keyword, then store, then country, then app, in the given orders; China has no Google Play.
    const std::vector<Tracking> expected = {
        {*mine.id, usNotes, today},  {*rival.id, usNotes, today},  {*mine.id, cnNotes, today},
        {*rival.id, cnNotes, today}, {*play.id, playNotes, today}, {*mine.id, usCafe, today},
        {*rival.id, usCafe, today},  {*mine.id, cnCafe, today},    {*rival.id, cnCafe, today},
        {*play.id, playCafe, today},
    };
    // Ten trackings: per keyword, two App Store apps in two countries make four, and the Google
    // Play app in one country makes the fifth. The returned list is compared in order, the stored
    // rows without it.
    EXPECT_EQ(made, expected);
    EXPECT_EQ(stored(), asRows(expected));
}

TEST_F(OnboardingTrack, NothingToTrackWithoutCountriesOrApps) {
    // Each of the three calls leaves out something different: the countries, the apps, then a
    // country that exists. They share one database, so the counts at the end cover all three.
    EXPECT_TRUE(track({"notes"}, {}, {mine}).empty());
    EXPECT_TRUE(track({"notes"}, {"us"}, {}).empty());
    EXPECT_TRUE(track({"notes"}, {"xx"}, {mine}).empty());  // no storefront, no market
    EXPECT_TRUE(db->phrases().empty());
    // Three calls with the same keyword leave one concept, so a concept that is already there is
    // reused.
    EXPECT_EQ(db->concepts().size(), 1u);  // concepts are made before the markets are known
}

TEST_F(OnboardingTrack, ALocalWordInUseIsWhatIsTracked) {
    const Market german = marketOf("de", Store::appStore);
    const Concept idea = db->addConcept("notes");
    const Phrase written = db->addPhrase(*idea.id, german, "notes");
    const Phrase local = db->addPhrase(*idea.id, german, "notizen");
    // Says that from 1 March, before the day of the commit, "notizen" stands in for "notes" on the
    // German market. Both phrases belong to the same concept.
    LocalWordRecord swap;
    swap.phraseID = *written.id;
    swap.usedPhraseID = *local.id;
    swap.usedOn = day("2026-03-01");
    LocalWordStore::saveLocalWordRecords(*db, {swap});

    const std::vector<Tracking> made = track({"notes"}, {"de", "us"}, {mine});
    const int64_t american = phraseID("notes", marketOf("us", Store::appStore));
    // The German tracking takes the id of "notizen", although the keyword given was "notes". The
    // American market has no such record and gets the keyword as written. Germany comes first
    // because it was given first.
    EXPECT_EQ(made, (std::vector<Tracking>{{*mine.id, *local.id, today}, {*mine.id, american, today}}));
    EXPECT_EQ(stored(), asRows(made));
}

TEST_F(OnboardingTrack, TrackingsFromBeforeAreLeftAlone) {
    const Market american = marketOf("us", Store::appStore);
    const Phrase earlier = db->addPhrase(*db->addConcept("notes").id, american, "notes");
    // This January tracking has to survive with its own date. Tracking the pair again must neither
    // move it to today nor report it as new.
    db->track(*mine.id, *earlier.id, day("2026-01-05"));

    const std::vector<Tracking> first = track({"notes"}, {"us"}, {mine, rival});
    // The pair of `mine` is missing from the result because it was tracked already. That matters
    // beyond this call: the result is what a later commit receives as `replacing`, so a tracking
    // listed here by mistake could be removed there.
    EXPECT_EQ(first, (std::vector<Tracking>{{*rival.id, *earlier.id, today}}));
    // No `replacing` is passed, so the rival's tracking from the call above counts as an earlier
    // one as well, and nothing is left to add.
    EXPECT_TRUE(track({"notes"}, {"us"}, {mine, rival}).empty());  // now all of it is from before
    EXPECT_EQ(stored(), (std::set<std::tuple<int64_t, int64_t, std::string>>{
                            {*mine.id, *earlier.id, "2026-01-05"}, {*rival.id, *earlier.id, "2026-03-20"}}));
}

TEST_F(OnboardingTrack, CommittingAgainReplacesTheEarlierCommit) {
    const Market american = marketOf("us", Store::appStore);
    const Phrase before = db->addPhrase(*db->addConcept("diary").id, american, "diary");
    db->track(*mine.id, *before.id, day("2026-01-05"));

    // Three keywords for two apps make six pairs. One of them, `mine` with "diary", exists since
    // January, which leaves five new ones.
    const std::vector<Tracking> first = track({"notes", "memo", "diary"}, {"us"}, {mine, rival});
    ASSERT_EQ(first.size(), 5u);  // mine's diary was tracked before
    // The five trackings of the first commit are replaced by what this choice gives: "notes" for
    // both apps and "diary" for the rival. The January tracking was not among the five, so it is
    // neither removed nor returned, and the two "memo" trackings are gone.
    const std::vector<Tracking> second = track({"notes", "diary"}, {"us"}, {mine, rival}, first);

    const int64_t notes = phraseID("notes", american);
    EXPECT_EQ(second,
              (std::vector<Tracking>{
                  {*mine.id, notes, today}, {*rival.id, notes, today}, {*rival.id, *before.id, today}}));
    EXPECT_EQ(stored(),
              (std::set<std::tuple<int64_t, int64_t, std::string>>{{*mine.id, notes, "2026-03-20"},
                                                                   {*rival.id, notes, "2026-03-20"},
                                                                   {*mine.id, *before.id, "2026-01-05"},
                                                                   {*rival.id, *before.id, "2026-03-20"}}));
    // Concepts and phrases of the dropped keyword stay.
    phraseID("memo", american);
}

TEST_F(OnboardingTrack, AFailureChangesNothing) {
    // Gives the failing commit something to replace, so the test can tell whether the replaced
    // trackings come back.
    const std::vector<Tracking> first = track({"notes"}, {"us"}, {mine});
    const auto before = stored();
    // No app with id 999 was saved, so a tracking that points at it breaks the foreign key when it
    // is written.
    const TrackedApp ghost{999, Store::appStore, "999", "Gone", false, std::nullopt};
    // The ghost's tracking fails after mine's memo tracking was written, and after the earlier commit
    // would have been replaced.
    EXPECT_THROW(track({"memo"}, {"us"}, {mine, ghost}, first), SQLiteError);  // the foreign key
    // The commit is all or nothing: the "notes" tracking that was to be replaced is still there,
    // and the "memo" tracking written before the failure is not.
    EXPECT_EQ(stored(), before);
    // Concepts are made before the trackings, so the new "memo" concept has to be undone along
    // with them.
    for (const Concept& idea : db->concepts())
        EXPECT_NE(idea.label, "memo");
}

// Works on one market, the French App Store. A kept list is filed under the day, this market's key
// and the prefix, so `market` must be declared before `key`, which is computed from it.
class OnboardingSuggestions : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<testing::FakeSearchService> search = std::make_shared<testing::FakeSearchService>();
    Market market = marketOf("fr", Store::appStore);
    std::string key = Demand::cacheKey(market);

    // With `live` false a null service is passed, which leaves the kept lists as the one source of
    // answers.
    Lists ask(const std::vector<std::string>& prefixes, bool live = true) {
        return OnboardingSetup::suggestions(
            prefixes, market, db, live ? search : std::shared_ptr<testing::FakeSearchService>(), today, now);
    }
};

TEST_F(OnboardingSuggestions, EachPrefixAskedOnceAndKeptForTheDay) {
    // Three kinds of answer are set up: a list with a store title in it, an empty list for "me",
    // and nothing at all for "gone".
    search->onSuggestions("no", std::vector<std::string>{"notes", "notes: free", "notebook"});
    search->onSuggestions("me", std::vector<std::string>{});
    // An empty answer and no answer are told apart: "me" is in the result with an empty list,
    // while "gone" is absent.
    EXPECT_EQ(ask({"no", "no", "me", "gone"}), (Lists{{"no", {"notes", "notebook"}}, {"me", {}}}));
    // Four prefixes were passed and three searches made, because the repeated "no" is asked once.
    EXPECT_EQ(search->count(testing::FakeSearchService::Operation::suggestions), 3);
    // The kept lists are the store's own, unfiltered; an unanswered prefix keeps nothing.
    EXPECT_EQ(SuggestionStore::suggestions(*db, today, key),
              (Lists{{"no", {"notes", "notes: free", "notebook"}}, {"me", {}}}));

    // Asked again the same day, the kept lists answer, an empty one too.
    EXPECT_EQ(ask({"me", "no"}), (Lists{{"no", {"notes", "notebook"}}, {"me", {}}}));
    // The count runs from the start of the test, so an unchanged 3 means the second round made no
    // search.
    EXPECT_EQ(search->count(testing::FakeSearchService::Operation::suggestions), 3);
}

TEST_F(OnboardingSuggestions, StoreTitlesAreDropped) {
    // Saved straight into the store, titles included, so the filter has to work on reading kept
    // lists and not just on fresh answers.
    SuggestionStore::saveSuggestions(
        *db, today, key, "a", {"a: b", "a | b", "a - b", "a \u2013 b", "a \u2014 b", "a-b", "a\u2013b", "ab"},
        now);
    // A colon, or a bar or dash with spaces around it, marks a title, and five entries go. A
    // hyphen or en dash inside a word does not, so "a-b" and "a–b" stay with "ab", in their saved
    // order.
    EXPECT_EQ(ask({"a"}), (Lists{{"a", {"a-b", "a\u2013b", "ab"}}}));
    EXPECT_EQ(search->count(testing::FakeSearchService::Operation::suggestions), 0);
}

TEST_F(OnboardingSuggestions, WithoutSearchOnlyTheKeptListsOfTheDayAndMarket) {
    SuggestionStore::saveSuggestions(*db, today, key, "no", {"notes"}, now);
    // This list misses by its day, and the next one by its market. Both hold "memo" for "me", so
    // it would show in the result if either part of the lookup were ignored.
    SuggestionStore::saveSuggestions(*db, day("2026-03-19"), key, "me", {"memo"}, now);
    SuggestionStore::saveSuggestions(*db, today, Demand::cacheKey(marketOf("fr", Store::googlePlay)), "me",
                                     {"memo"}, now);
    // "me" is left out altogether instead of getting an empty list, which would mean that the
    // store had answered with nothing.
    EXPECT_EQ(ask({"no", "me"}, false), (Lists{{"no", {"notes"}}}));
    EXPECT_TRUE(search->calls().empty());
}

// The sources are tried in order: the known text, the snapshots up to today, then the product
// page. Counting the requests sent shows whether an answer came from the database or from the
// page.
class OnboardingSubtitle : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    icontests::FetchRig rig{{}};
    TrackedApp app = db->upsert({std::nullopt, Store::appStore, "123", "Sketch", true, std::nullopt});

    // The country is fixed to "fr", the one snapshot() saves under. Without the fetcher a null
    // pointer is passed, so no page can be read.
    std::optional<std::string> subtitle(const TrackedApp& of, const std::optional<std::string>& known,
                                        bool withFetcher = true) {
        return OnboardingSetup::subtitle(of, known, "fr", today, *db,
                                         withFetcher ? rig.fetcher.get() : nullptr);
    }
    // A nullopt leaves the field out of the snapshot, while a blank string is stored as a blank
    // field. The tests rely on that difference: a missing field says nothing, a blank one says
    // there is no subtitle.
    void snapshot(const std::string& on, std::optional<std::string> subtitle) {
        ListingSnapshot taken;
        taken.fields[ListingField::name] = "Sketch";
        if (subtitle)
            taken.fields[ListingField::subtitle] = *subtitle;
        ListingStore::saveSnapshot(*db, day(on), *app.id, "fr", taken, now);
    }
    // The subtitle goes into the JSON as it stands, so keep quotes and backslashes out of it.
    void productPage(const std::string& subtitle) {
        rig.transport->script("apps.apple.com",
                              {testing::replyWith(testing::appStorePageWith(
                                  R"({"data": [{"data": {"lockup": {"title": "Sketch", "subtitle": ")" +
                                  subtitle + R"("}}}]})"))});
    }
    size_t sent() const { return rig.transport->sent().size(); }
};

TEST_F(OnboardingSubtitle, GooglePlayHasNone) {
    const TrackedApp onPlay = db->upsert({std::nullopt, Store::googlePlay, "com.sketch", "Sketch", true, {}});
    // The store decides first: even a known subtitle is ignored for a Google Play app.
    EXPECT_FALSE(subtitle(onPlay, "Draw and paint"));
    EXPECT_EQ(sent(), 0u);
}

TEST_F(OnboardingSubtitle, AKnownSubtitleUnlessBlank) {
    snapshot("2026-03-20", "From the snapshot");
    // The known text is trimmed and wins over today's snapshot.
    EXPECT_EQ(subtitle(app, " Draw and paint \n"), "Draw and paint");
    // A text of nothing but white space counts as not known, and the search moves on to the
    // snapshot.
    EXPECT_EQ(subtitle(app, " \n "), "From the snapshot");
    EXPECT_EQ(sent(), 0u);
}

TEST_F(OnboardingSubtitle, TodaysSnapshotThenTheLatestBefore) {
    snapshot("2026-03-01", "Old");
    snapshot("2026-03-18", "  Latest  ");
    // Dated after today, so it must be passed over although it is the newest.
    snapshot("2026-03-21", "Tomorrow");
    // There is no snapshot for today yet, so the nearest earlier day, 18 March, wins over 1 March,
    // and its text is trimmed.
    EXPECT_EQ(subtitle(app, std::nullopt), "Latest");
    snapshot("2026-03-20", std::nullopt);  // today's snapshot without the field does not decide
    EXPECT_EQ(subtitle(app, std::nullopt), "Latest");
    snapshot("2026-03-20", " ");  // a blank field does: none, and nothing is fetched
    // A page is ready that would give a subtitle, so the empty result below shows that the blank
    // field ended the search before the page was tried.
    productPage("From the page");
    EXPECT_FALSE(subtitle(app, std::nullopt));
    EXPECT_EQ(sent(), 0u);
}

TEST_F(OnboardingSubtitle, TheProductPageWhenNoSnapshotSays) {
    // A snapshot exists but lacks the field, which is not an answer, so the page is asked.
    snapshot("2026-03-10", std::nullopt);
    productPage("  Draw and paint ");
    EXPECT_EQ(subtitle(app, std::nullopt), "Draw and paint");
    ASSERT_EQ(sent(), 1u);
    // The address is built from the country asked for and the app's store id.
    EXPECT_EQ(rig.transport->sent()[0].url, "https://apps.apple.com/fr/app/id123");

    // An app not saved yet is read from its page straight away.
    productPage("Unsaved");
    // Without a database id there can be no snapshots to look up, so the page is the first source
    // left.
    const TrackedApp unsaved{std::nullopt, Store::iPad, "456", "Pad", false, std::nullopt};
    EXPECT_EQ(subtitle(unsaved, std::nullopt), "Unsaved");
}

TEST_F(OnboardingSubtitle, EveryFailureIsNone) {
    EXPECT_FALSE(subtitle(app, std::nullopt, false));  // no fetcher
    EXPECT_EQ(sent(), 0u);
    // Nothing has been scripted for the host yet.
    EXPECT_FALSE(subtitle(app, std::nullopt));  // the page is not found
    rig.transport->script("apps.apple.com", {testing::replyWith("<html>no data</html>")});
    EXPECT_FALSE(subtitle(app, std::nullopt));  // the page does not read
    productPage(" ");
    EXPECT_FALSE(subtitle(app, std::nullopt));  // the page shows none
    // One request for each of the three calls that had a fetcher. A failed page is not tried again
    // within a call, and a failure is not remembered, since the next call asks afresh.
    EXPECT_EQ(sent(), 3u);
}

}  // namespace OnboardingTrackingTests
}  // namespace quorvel
