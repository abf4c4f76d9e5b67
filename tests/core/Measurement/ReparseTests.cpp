/*
 * Checks that raw search answers kept in an archive can be read again, and that the rank
 * observations pointing to them are rebuilt from what the parser finds now. The fixture archives a
 * recorded page, puts the returned reference into the rawRef of an observation, and hands that to
 * Reparse::walk or records it for Reparse::day. The walk gets observations, phrases and apps as
 * arguments, so its tests look at the returned value; the day works on the database, so its tests
 * read the rows back. A report is written as three counts, in this order: answers read again,
 * answers missing, and answers present but not readable as the expected search.
 */
#include "QuorvelCore/Measurement/Reparse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "support/Fixtures.h"
#include "support/RecordBuilders.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace quorvel {
namespace ReparseTests {

using testvalues::at;
using testvalues::day;

std::string fixture(const std::string& path) {
    return fixtures::handMade(path);
}

// The recorded Google Play search for "panda" (20 results; com.panda.mouse is fourth).
std::string pandaPage() {
    return fixtures::storeFixture("play-search/panda-en-us-2026.html");
}

// One database and one archive, with apps followed on the Play search "panda" in the US.
class ReparseTest : public ::testing::Test {
  protected:
    // Passing nextDay as the current day makes measuredDay a past day that can be closed with a
    // final; passing measuredDay itself keeps it open.
    const Day measuredDay = day("2026-03-10");
    const Day nextDay = day("2026-03-11");

    // The folder must stay declared before the archive, because members are initialised in
    // declaration order and the archive's path is built from folder.path().
    TempFolder folder{"keldra-reparse"};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    RawArchive archive{folder.path() / "raw"};
    Phrase panda;
    TrackedApp mouse;   // fourth on the page
    TrackedApp absent;  // not on the page

    void SetUp() override {
        // Concept, phrase and apps are saved in this order because the phrase needs the concept's
        // id and the tracking needs the ids of app and phrase. Only the mouse app is tracked; the
        // absent app exists without a tracking.
        const Concept concept_ = db->addConcept("panda");
        panda = db->addPhrase(*concept_.id, Market::googlePlay("us", "en"), "panda");
        mouse = db->upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.panda.mouse", "Panda Mouse"});
        absent = db->upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.example.none", "None"});
        // Tracking starts before measuredDay. On a day without observations this row is all that
        // ties the app to the phrase, and a final is still expected from it.
        db->track(*mouse.id, *panda.id, day("2026-03-01"));
    }

    // Returns the reference that a sample carries in rawRef. Country and key stay those of the
    // panda search even when a test keeps an answer for another phrase.
    std::string keep(std::string_view body, Day on, Store store = Store::googlePlay) {
        return archive.store(body, on, store, "us", RawArchive::key({"panda"}));
    }

    // The time is derived from the sample number: 0 gives 07:00, 1 gives 08:00 and 2 gives 09:00.
    // The text leaves room for one digit after the 0, so number + 7 has to stay between 0 and 9.
    // The phrase is set to panda, so tests on another phrase must overwrite phraseID.
    RankObservation sample(const TrackedApp& app, int64_t number, std::optional<std::string> rawRef,
                           ObservationStatus status = ObservationStatus::notRanked(30)) const {
        RankObservation observation = quorvel::testing::observationOf(
            measuredDay, *app.id, *panda.id, number, std::move(status),
            at("2026-03-10 0" + std::to_string(number + 7) + ":00:00.000"), "play-web");
        observation.rawRef = std::move(rawRef);
        return observation;
    }

    // Reads the day back from the database and matches app and sample number, not the phrase,
    // which is enough while a test records one phrase for the day. A final is found the same way,
    // by passing RankObservation::final as the number.
    std::optional<RankObservation> stored(const TrackedApp& app, int64_t number) const {
        for (const RankObservation& observation : ObservationStore::observations(*db, measuredDay))
            if (observation.appID == *app.id && observation.sample == number)
                return observation;
        return std::nullopt;
    }
};

TEST_F(ReparseTest, RereadsEverySampleAndRecomputesTheFinal) {
    // Stored while an older parser missed the app; the final says so too.
    std::vector<RankObservation> samples;
    for (int64_t number = 0; number < 3; ++number)
        samples.push_back(sample(mouse, number, keep(pandaPage(), measuredDay)));
    // The old final shares the reference of sample 2. The report below still expects 3 and not 4,
    // since a final is recomputed from the samples and not counted as an answer read again.
    RankObservation oldFinal = sample(mouse, RankObservation::final, samples[2].rawRef);
    oldFinal.samples = 3;
    samples.push_back(oldFinal);
    ObservationStore::record(*db, samples);

    const Reparse::Report report = Reparse::day(measuredDay, *db, archive, nextDay);

    EXPECT_EQ(report, (Reparse::Report{3, 0, 0}));
    for (int64_t number = 0; number < 3; ++number) {
        const std::optional<RankObservation> reread = stored(mouse, number);
        ASSERT_TRUE(reread);
        // The expectation starts from the stored sample and changes two fields, so comparing the
        // whole observation also proves that time, source and rawRef survive the new reading.
        RankObservation expected = samples[static_cast<size_t>(number)];
        expected.status = ObservationStatus::measured(4);
        expected.totalCount = 20;
        EXPECT_EQ(*reread, expected);
    }
    const std::optional<RankObservation> final = stored(mouse, RankObservation::final);
    ASSERT_TRUE(final);
    // All three samples now rank fourth, so each of the three values of the final is 4.
    EXPECT_EQ(final->status, ObservationStatus::measured(4, 4, 4));
    EXPECT_EQ(final->samples, 3);
    EXPECT_EQ(final->totalCount, 20);
    EXPECT_EQ(final->rawRef, samples[2].rawRef);
}

TEST_F(ReparseTest, FirstSampleKeepsTheTopTenAsStoreApps) {
    ObservationStore::record(*db, sample(mouse, 0, keep(pandaPage(), measuredDay)));

    Reparse::day(measuredDay, *db, archive, nextDay);

    const std::optional<StoreApp> first =
        StoreAppStore::storeApp(*db, Store::googlePlay, "com.pandaexpress.app", "us");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "Panda Express");
    // The time is that of the sample, 07:00 for number 0, not the moment of the new reading.
    EXPECT_EQ(first->seenAt, at("2026-03-10 07:00:00.000"));
    EXPECT_TRUE(
        StoreAppStore::storeApp(*db, Store::googlePlay, "com.sinyee.babybus.kitchens", "us"));  // tenth
    EXPECT_FALSE(
        StoreAppStore::storeApp(*db, Store::googlePlay, "com.sinyee.babybus.world", "us"));  // eleventh
}

// Two apps share the answer of sample 0 and a third observation is sample 1. Ten store apps, not
// 20 or 30, show that a shared answer is harvested once and that a later sample adds none.
TEST_F(ReparseTest, SharedAnswerGivesItsStoreAppsOnceAndLaterSamplesNone) {
    const std::string shared = keep(pandaPage(), measuredDay);
    const std::string later = keep(pandaPage(), measuredDay);
    const std::map<int64_t, Phrase> phrases = {{*panda.id, panda}};
    const std::map<int64_t, TrackedApp> apps = {{*mouse.id, mouse}, {*absent.id, absent}};

    const Reparse::Walk walked =
        Reparse::walk({sample(mouse, 0, shared), sample(absent, 0, shared), sample(mouse, 1, later)}, phrases,
                      apps, archive);

    EXPECT_EQ(walked.report, (Reparse::Report{3, 0, 0}));
    ASSERT_EQ(walked.rebuilt.size(), 3u);
    EXPECT_EQ(walked.rebuilt[0].status, ObservationStatus::measured(4));
    EXPECT_EQ(walked.rebuilt[1].status, ObservationStatus::notRanked(30));
    ASSERT_EQ(walked.storeApps.size(), 10u);
    // Store apps keep the order of the page, so index 3 holds the fourth result.
    EXPECT_EQ(walked.storeApps[3].storeID, "com.panda.mouse");
}

TEST_F(ReparseTest, CountsAnswersThatAreGoneOrNoLongerRead) {
    // Kept under a day that the archive's pruning then removed.
    const Day oldDay = day("2025-10-01");
    const std::string pruned = keep(pandaPage(), oldDay);
    archive.prune(day("2026-03-11"), 90, RawArchive::maxBytes, [] { return std::optional<int64_t>{}; });
    // Without this check a file that survived the pruning would turn the first case into a
    // readable answer and hide what is being tested.
    ASSERT_FALSE(std::filesystem::exists(archive.root() / pruned));

    // The file is overwritten in place, so the reference still leads to an existing file that
    // cannot be unpacked. That counts as missing, whereas the next answer unpacks well but is no
    // search page and counts as unreadable.
    const std::string damaged = keep(pandaPage(), measuredDay);
    std::ofstream(archive.root() / damaged, std::ios::binary | std::ios::trunc) << "not gzip";
    const std::string unreadable = keep("<html><body>Sorry</body></html>", measuredDay);
    const std::string elsewhere = keep(pandaPage(), measuredDay);  // asked for "red panda", answered "panda"

    // A measured sample without a reference counts as missing, but a failed one counts nowhere,
    // since it had no answer to lose. The final is skipped before its damaged answer matters, so
    // its report stays at zero.
    const struct {
        const char* name;
        RankObservation observation;
        Reparse::Report report;
    } cases[] = {
        {"pruned", sample(mouse, 0, pruned), {0, 1, 0}},
        {"damaged", sample(mouse, 0, damaged), {0, 1, 0}},
        {"never stored", sample(mouse, 0, "2026-03-10/android/us/0123456789abcdef.gz"), {0, 1, 0}},
        {"outside the layout", sample(mouse, 0, "../../etc/passwd"), {0, 1, 0}},
        {"measured without answer",
         sample(mouse, 0, std::nullopt, ObservationStatus::measured(2)),
         {0, 1, 0}},
        {"failed without answer",
         sample(mouse, 0, std::nullopt, ObservationStatus::failed(FailureReason::offline)),
         {0, 0, 0}},
        {"not a search page", sample(mouse, 0, unreadable), {0, 0, 1}},
        {"final value", sample(mouse, RankObservation::final, damaged), {0, 0, 0}},
    };
    const std::map<int64_t, Phrase> phrases = {{*panda.id, panda}};
    const std::map<int64_t, TrackedApp> apps = {{*mouse.id, mouse}};
    for (const auto& item : cases) {
        const Reparse::Walk walked = Reparse::walk({item.observation}, phrases, apps, archive);
        EXPECT_EQ(walked.report, item.report) << item.name;
        EXPECT_TRUE(walked.rebuilt.empty()) << item.name;
        // Whatever the reason, an observation that could not be rebuilt comes back unchanged, so
        // writing the walk's observations loses no earlier status.
        EXPECT_EQ(walked.observations, std::vector<RankObservation>{item.observation}) << item.name;
    }

    // The id stays the same and only the text differs, so the phrase is found but the page answers
    // another search. It must not yield a rank for "red panda".
    Phrase redPanda = panda;
    redPanda.text = "red panda";
    const Reparse::Walk mismatch =
        Reparse::walk({sample(mouse, 0, elsewhere)}, {{*panda.id, redPanda}}, apps, archive);
    EXPECT_EQ(mismatch.report, (Reparse::Report{0, 0, 1}));
}

TEST_F(ReparseTest, PrunedAnswerOfAStoredDayIsMissingAndKeepsItsStatus) {
    const std::string kept = keep(pandaPage(), measuredDay);
    // Rank 9 is deliberately not what the page would give, which is 4, so an unexpected new
    // reading would show in the comparison at the end.
    const RankObservation old = sample(mouse, 0, kept, ObservationStatus::measured(9));
    ObservationStore::record(*db, old);
    archive.prune(day("2026-09-01"), 90, RawArchive::maxBytes, [] { return std::optional<int64_t>{}; });

    EXPECT_EQ(Reparse::day(measuredDay, *db, archive, nextDay), (Reparse::Report{0, 1, 0}));
    EXPECT_EQ(stored(mouse, 0), old);
}

TEST_F(ReparseTest, UnknownPhraseOrAppIsLeftAlone) {
    const std::string kept = keep(pandaPage(), measuredDay);
    RankObservation strayPhrase = sample(mouse, 0, kept);
    // This id is not in the phrase map, and the second observation's app is not in the app map.
    // Both answers are readable, yet neither is counted and no store apps are taken from them.
    strayPhrase.phraseID = *panda.id + 100;
    const Reparse::Walk walked = Reparse::walk({strayPhrase, sample(absent, 0, kept)}, {{*panda.id, panda}},
                                               {{*mouse.id, mouse}}, archive);
    EXPECT_EQ(walked.report, (Reparse::Report{0, 0, 0}));
    EXPECT_TRUE(walked.storeApps.empty());
}

TEST_F(ReparseTest, ClosesOnlyADayBeforeToday) {
    // One usable sample: a final only when the day is being closed.
    ObservationStore::record(*db, sample(mouse, 0, keep(pandaPage(), measuredDay)));

    Reparse::day(measuredDay, *db, archive, measuredDay);
    EXPECT_FALSE(stored(mouse, RankObservation::final));

    // The same day is read a second time with a later current day. The sample is simply read
    // again, and the final appears now because the day is over.
    Reparse::day(measuredDay, *db, archive, nextDay);
    const std::optional<RankObservation> final = stored(mouse, RankObservation::final);
    ASSERT_TRUE(final);
    EXPECT_EQ(final->status, ObservationStatus::measured(4, 4, 4));
    EXPECT_EQ(final->samples, 1);
}

TEST_F(ReparseTest, DayWithoutObservationsStillWritesItsFinals) {
    // The time lies a day after nextDay, so the check on measuredAt proves that a final without
    // samples takes this argument and not the current day.
    const Instant now = at("2026-03-12 09:00:00.000");

    EXPECT_EQ(Reparse::day(measuredDay, *db, archive, nextDay, now), (Reparse::Report{0, 0, 0}));

    const std::optional<RankObservation> final = stored(mouse, RankObservation::final);
    ASSERT_TRUE(final);
    EXPECT_EQ(final->samples, 0);
    EXPECT_EQ(final->source, "quorvel");
    EXPECT_EQ(final->measuredAt, now);
}

TEST_F(ReparseTest, AppStoreAnswerIsReadForThePhrasesStorefront) {
    const Concept concept_ = db->addConcept("habits");
    const Phrase habits =
        db->addPhrase(*concept_.id, Market::make(Store::appStore, "us", "en", "143441"), "habit tracker");
    const TrackedApp tiny = db->upsert(TrackedApp{std::nullopt, Store::appStore, "1300000007", "Tiny Steps"});
    // The observation below is sample 1, so this test is about rank and total and expects no store
    // apps.
    const std::string kept = keep(fixture("appstore-native/search-small.json"), measuredDay, Store::appStore);
    RankObservation observation = sample(tiny, 1, kept);
    observation.phraseID = *habits.id;

    const std::map<int64_t, TrackedApp> apps = {{*tiny.id, tiny}};
    const Reparse::Walk walked = Reparse::walk({observation}, {{*habits.id, habits}}, apps, archive);
    ASSERT_EQ(walked.rebuilt.size(), 1u);
    EXPECT_EQ(walked.rebuilt[0].status, ObservationStatus::measured(4));
    EXPECT_EQ(walked.rebuilt[0].totalCount, 1873);

    // Only the storefront id changes, from 143441 to 143444. The same answer then counts as
    // unreadable, because it belongs to another storefront than the phrase.
    Phrase britain = habits;
    britain.market.storefrontID = "143444";
    EXPECT_EQ(Reparse::walk({observation}, {{*habits.id, britain}}, apps, archive).report,
              (Reparse::Report{0, 0, 1}));
}

TEST_F(ReparseTest, MacAnswerIsReadAsAWebSearchWithTheMacCap) {
    const Concept concept_ = db->addConcept("notes");
    const Phrase notes = db->addPhrase(*concept_.id, Market::make(Store::mac, "us", "en", "143441"), "notes");
    const TrackedApp jot = db->upsert(TrackedApp{std::nullopt, Store::mac, "1602110034", "Ledger Jot"});
    const TrackedApp other = db->upsert(TrackedApp{std::nullopt, Store::mac, "1000000001", "Other"});
    const std::string kept = keep(fixture("appstore-web/search-mac-notes.html"), measuredDay, Store::mac);
    RankObservation found = sample(jot, 0, kept);
    found.phraseID = *notes.id;
    RankObservation missed = sample(other, 0, kept);
    missed.phraseID = *notes.id;

    const Reparse::Walk walked =
        Reparse::walk({found, missed}, {{*notes.id, notes}}, {{*jot.id, jot}, {*other.id, other}}, archive);

    ASSERT_EQ(walked.rebuilt.size(), 2u);
    EXPECT_EQ(walked.rebuilt[0].status, ObservationStatus::measured(4));
    // The app is missing from a page of 15 results, and the limit reported is 15, not the 30 of
    // the Play samples above.
    EXPECT_EQ(walked.rebuilt[1].status, ObservationStatus::notRanked(15));
    EXPECT_EQ(walked.rebuilt[0].totalCount, 15);
    ASSERT_EQ(walked.storeApps.size(), 10u);
    EXPECT_EQ(walked.storeApps[0].name, "Inkwell Notes");
    EXPECT_EQ(walked.storeApps[2].name, "");  // shown without a title
}

}  // namespace ReparseTests
}  // namespace quorvel
