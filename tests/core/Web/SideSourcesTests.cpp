/*
 * Covers how failures of secondary sources are remembered from day to day, and how a stopped host
 * is turned into an alert. SideSources::record keeps one run of failing days per source as a
 * setting holding the first and last day, and answers with the length of the run.
 * HostAlerts::source maps a circuit key, a host with an optional path part, to what was being read
 * there; HostAlerts::alert combines that with the failure reason to give a kind and a message in
 * the current language. AlertStore then keeps one alert per day, kind and key. Days and moments
 * are passed in, so no result hangs on the real clock.
 */
#include "QuorvelCore/Web/SideSources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/TextCases.h"

using namespace quorvel;

namespace {

const Instant moment = Instant(std::chrono::milliseconds(1'741'341'600'000));  // 2025-03-07 10:00 UTC
// The calendar day of moment in UTC. Alerts take both values separately, so the two have to be
// kept in step by hand.
const Day today{2025, 3, 7};

using quorvel::textcases::in;

// Builds a circuit key: the host alone, or host, "/" and path. An empty path adds no slash, so the
// form with a trailing "/" has to be written out where it is tested.
std::string key(std::string_view host, std::string_view path = {}) {
    return path.empty() ? std::string(host) : std::string(host) + "/" + std::string(path);
}

Day day(int64_t d) {
    return Day{2025, 3, d};
}

// googletest constructs the fixture anew for each test, so every test starts with a fresh
// in-memory database and no recorded runs.
class SideSourcesTest : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // Returns the number of failing days in a row up to and including this one, or nothing after a
    // day that worked.
    std::optional<int64_t> record(bool worked, const Day& when,
                                  SideSource source = SideSource::listingsAppStore) {
        return SideSources::record(source, worked, when, *db);
    }
    // Reads the setting's raw text instead of asking SideSources, which lets the tests tell a
    // source that was never written (nothing) from a run that was cleared (an empty string).
    std::optional<std::string> stored(SideSource source = SideSource::listingsAppStore) {
        return SettingStore::setting(*db, SideSources::settingKey(source));
    }
};

}  // namespace

// --- Side sources -----------------------------------------------------------------------------------

TEST(SideSource, RawValuesReadBackExactly) {
    const std::vector<std::pair<SideSource, std::string>> cases = {
        {SideSource::listingsAppStore, "listings:ios"},
        {SideSource::listingsGooglePlay, "listings:android"},
        {SideSource::crossCheck, "crosscheck"},
    };
    for (const auto& [source, raw] : cases) {
        EXPECT_EQ(rawValue(source), raw);
        EXPECT_EQ(parseSideSource(raw), source);
        EXPECT_EQ(SideSources::settingKey(source), "source." + raw);
    }
    // Reading is exact: a capital letter, a trailing space or half a name gives nothing. So does
    // "source.crosscheck", because the prefix belongs to the setting key and not to the raw value.
    for (const char* text : {"", "Crosscheck", "listings", "listings:ios ", "source.crosscheck"})
        EXPECT_EQ(parseSideSource(text), std::nullopt) << text;
}

TEST_F(SideSourcesTest, FailingDaysInARowCountUp) {
    EXPECT_EQ(record(false, day(5)), 1);
    // The setting holds the first and the last failing day, and a run of one day names the same
    // day twice. Later failures move only the last day: after the 7th it reads 05 to 07, which
    // counts as 3 with both ends included.
    EXPECT_EQ(stored(), "2025-03-05 2025-03-05");
    EXPECT_EQ(record(false, day(6)), 2);
    EXPECT_EQ(record(false, day(7)), 3);
    EXPECT_EQ(stored(), "2025-03-05 2025-03-07");
    // The other sources keep runs of their own.
    EXPECT_EQ(stored(SideSource::crossCheck), std::nullopt);
    EXPECT_EQ(record(false, day(7), SideSource::crossCheck), 1);
}

TEST_F(SideSourcesTest, SameFailingDayTwiceAnswersTheSameAndWritesNothing) {
    record(false, day(6));
    record(false, day(7));
    // The day already ends the stored run, so the answer is counted from the pair, 06 to 07
    // inclusive, and stays 2. Several failures within one day must not lengthen the run.
    EXPECT_EQ(record(false, day(7)), 2);
    EXPECT_EQ(stored(), "2025-03-06 2025-03-07");
}

TEST_F(SideSourcesTest, DayWithoutRecordBreaksTheRun) {
    EXPECT_EQ(record(false, day(5)), 1);
    // A run goes on only if its last day is the day before. Here that is the 5th and the 6th is
    // missing, so the first day moves up to the 7th and the count is 1 again, not 3.
    EXPECT_EQ(record(false, day(7)), 1);
    EXPECT_EQ(stored(), "2025-03-07 2025-03-07");
}

TEST_F(SideSourcesTest, SuccessClearsTheRun) {
    // No record: nothing is written.
    EXPECT_EQ(record(true, day(5)), std::nullopt);
    EXPECT_EQ(stored(), std::nullopt);

    record(false, day(5));
    record(false, day(6));
    EXPECT_EQ(record(true, day(7)), std::nullopt);
    // Clearing leaves an empty value in place of the setting instead of removing it, unlike the
    // source above that never had a record.
    EXPECT_EQ(stored(), "");
    // The failures of the 5th and 6th are forgotten, so the 8th opens a new run.
    EXPECT_EQ(record(false, day(8)), 1);
}

TEST_F(SideSourcesTest, StoredValuesAndWhatTheyContinue) {
    // Each row puts value in the database, records one failure on the failing day, then checks the
    // returned count and the text left afterwards.
    struct Case {
        std::string value;
        Day failing;
        int64_t count;
        std::string afterwards;
    };
    // Counts include both ends, so 03-01 to 03-07 makes 7. The day before is found by the
    // calendar: 02-28 leads into 03-01 and gives 3, as 2025 has no 29 February, and 12-31 leads
    // into 01-01 of the next year. Days written without leading zeros do not read, which leaves no
    // pair and starts a run at 1.
    const std::vector<Case> cases = {
        {"", day(7), 1, "2025-03-07 2025-03-07"},
        {"2025-03-01 2025-03-06", day(7), 7, "2025-03-01 2025-03-07"},
        {"2025-02-27 2025-02-28", Day{2025, 3, 1}, 3, "2025-02-27 2025-03-01"},
        {"2024-12-31 2024-12-31", Day{2025, 1, 1}, 2, "2024-12-31 2025-01-01"},
        // Already recorded today: answered, not written.
        {"2025-03-04 2025-03-07", day(7), 4, "2025-03-04 2025-03-07"},
        // Extra spaces and pieces that do not read are skipped.
        {"  2025-03-05   2025-03-06 ", day(7), 3, "2025-03-05 2025-03-07"},
        {"soon 2025-03-05 2025-03-06", day(7), 3, "2025-03-05 2025-03-07"},
        // Anything but exactly two days is no run.
        {"2025-03-06", day(7), 1, "2025-03-07 2025-03-07"},
        {"2025-03-04 2025-03-05 2025-03-06", day(7), 1, "2025-03-07 2025-03-07"},
        {"yesterday today", day(7), 1, "2025-03-07 2025-03-07"},
        {"2025-3-5 2025-3-6", day(7), 1, "2025-03-07 2025-03-07"},
        // A run that ended before yesterday starts again.
        {"2025-03-01 2025-03-05", day(7), 1, "2025-03-07 2025-03-07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Overwrites what the previous row left, so rows do not depend on their order although
        // they share one database. The source is named in all three calls because the helpers
        // default to another one.
        SettingStore::setSetting(*db, SideSources::settingKey(SideSource::listingsGooglePlay), c.value);
        EXPECT_EQ(record(false, c.failing, SideSource::listingsGooglePlay), c.count);
        EXPECT_EQ(stored(SideSource::listingsGooglePlay), c.afterwards);
    }
}

// --- Host alerts ------------------------------------------------------------------------------------

TEST(HostAlerts, SourceOfKey) {
    using Source = HostAlerts::Source;
    // The path part matters as much as the host: googlePlayWeb alone is the store search, with
    // "listing" the listing reads, with "suggest" the suggestions, and with "details" just another
    // server. The path must match whole, so "listing/more" is not a listing. Image hosts vary in
    // their first label, yet mzstatic.com.example.net is refused, so the known domain has to end
    // the host name.
    const std::vector<std::pair<std::string, Source>> cases = {
        {key(StoreHosts::appStoreSearch), Source::storeSearch(Store::appStore)},
        {key(StoreHosts::googlePlayWeb), Source::storeSearch(Store::googlePlay)},
        {key(StoreHosts::appStoreWeb), Source::webSearch()},
        {key(StoreHosts::iTunesLookup), Source::lookupHost()},
        {key(StoreHosts::appleSearchAdsAPI), Source::adsHosts()},
        {key(StoreHosts::appleSignInToken), Source::adsHosts()},
        {key(StoreHosts::googlePlayWeb, "listing"), Source::listingReads("Google Play")},
        {key(StoreHosts::appStoreWeb, "listing"), Source::listingReads("The App Store page")},
        {key(StoreHosts::iTunesLookup, "listing"), Source::listingReads("The iTunes API")},
        {key(StoreHosts::appStoreSearch, "suggest"), Source::storeSuggestions(Store::appStore)},
        {key(StoreHosts::googlePlayWeb, "suggest"), Source::storeSuggestions(Store::googlePlay)},
        {"is1-ssl.mzstatic.com", Source::iconHosts(Store::appStore)},
        {"lh3.googleusercontent.com", Source::iconHosts(Store::googlePlay)},
        {"play-lh.ggpht.com", Source::iconHosts(Store::googlePlay)},
        // A path part on an image host still names its icons.
        {"is1-ssl.mzstatic.com/image", Source::iconHosts(Store::appStore)},
        // Named hosts with a path part they do not serve.
        {key(StoreHosts::iTunesLookup, "charts"), Source::otherServer()},
        {key(StoreHosts::googlePlayWeb, "details"), Source::otherServer()},
        {key(StoreHosts::appStoreSearch, "listing"), Source::otherServer()},
        {key(StoreHosts::appStoreWeb, "suggest"), Source::otherServer()},
        {key(StoreHosts::googlePlayWeb, "listing/more"), Source::otherServer()},
        // Hosts are compared whole and exactly.
        {"PLAY.GOOGLE.COM", Source::otherServer()},
        {"www.play.google.com", Source::otherServer()},
        {"apps.apple.com.example.net", Source::otherServer()},
        {"mzstatic.com.example.net", Source::otherServer()},
        {"", Source::otherServer()},
        {"/listing", Source::otherServer()},
    };
    // Source::listingReads carries a name already put in words, so the expected values hold only
    // in English. Fixing the language keeps the test from depending on the one in force outside.
    in(UILanguage::en, [&] {
        for (const auto& [circuitKey, expected] : cases)
            EXPECT_EQ(HostAlerts::source(circuitKey), expected) << circuitKey;
    });
    // A trailing "/" leaves no path part.
    EXPECT_EQ(HostAlerts::source(key(StoreHosts::googlePlayWeb) + "/"),
              Source::storeSearch(Store::googlePlay));
    // The listing names follow the interface language.
    in(UILanguage::fr, [&] {
        // Same keys as in the table above; only the name inside the source changes with the
        // language, not the sort of source.
        EXPECT_EQ(HostAlerts::source(key(StoreHosts::appStoreWeb, "listing")),
                  Source::listingReads("La page App Store"));
        EXPECT_EQ(HostAlerts::source(key(StoreHosts::iTunesLookup, "listing")),
                  Source::listingReads("L'API iTunes"));
    });
}

TEST(HostAlerts, AlertKindsAndTextsInBothLanguages) {
    struct Case {
        std::string key;
        FailureReason reason;
        AlertKind kind;
        std::string en;
        std::string fr;
    };
    // Texts shared by several rows are kept once. Sharing them also states a rule: these rows
    // differ in reason or key and must still give the very same message.
    const std::string searchEN = "The App Store is refusing measurements: stopped for today.";
    const std::string searchFR = "L'App Store refuse les mesures : arrêtées pour aujourd'hui.";
    const std::string suggestEN =
        "The App Store’s suggestions stopped answering for today: they wait until tomorrow; measuring goes "
        "on.";
    const std::string suggestFR =
        "Les suggestions de l'App Store ne répondent plus pour aujourd'hui : elles attendent demain, les "
        "mesures "
        "continuent.";
    const std::string serverEN = "A store server stopped answering for today: measuring goes on.";
    const std::string serverFR =
        "Un serveur du store ne répond plus pour aujourd'hui : les mesures continuent.";
    // Store searches, listing reads and Apple's website search tell two cases apart:
    // invalidResponse and formatChanged both give the kind formatChanged, and blocked gives
    // hostBlocked. For suggestions, icons, the lookup host, Apple Ads and unknown servers the
    // reason changes nothing. The wording also tells what stops: a blocked store search ends the
    // day's measuring, while a blocked listing read on the same Google Play host lets measuring go
    // on.
    const std::vector<Case> cases = {
        {key(StoreHosts::appStoreSearch), FailureReason::blocked, AlertKind::hostBlocked, searchEN, searchFR},
        {key(StoreHosts::appStoreSearch), FailureReason::invalidResponse, AlertKind::formatChanged,
         "The App Store changed its format: measuring stopped for today.",
         "L'App Store a changé de format : mesures arrêtées pour aujourd'hui."},
        {key(StoreHosts::googlePlayWeb), FailureReason::formatChanged, AlertKind::formatChanged,
         "Google Play changed its format: measuring stopped for today.",
         "Google Play a changé de format : mesures arrêtées pour aujourd'hui."},
        {key(StoreHosts::googlePlayWeb), FailureReason::blocked, AlertKind::hostBlocked,
         "Google Play is refusing measurements: stopped for today.",
         "Google Play refuse les mesures : arrêtées pour aujourd'hui."},
        // A reason that is no format change counts as a refusal.
        {key(StoreHosts::appStoreSearch), FailureReason::transient, AlertKind::hostBlocked, searchEN,
         searchFR},
        {key(StoreHosts::googlePlayWeb, "listing"), FailureReason::blocked, AlertKind::hostBlocked,
         "Google Play is refusing listing reads: listings are not read again today; measuring goes on.",
         "Google Play refuse la lecture des fiches : elles ne sont plus relues aujourd'hui, les mesures "
         "continuent."},
        {key(StoreHosts::googlePlayWeb, "listing"), FailureReason::formatChanged, AlertKind::formatChanged,
         "Google Play can no longer be read: listings are not read again today; measuring goes on.",
         "Google Play ne se lit plus : les fiches ne sont plus relues aujourd'hui, les mesures continuent."},
        {key(StoreHosts::appStoreWeb, "listing"), FailureReason::blocked, AlertKind::hostBlocked,
         "The App Store page is refusing listing reads: listings are not read again today; measuring goes "
         "on.",
         "La page App Store refuse la lecture des fiches : elles ne sont plus relues aujourd'hui, les "
         "mesures "
         "continuent."},
        {key(StoreHosts::iTunesLookup, "listing"), FailureReason::invalidResponse, AlertKind::formatChanged,
         "The iTunes API can no longer be read: listings are not read again today; measuring goes on.",
         "L'API iTunes ne se lit plus : les fiches ne sont plus relues aujourd'hui, les mesures continuent."},
        {key(StoreHosts::appStoreWeb), FailureReason::blocked, AlertKind::hostBlocked,
         "Apple’s website search is refusing Keldra: the App Store’s ranks aren’t cross-checked today; "
         "measuring "
         "goes on.",
         "La recherche du site d'Apple refuse Keldra : les positions de l'App Store ne sont pas recoupées "
         "aujourd'hui, les mesures continuent."},
        {key(StoreHosts::appStoreWeb), FailureReason::formatChanged, AlertKind::formatChanged,
         "Apple’s website search can no longer be read: the App Store’s ranks aren’t cross-checked today; "
         "measuring goes on.",
         "La recherche du site d'Apple ne se lit plus : les positions de l'App Store ne sont pas recoupées "
         "aujourd'hui, les mesures continuent."},
        // Every other source is stopped, whatever the reason.
        {key(StoreHosts::appStoreSearch, "suggest"), FailureReason::blocked, AlertKind::sourceStopped,
         suggestEN, suggestFR},
        {key(StoreHosts::appStoreSearch, "suggest"), FailureReason::formatChanged, AlertKind::sourceStopped,
         suggestEN, suggestFR},
        {key(StoreHosts::googlePlayWeb, "suggest"), FailureReason::blocked, AlertKind::sourceStopped,
         "Google Play’s suggestions stopped answering for today: they wait until tomorrow; measuring goes "
         "on.",
         "Les suggestions de Google Play ne répondent plus pour aujourd'hui : elles attendent demain, les "
         "mesures "
         "continuent."},
        {"is1-ssl.mzstatic.com", FailureReason::blocked, AlertKind::sourceStopped,
         "The App Store’s icons can’t be downloaded today: they wait until tomorrow; measuring goes on.",
         "Les icônes de l'App Store ne se téléchargent plus aujourd'hui : elles attendent demain, les "
         "mesures "
         "continuent."},
        {"play-lh.googleusercontent.com", FailureReason::formatChanged, AlertKind::sourceStopped,
         "Google Play’s icons can’t be downloaded today: they wait until tomorrow; measuring goes on.",
         "Les icônes de Google Play ne se téléchargent plus aujourd'hui : elles attendent demain, les "
         "mesures "
         "continuent."},
        {key(StoreHosts::iTunesLookup), FailureReason::blocked, AlertKind::sourceStopped,
         "The iTunes API stopped answering for today: the names and icons of the top 10 wait until tomorrow; "
         "measuring goes on.",
         "L'API iTunes ne répond plus pour aujourd'hui : les noms et icônes du top 10 attendent demain, les "
         "mesures continuent."},
        {key(StoreHosts::appleSearchAdsAPI), FailureReason::blocked, AlertKind::sourceStopped,
         "Apple Ads stopped answering for today: popularity waits until tomorrow; measuring goes on.",
         "Apple Ads ne répond plus pour aujourd'hui : la popularité attend demain, les mesures continuent."},
        {key(StoreHosts::iTunesLookup, "charts"), FailureReason::blocked, AlertKind::sourceStopped, serverEN,
         serverFR},
        {"example.com", FailureReason::formatChanged, AlertKind::sourceStopped, serverEN, serverFR},
    };
    for (const Case& c : cases) {
        // Keys recur with different reasons, so both are needed to name the failing row.
        SCOPED_TRACE(c.key + " " + std::string(storedValue(c.reason)));
        for (const auto& [language, message] :
             {std::pair{UILanguage::en, c.en}, std::pair{UILanguage::fr, c.fr}}) {
            // The message is put into words while the alert is built, so the call has to sit
            // inside the language scope. An alert built outside it would carry the text of
            // whatever language was in force there.
            const Alert alert =
                in(language, [&] { return HostAlerts::alert(c.key, c.reason, today, moment); });
            EXPECT_EQ(alert.message, message);
            // Compared through the stored text, so a mismatch prints two readable words instead of
            // bare enum values.
            EXPECT_EQ(storedValue(alert.kind), storedValue(c.kind));
            // Comparing the whole alert also covers the fields not checked above: the key is kept
            // complete with its path part, and the day and moment are those passed in. Only the
            // message may differ between the two languages.
            EXPECT_EQ(alert, (Alert{std::nullopt, today, c.kind, c.key, message, moment, false}));
        }
    }
}

TEST(HostAlerts, AlertIsStoredOncePerDayKindAndKey) {
    auto db = QuorvelDatabase::inMemory();
    // The path part keeps this key apart from the bare host, which the third alert below uses with
    // the same day and kind.
    const std::string listing = key(StoreHosts::googlePlayWeb, "listing");
    // raise() answers whether the alert was new. The identical second one is turned down with
    // false and not with an error, so a caller may raise the same alert again during the day.
    EXPECT_TRUE(AlertStore::raise(*db, HostAlerts::alert(listing, FailureReason::blocked, today, moment)));
    EXPECT_FALSE(AlertStore::raise(*db, HostAlerts::alert(listing, FailureReason::blocked, today, moment)));
    // The searches on the same host are a subject of their own.
    EXPECT_TRUE(AlertStore::raise(
        *db, HostAlerts::alert(key(StoreHosts::googlePlayWeb), FailureReason::blocked, today, moment)));
    // Three calls leave two alerts: one for the listing key and one for the searches. Both are
    // hostBlocked on the same day, so the key alone separates them.
    EXPECT_EQ(AlertStore::alerts(*db, today).size(), 2u);
}
