// keldra-seed <data folder>: fills a fresh data folder, as QUORVEL_DATA_DIR names one, with what a user
// has after a month of use, for the tests that show the page over the real server and for a first look
// at the window: two own App Store apps, two competitors, tracked phrases in us, gb and fr, a final rank
// for each of the last 30 days (up to yesterday) and one finished run a day. The database is opened as
// the server opens it and written through its own writes. The numbers are the same on every run; only
// the days follow the current date, so the server's "today" finds them recent. The options add more
// (usage below). Every page reads one story: the result lists are made from the ranks recorded for
// their day, no two apps share a place, and the stand-in token goes only into a secret store that lies
// inside the folder seeded and holds none yet, so the user's own secrets are never touched; a settings
// file is made (empty) only where the user has none.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/CivilDays.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleReport.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsStatus.h"
#include "QuorvelCore/Records/DeveloperAccounts/SearchTraffic.h"
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"
#include "QuorvelCore/Records/Listings/HistorySource.h"
#include "QuorvelCore/Records/Listings/HistoryStatus.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"
#include "QuorvelCore/Records/Listings/RatingReading.h"
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"
#include "QuorvelCore/Records/Measurement/NameResult.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "support/ReadModelRig.h"

namespace {

using namespace quorvel;

constexpr int dayCount = 30;

// One concept's phrase in each of the three markets.
struct Keyword {
    const char* concept_;
    const char* us;
    const char* gb;
    const char* fr;
};

struct OwnApp {
    const char* storeID;
    const char* name;
    std::vector<Keyword> keywords;
};

const std::vector<OwnApp> ownApps = {
    {"6443100001",
     "Pocket Ledger",
     {{"budget planner", "budget planner", "budget planner", "planificateur de budget"},
      {"expense tracker", "expense tracker", "spending tracker", "suivi des dépenses"},
      {"money manager", "money manager", "money manager", "gestion argent"}}},
    {"6443100002",
     "Ledger Lite",
     {{"simple budget", "simple budget", "simple budget", "budget simple"},
      {"bill reminder", "bill reminder", "bill reminder", "rappel factures"}}},
};

// Each follows one own app, by its index in ownApps, on that app's phrases; `places` (when given) are
// its places yesterday on them, in their order.
struct Competitor {
    const char* storeID;
    const char* name;
    size_t of;
    std::vector<int64_t> places;
};

// Coin Keeper is the strong one: in the top 10 on six of Pocket Ledger's phrases, ahead of it on five,
// never on the same keyword text in two countries.
const std::vector<Competitor> competitors = {
    {"6443200001", "Coin Keeper", 0, {6, 31, 9, 4, 27, 7, 44, 3, 8}},
    {"6443200002", "Spendwise Budget", 1, {}},
};

// A hash of three small numbers, spread over 32 bits: the same on every run.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 2654435761u ^ (b + 0x9e3779b9u) * 40503u ^ (c + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// An app's daily ranks on a phrase, oldest first, as a store's results drift: most days it holds or
// moves a place or two, now and then it jumps by several, and it keeps near a place of its own, where
// it is yesterday (so the story the advice tells of the last weeks holds); a day here and there (only
// outside the first 20, never yesterday) it is not ranked. Walked back from yesterday's place, given or
// made from the app and the phrase.
std::vector<std::optional<int64_t>> rankWalk(int app, int phrase, std::optional<int64_t> place) {
    const int64_t home = place.value_or(2 + (app * 23 + phrase * 11) % 60);
    int64_t rank = home;
    std::vector<std::optional<int64_t>> ranks(dayCount);
    for (int d = dayCount - 1; d >= 0; --d) {
        const uint32_t h = mix(uint32_t(app), uint32_t(phrase), uint32_t(d));
        if (rank > 20 && d < dayCount - 1 && (h >> 24) % 23 == 0)
            ranks[size_t(d)] = std::nullopt;
        else
            ranks[size_t(d)] = rank;
        const uint32_t roll = h % 100;
        const int64_t step = roll < 35   ? 0
                             : roll < 85 ? 1 + int64_t(h >> 8) % 2
                             : roll < 93 ? 3
                                         : 4 + int64_t(h >> 8) % 6;
        // Away from its own place, a move leads back there more often than not.
        const int64_t pull = rank > home + 4 ? -1 : rank < home - 4 ? 1 : 0;
        const bool up = pull != 0 && (h >> 16) % 4 != 0 ? pull < 0 : (h >> 20) % 2 == 0;
        rank = std::clamp<int64_t>(up ? rank - step : rank + step, 1, 180);
    }
    return ranks;
}

// A day's final rank with the best and worst of its samples, as a store's searches of one day go: most
// days they agree, some days one of them is a place off, now and then they lie a few places apart.
ObservationStatus daysSamples(int64_t rank, uint32_t h) {
    const uint32_t roll = h % 100;
    const int64_t spread = roll < 72 ? 0 : roll < 93 ? 1 : 2 + int64_t(h >> 8) % 3;
    const int64_t below =
        std::min<int64_t>(rank - 1, spread / 2 + ((spread % 2 == 1 && (h >> 16) % 2 == 0) ? 1 : 0));
    return ObservationStatus::measured(rank, rank - below, rank + spread - below);
}

void seed(const Runtime& runtime) {
    testing::ReadModelRig rig(runtime.db);
    const Day today = runtime.today();
    const Day first = today.adding(-dayCount, runtime.calendar);
    const std::string since = first.string();

    struct Followed {
        TrackedApp app;
        std::vector<Phrase> phrases;
    };
    std::vector<Followed> followed;
    for (const OwnApp& own : ownApps) {
        Followed entry{rig.app(Store::appStore, own.storeID, own.name, true), {}};
        for (const Keyword& keyword : own.keywords) {
            entry.phrases.push_back(rig.phraseOf(keyword.concept_, Market::appStore("us", "en"), keyword.us));
            entry.phrases.push_back(rig.phraseOf(keyword.concept_, Market::appStore("gb", "en"), keyword.gb));
            entry.phrases.push_back(rig.phraseOf(keyword.concept_, Market::appStore("fr", "fr"), keyword.fr));
        }
        followed.push_back(std::move(entry));
    }
    std::map<size_t, std::vector<int64_t>> places;  // by index in followed
    for (const Competitor& competitor : competitors) {
        const Followed& own = followed.at(competitor.of);
        places[followed.size()] = competitor.places;
        Followed entry{rig.app(Store::appStore, competitor.storeID, competitor.name), own.phrases};
        CompetitorStore::recordCompetitor(*rig.db, *entry.app.id, *own.app.id, first);
        followed.push_back(std::move(entry));
    }
    for (const Followed& entry : followed)
        for (const Phrase& phrase : entry.phrases)
            rig.track(entry.app, phrase, since);

    std::vector<std::vector<std::vector<std::optional<int64_t>>>> walks(followed.size());
    for (size_t a = 0; a < followed.size(); ++a)
        for (size_t p = 0; p < followed[a].phrases.size(); ++p)
            walks[a].push_back(
                rankWalk(int(a), int(p), p < places[a].size() ? std::optional(places[a][p]) : std::nullopt));
    for (int d = 0; d < dayCount; ++d) {
        const Day day = first.adding(d, runtime.calendar);
        // A competitor searched on the user's phrases takes the next free place where its rank would
        // be another app's: two apps never share a place in one day's results.
        std::map<int64_t, std::set<int64_t>> taken;
        for (size_t a = 0; a < followed.size(); ++a)
            for (size_t p = 0; p < followed[a].phrases.size(); ++p) {
                ObservationStatus status = ObservationStatus::notRanked(250);
                if (const std::optional<int64_t> walked = walks[a][p][size_t(d)]) {
                    std::set<int64_t>& places = taken[*followed[a].phrases[p].id];
                    int64_t rank = *walked;
                    while (places.contains(rank))
                        ++rank;
                    places.insert(rank);
                    status = daysSamples(rank, mix(uint32_t(a), uint32_t(p), uint32_t(d) + 7919u));
                }
                rig.observe(followed[a].app, followed[a].phrases[p], day.string(), status);
            }
        // One finished run a day, so the day counts as measured.
        const Instant at = day.startDate(runtime.calendar) + std::chrono::hours(6);
        RunReport report;
        report.day = day;
        RunStore::finishRun(*rig.db, RunStore::beginRun(*rig.db, day, "schedule", at),
                            at + std::chrono::hours(1), report);
    }
}

// With --name-watch: the last days' searches for "Pocket Ledger" in us and gb, where another app,
// "Budget Bee", has shown up among the first results for four days, and the alert raised about it.
void seedNameWatch(const Runtime& runtime) {
    const Day today = runtime.today();
    std::optional<TrackedApp> mine;
    for (const TrackedApp& app : runtime.db->apps())
        if (app.name == "Pocket Ledger")
            mine = app;
    if (!mine)
        return;
    const std::string intruder = "6443200009";
    struct Shown {
        const char* storeID;
        const char* name;
    };
    const std::vector<Shown> others = {{"6443200001", "Coin Keeper"},
                                       {"6443200011", "Ledgerly"},
                                       {"6443200012", "Penny Wise"},
                                       {"6443200013", "Tally Book"}};
    for (const char* country : {"us", "gb"}) {
        const std::string market = std::string("ios:") + country;
        for (int back = 6; back >= 1; --back) {
            const Day day = today.adding(-back, runtime.calendar);
            const bool arrived = back <= 4;
            std::vector<NameResult> results;
            int64_t rank = 0;
            const auto add = [&](const std::string& storeID, std::optional<std::string> name, bool self) {
                results.push_back(
                    {day, market, *mine->id, "Pocket Ledger", 0, ++rank, storeID, std::move(name), self});
            };
            if (arrived && std::string_view(country) == "us")
                add(intruder, "Budget Bee", false);
            add(mine->storeID, std::nullopt, true);
            if (arrived && std::string_view(country) == "gb")
                add(intruder, "Budget Bee", false);
            for (size_t o = 0; o < others.size() && rank < 5; ++o)
                add(others[o].storeID, others[o].name, false);
            NameWatchStore::keepNameSearch(*runtime.db, results, day, market, *mine->id, "Pocket Ledger");
        }
    }
    Alert alert;
    alert.day = today.adding(-1, runtime.calendar);
    alert.kind = AlertKind::anotherAppOnName;
    alert.subject = NameWatch::subject(*mine, intruder);
    alert.message = "Budget Bee shows up on your name";
    alert.createdAt = now();
    AlertStore::raiseOrUpdate(*runtime.db, alert);
}

// With --local-words: "budget planner" of "Pocket Ledger" tracked as written in Germany too, and in
// Germany "ausgaben tracker", which took the place of "expense tracker" ten days ago; both measured
// for the last ten days.
void seedLocalWords(const Runtime& runtime) {
    testing::ReadModelRig rig(runtime.db);
    const Day today = runtime.today();
    std::optional<TrackedApp> mine;
    for (const TrackedApp& app : runtime.db->apps())
        if (app.name == "Pocket Ledger")
            mine = app;
    if (!mine)
        return;
    const Market germany = Market::appStore("de", "de");
    const Phrase copied = rig.phraseOf("budget planner", germany, "budget planner");
    const Phrase swappedOut = rig.phraseOf("expense tracker", germany, "expense tracker");
    const Phrase local = rig.phraseOf("expense tracker", germany, "ausgaben tracker");
    const Day swapped = today.adding(-10, runtime.calendar);
    rig.track(*mine, copied, today.adding(-dayCount, runtime.calendar).string());
    rig.track(*mine, local, swapped.string());
    // Their last ten days of drift, ending 31st and 59th.
    const std::vector<std::optional<int64_t>> copiedRanks = rankWalk(0, 40, 31);
    const std::vector<std::optional<int64_t>> localRanks = rankWalk(0, 41, 59);
    for (int back = 10; back >= 1; --back) {
        const std::string day = today.adding(-back, runtime.calendar).string();
        for (const auto& [phrase, ranks] :
             {std::pair{&copied, &copiedRanks}, std::pair{&local, &localRanks}}) {
            const std::optional<int64_t> rank = (*ranks)[size_t(dayCount - back)];
            rig.observe(*mine, *phrase, day,
                        rank ? ObservationStatus::measured(*rank) : ObservationStatus::notRanked(250));
        }
    }
    LocalWordRecord record;
    record.phraseID = *swappedOut.id;
    record.askedOn = swapped;
    record.words = {{"ausgaben tracker", LocalCandidate::Source::agent, StoreCheck{true, swapped}}};
    record.usedPhraseID = local.id;
    record.usedOn = swapped;
    LocalWordStore::saveLocalWordRecords(*runtime.db, {record});
}

// With --listings: yesterday's store listing of "Pocket Ledger" in us, gb and fr, as the daily read
// keeps it. None of its phrases is in the name or the subtitle, so the ones near the top ten can be
// advised into the subtitle.
void seedListings(const Runtime& runtime) {
    std::optional<TrackedApp> mine;
    for (const TrackedApp& app : runtime.db->apps())
        if (app.name == "Pocket Ledger")
            mine = app;
    if (!mine)
        return;
    const Day yesterday = runtime.today().adding(-1, runtime.calendar);
    const Instant takenAt = yesterday.startDate(runtime.calendar) + std::chrono::hours(6);
    struct Listing {
        const char* country;
        const char* subtitle;
    };
    const std::vector<Listing> listings = {
        {"us", "Bills and savings, sorted"},
        {"gb", "Bills and savings, sorted"},
        {"fr", "Factures et épargne"},
    };
    for (const Listing& listing : listings) {
        ListingSnapshot snapshot;
        snapshot.fields[ListingField::name] = "Pocket Ledger";
        snapshot.fields[ListingField::subtitle] = listing.subtitle;
        ListingStore::saveSnapshot(*runtime.db, yesterday, *mine->id, listing.country, snapshot, takenAt);
    }
}

// With --store-data: 25 reviews of "Pocket Ledger" in two countries, written as users write them,
// some answered, their last read today; twelve weeks of its ratings and its competitors'; 90 days of its App
// Store search traffic, imported up to yesterday: impressions rising slowly, busier at the weekend, about one
// in nine becoming a page view and a few per cent of those a first download, each day a little apart from the
// last.
struct SampleReview {
    int64_t rating;
    const char* country;
    const char* title;
    const char* body;
    const char* author;
    const char* reply;  // none while unanswered
};

const std::vector<SampleReview> sampleReviews = {
    {5, "us", "Finally stuck with a budget",
     "Tried three other apps and gave up on all of them. This one is quick "
     "enough that I actually log things at the register.",
     "marisol_k", nullptr},
    {4, "us", "Great, one request",
     "Love the monthly view. Would be perfect with a widget for the home screen.", "Dan P.",
     "Thanks Dan! A widget is on our list for the next versions."},
    {5, "fr", "Simple et efficace",
     "Je note mes dépenses en deux secondes. Les rappels de factures m'ont évité "
     "deux pénalités ce mois-ci.",
     "Claire M.", nullptr},
    {2, "us", "Sync lost a week of entries",
     "Switched phones and a week of expenses did not come across. Support "
     "answered quickly but the data was gone.",
     "tomwrites",
     "Sorry about this, Tom. The 2.4 update fixes the "
     "restore from a backup."},
    {5, "us", "Exactly what I needed", "No ads, no account to create, and the categories make sense.",
     "Priya", nullptr},
    {3, "fr", "Bien mais limité",
     "L'appli fait le travail, mais je voudrais pouvoir partager un budget avec mon "
     "conjoint.",
     "Julien R.", nullptr},
    {4, "us", "Helps me see where it goes",
     "Coffee was 11% of my spending last month. Ouch. The charts are "
     "clear.",
     "kbaker", nullptr},
    {1, "us", "Crashes when I add a receipt photo", "Every time I attach a photo the app closes. iPhone 12.",
     "R. Alvarez", "Thanks for the report: 2.4.1 fixes the crash with photos. Could you update and tell us?"},
    {5, "fr", "Parfait pour les étudiants", "Je suis enfin mon budget du mois sans tableur.", "Inès",
     nullptr},
    {4, "us", "Solid and fast", "Does the basics really well. I'd pay for CSV export to my spreadsheet.",
     "Greg H.", nullptr},
    {5, "us", "Bill reminders are a lifesaver", "I used to pay my card late every other month. Not anymore.",
     "jenny.o", nullptr},
    {2, "fr", "Trop de notifications",
     "Les rappels sont utiles mais il y en a trop, et je ne trouve pas comment "
     "les réduire.",
     "Marc D.", "Merci Marc : Réglages › Rappels permet de n'en garder qu'un par jour."},
    {4, "us", "Good for couples", "My wife and I both log into the same budget. Would love split expenses.",
     "Andre & Kim", nullptr},
    {5, "us", "Clean design", "Reminds me of a paper notebook, in a good way.", "sam_t", nullptr},
    {3, "us", "Nice but needs more currencies", "I travel a lot and need to log in euros and pesos.",
     "Lucia F.", nullptr},
    {5, "fr", "Je recommande", "Simple, joli, et sans pub.", "Hugo", nullptr},
    {4, "us", "Almost perfect", "Wish I could set a budget per week instead of per month.", "Nate",
     "Weekly budgets arrive in the next update, Nate!"},
    {5, "us", "Saved for my first car", "The goals screen kept me honest for eight months.", "Ashley R.",
     nullptr},
    {1, "us", "Lost my categories", "After the update all my custom categories are gone.", "dvdmrtn",
     nullptr},
    {4, "fr", "Très pratique", "Le suivi des dépenses par catégorie est très clair.", "Sophie L.", nullptr},
    {5, "us", "Best money app I've used", "Fast, private, and the reminders actually help.", "Chris W.",
     "Thank you, Chris!"},
    {3, "us", "Okay for the price", "Does what it says. The free version is a bit limited.", "mel", nullptr},
    {5, "us", "Keeps us on track", "We paid off a credit card in six months using the monthly plan.",
     "The Parkers", nullptr},
    {4, "fr", "Bonne appli", "Il manque juste un mode sombre.", "Thomas B.", nullptr},
    {5, "us", "Simple budgeting done right", "Open, type the amount, done. That is all I want.", "Olivia",
     nullptr},
};

// Near 1 with a small, irregular step from one day to the next: a hash of the day and a seed.
double jitter(int64_t day, int seed, double spread) {
    uint32_t h = uint32_t(day) * 2654435761u ^ uint32_t(seed) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 1.0 + spread * (double(h % 2001) / 1000.0 - 1.0);
}

void seedStoreData(const Runtime& runtime) {
    std::optional<TrackedApp> mine;
    for (const TrackedApp& app : runtime.db->apps())
        if (app.name == "Pocket Ledger")
            mine = app;
    if (!mine)
        return;
    const Day today = runtime.today();
    const Instant noon = today.startDate(runtime.calendar) + std::chrono::hours(12);
    std::vector<StoreReview> reviews;
    for (size_t i = 0; i < sampleReviews.size(); ++i) {
        const SampleReview& sample = sampleReviews[i];
        StoreReview review;
        review.id = "review-" + std::to_string(100 + i);
        review.rating = sample.rating;
        review.title = sample.title;
        review.body = sample.body;
        review.author = sample.author;
        review.date = noon - std::chrono::hours(24 * int64_t(i + 1) + int64_t(i * 7 % 11));
        review.country = sample.country;
        if (sample.reply)
            review.reply = ReviewReply{"reply-" + std::to_string(i), sample.reply,
                                       review.date + std::chrono::hours(5), false};
        reviews.push_back(std::move(review));
    }
    ReviewStore::saveReviews(*runtime.db, reviews, *mine->id, noon);
    ReviewStore::setReviewsStatus(*runtime.db, ReviewsStatus::read(noon), *mine->id, noon);

    std::vector<SearchTrafficCount> engagement;
    std::vector<SearchTrafficCount> downloads;
    for (int d = 90; d >= 1; --d) {
        const Day day = today.adding(-d, runtime.calendar);
        // Saturday and Sunday bring more searches; a calendar day keeps its figures from run to run.
        const int64_t civil = CivilDays::from(day.year, day.month, day.day);
        const int64_t weekday = CivilDays::weekday(civil);
        const double week = weekday == 1 || weekday == 7 ? 1.15 : 1.0;
        const double impressions = (330.0 + (90 - d) * 1.1) * week * jitter(civil, 1, 0.12);
        const double pageViews = impressions * 0.11 * jitter(civil, 2, 0.18);
        const double firstDownloads = pageViews * 0.05 * jitter(civil, 3, 0.6);
        engagement.push_back(
            {day, "USA", SearchTrafficCount::Metric::impressions, std::llround(impressions)});
        engagement.push_back({day, "USA", SearchTrafficCount::Metric::pageViews, std::llround(pageViews)});
        downloads.push_back(
            {day, "USA", SearchTrafficCount::Metric::firstDownloads, std::llround(firstDownloads)});
    }
    SearchTrafficStore::saveSearchTraffic(*runtime.db, *mine->id, AppleReport::engagement, engagement,
                                          std::nullopt, today);
    SearchTrafficStore::saveSearchTraffic(*runtime.db, *mine->id, AppleReport::downloads, downloads,
                                          std::nullopt, today);
    HistoryStore::setHistoryStatus(*runtime.db, *mine->id, HistorySource::appStoreSearch,
                                   HistoryStatus::ready(today.adding(-1, runtime.calendar).string()), noon);

    // Twelve weeks of ratings as the daily listing read keeps them, up to yesterday: the average moves
    // by a hundredth now and then, the count grows by a few most days.
    struct Rated {
        const char* name;
        const char* country;
        double rating;
        int64_t count;
        double perDay;
    };
    const std::vector<Rated> rated = {
        {"Pocket Ledger", "us", 4.41, 1180, 2.2}, {"Pocket Ledger", "gb", 4.47, 240, 0.6},
        {"Pocket Ledger", "fr", 4.52, 310, 0.8},  {"Coin Keeper", "us", 4.63, 5210, 6.5},
        {"Coin Keeper", "gb", 4.58, 880, 1.4},    {"Spendwise Budget", "us", 4.19, 2040, 3.1},
    };
    for (const TrackedApp& app : runtime.db->apps())
        for (size_t r = 0; r < rated.size(); ++r) {
            if (app.name != rated[r].name)
                continue;
            double rating = rated[r].rating;
            double count = double(rated[r].count);
            for (int d = 84; d >= 1; --d) {
                const Day day = today.adding(-d, runtime.calendar);
                const uint32_t h = mix(uint32_t(r), uint32_t(d), 11);
                count += rated[r].perDay * jitter(int64_t(h % 997), int(r) + 5, 0.9);
                if (h % 9 == 0)
                    rating += (h >> 8) % 3 == 0 ? -0.01 : 0.01;
                RatingStore::keepRating(
                    *runtime.db, *app.id, rated[r].country,
                    RatingReading{day, std::round(rating * 100) / 100, std::llround(count), true});
            }
        }
}

// With --markup-review: one more review of "Pocket Ledger", the newest, whose text holds markup and a
// line break, for the tests that show a stored review as text.
void seedMarkupReview(const Runtime& runtime) {
    std::optional<TrackedApp> mine;
    for (const TrackedApp& app : runtime.db->apps())
        if (app.name == "Pocket Ledger")
            mine = app;
    if (!mine)
        return;
    const Instant noon = runtime.today().startDate(runtime.calendar) + std::chrono::hours(12);
    StoreReview review;
    review.id = "review-markup";
    review.rating = 3;
    review.title = "Markup";
    review.body = "<b>Not bold</b> and a second\nline";
    review.author = "Tester";
    review.date = noon - std::chrono::hours(1);
    review.country = "us";
    ReviewStore::saveReviews(*runtime.db, {review}, *mine->id, noon);
}

// With --competitors: yesterday's top 10 of every phrase of "Pocket Ledger", made from the ranks
// recorded for that day: each followed app at its place, "Budget Bee" (an app no one follows) at the
// first place left in the us, the other places to finance apps no one follows, named in the market's
// language or in English, the strong ones in many lists; and Coin Keeper's subtitle changed three days
// ago in us and gb, and its version a week ago in us, its listing read since ten days.
struct Unfollowed {
    std::string storeID;
    std::string name;
    std::optional<std::string> subtitle;
};

const Unfollowed budgetBee = {"6443200009", "Budget Bee", "Budgets for couples"};

// The finance apps no one follows that fill the places of the lists, by market, strongest first, named
// in the market's language or in English: the same strong apps recur across a market's related
// keywords, as in a store. A keyword text in several markets (budget planner in us, gb and de) has
// other apps in each, so an app ahead of the user's is ahead on as many keywords as phrases (the
// overview counts phrases, Competitors keywords). No word is in more than two of the sample's app names
// (the followed ones, Budget Bee and the name watch's included), so the words the advice finds are
// ones a user would meet.
struct FillerPool {
    const char* country;
    std::vector<const char*> names;
    const char* behind;  // the market whose apps come after these ones, if any
};

const std::vector<FillerPool> fillerPools = {
    {"us",
     {"Money Pilot", "Cash Flow Daily", "Expense Diary", "Bill Organizer", "Savings Jar", "Spending Log",
      "Wallet Notes", "Coin Tracker", "Penny Plan", "Debt Payoff", "Fund Goals", "Paycheck Split"},
     nullptr},
    {"gb",
     {"Thrifty Money", "Cashbook Pro", "Expense Buddy", "Bill Ping", "Smart Savings", "Finance Hub",
      "Purse Pro", "Tax Jar", "Quid Keeper", "Pound Wise", "Savvy Spender", "Rainy Day Fund",
      "Debt Free Plan"},
     nullptr},
    {"fr",
     {"Mes Comptes", "Dépenses Faciles", "Argent Clair", "Épargne Facile", "Compte Joint", "Suivi Dépenses",
      "Factures à Temps", "Porte-Monnaie", "Tirelire", "Finances Perso"},
     "us"},
    {"de",
     {"Haushaltsbuch", "Geldzeit", "Kassenbuch", "Sparschwein", "Finanzen Klar", "Ausgaben Plus",
      "Konto Wächter", "Spar Ziel", "Geld Kompass", "Rechnungen Radar"},
     nullptr},
};

// The apps no one follows in the order a list of the market shows them: each app's strength, its place
// in its pool (another market's behind the market's own), blurred a little differently for every list.
std::vector<Unfollowed> fillersFor(size_t list, const std::string& country) {
    std::vector<std::pair<double, Unfollowed>> scored;
    const auto add = [&](const std::string& market, double behind) {
        for (size_t pool = 0; pool < fillerPools.size(); ++pool) {
            if (fillerPools[pool].country != market)
                continue;
            const std::vector<const char*>& names = fillerPools[pool].names;
            for (size_t j = 0; j < names.size(); ++j) {
                const double blur = double(mix(uint32_t(list), uint32_t(pool * 100 + j), 7) % 900) / 100.0;
                scored.push_back({double(j) + behind + blur,
                                  {std::to_string(int64_t{6443400000} + int64_t(pool) * 100 + int64_t(j)),
                                   names[j], std::nullopt}});
            }
            if (fillerPools[pool].behind && behind == 0)
                return std::optional<std::string>(fillerPools[pool].behind);
        }
        return std::optional<std::string>();
    };
    if (const std::optional<std::string> next = add(country, 0))
        add(*next, 4);
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Unfollowed> ordered;
    for (auto& [score, app] : scored)
        ordered.push_back(std::move(app));
    return ordered;
}

constexpr size_t listLength = 10;

void seedCompetitors(const Runtime& runtime) {
    std::optional<TrackedApp> mine;
    std::optional<TrackedApp> keeper;
    for (const TrackedApp& app : runtime.db->apps()) {
        if (app.name == "Pocket Ledger")
            mine = app;
        if (app.name == "Coin Keeper")
            keeper = app;
    }
    if (!mine || !keeper)
        return;
    const Day today = runtime.today();
    const Day yesterday = today.adding(-1, runtime.calendar);

    const std::vector<TrackedApp> apps = runtime.db->apps();
    std::map<int64_t, const TrackedApp*> appsByID;
    for (const TrackedApp& app : apps)
        appsByID[*app.id] = &app;
    // Yesterday's place of every followed app on each phrase, as recorded.
    std::map<int64_t, std::map<int64_t, const TrackedApp*>> placed;
    for (const RankObservation& final :
         ObservationStore::finalObservations(*runtime.db, yesterday, yesterday))
        if (const auto* measured = final.status.get<ObservationStatus::Measured>();
            measured && measured->rank <= int64_t(listLength))
            placed[final.phraseID][measured->rank] = appsByID.at(final.appID);

    std::vector<std::pair<int64_t, std::vector<SearchEntry>>> lists;
    for (const TrackingRow& row : runtime.db->trackings()) {
        if (row.app.id != mine->id || !row.phrase.id)
            continue;
        const std::map<int64_t, const TrackedApp*>& followedHere = placed[*row.phrase.id];
        std::vector<Unfollowed> left;
        if (row.phrase.market.country == "us")
            left.push_back(budgetBee);
        for (Unfollowed& other : fillersFor(lists.size(), row.phrase.market.country))
            left.push_back(std::move(other));
        std::vector<SearchEntry> entries;
        size_t next = 0;
        for (size_t place = 1; place <= listLength; ++place) {
            if (auto app = followedHere.find(int64_t(place)); app != followedHere.end()) {
                entries.push_back({app->second->storeID, app->second->name, std::nullopt});
            } else {
                const Unfollowed& other = left.at(next++);
                entries.push_back({other.storeID, other.name, other.subtitle});
            }
        }
        lists.emplace_back(*row.phrase.id, std::move(entries));
    }
    runtime.db->write([&](SQLiteConnection& connection) {
        for (const auto& [phraseID, entries] : lists)
            ObservationStore::insertSerp(connection, yesterday, phraseID, entries);
    });
    // The apps no one follows as the store's results show them in each country: a rating and a count
    // of ratings (no icon, which nothing here could fetch), so the keywords' difficulty can be read.
    std::map<int64_t, std::string> countryOf;
    for (const TrackingRow& row : runtime.db->trackings())
        if (row.phrase.id)
            countryOf[*row.phrase.id] = row.phrase.market.country;
    std::map<std::pair<std::string, std::string>, StoreApp> faces;
    const Instant seen = yesterday.startDate(runtime.calendar) + std::chrono::hours(6);
    std::set<std::string> tracked;  // whose ratings come from their own history
    for (const TrackedApp& app : apps)
        tracked.insert(app.storeID);
    for (const auto& [phraseID, entries] : lists)
        for (const SearchEntry& entry : entries) {
            if (tracked.contains(entry.id))
                continue;
            const std::string& country = countryOf[phraseID];
            const uint32_t h = mix(uint32_t(std::stoull(entry.id) % 100000), uint32_t(country[0]), 5);
            AppFace face;
            face.rating = 3.9 + double(h % 90) / 100.0;
            // A smaller store has fewer ratings to give.
            const double market = country == "us" ? 1 : country == "gb" ? 0.3 : country == "fr" ? 0.15 : 0.1;
            face.ratingCount = std::max<int64_t>(8, std::llround(double(200 + (h >> 8) % 6000) * market));
            faces[{country, entry.id}] = StoreApp{Store::appStore, entry.id, country, entry.name, face, seen};
        }
    std::vector<StoreApp> seenApps;
    for (auto& [key, app] : faces)
        seenApps.push_back(std::move(app));
    StoreAppStore::saveStoreApps(*runtime.db, seenApps);
    const auto change = [&](const char* country, ListingField field, const char* before, const char* after,
                            int back) {
        ListingStore::save(*runtime.db,
                           ChangeEvent{std::nullopt, *keeper->id, country, field, std::string(before),
                                       std::string(after), today.adding(-back, runtime.calendar)});
    };
    change("us", ListingField::subtitle, "Budget with ease", "Budgets for families", 3);
    change("gb", ListingField::subtitle, "Budget with ease", "Budgets for families", 3);
    change("us", ListingField::version, "3.1", "3.2", 7);
    const Day read = today.adding(-10, runtime.calendar);
    for (const char* country : {"us", "gb"})
        ListingStore::saveSnapshot(*runtime.db, read, *keeper->id, country, ListingSnapshot{},
                                   read.startDate(runtime.calendar) + std::chrono::hours(6));
}

}  // namespace

// With --to-do: "colage" of "Pocket Ledger" in us, which the store searched as "collage" on each of
// the last five days: the advice proposes tracking "collage".
void seedToDo(const Runtime& runtime) {
    testing::ReadModelRig rig(runtime.db);
    const Day today = runtime.today();
    std::optional<TrackedApp> mine;
    for (const TrackedApp& app : runtime.db->apps())
        if (app.name == "Pocket Ledger")
            mine = app;
    if (!mine)
        return;
    const Phrase typed = rig.phraseOf("colage", Market::appStore("us", "en"), "colage");
    rig.track(*mine, typed, today.adding(-dayCount, runtime.calendar).string());
    for (int back = 5; back >= 1; --back)
        rig.observe(*mine, typed, today.adding(-back, runtime.calendar).string(),
                    ObservationStatus::corrected("collage", 14));
}

// With --estimates: a popularity estimate of every keyword of the own apps, read from today's
// suggestions: "budget planner" in us suggested second once "bud" is typed, the others after two to
// six letters, from first to fifth.
void seedEstimates(const Runtime& runtime) {
    const Day today = runtime.today();
    const Instant at = today.startDate(runtime.calendar) + std::chrono::hours(7);
    std::set<std::pair<std::string, std::string>> made;  // (country, text)
    for (const TrackingRow& row : runtime.db->trackings()) {
        const std::string& text = row.phrase.text;
        const std::string& country = row.phrase.market.country;
        if (!row.app.isMine || !made.insert({country, text}).second)
            continue;
        const uint32_t h = mix(uint32_t(text.size()), uint32_t(country[0]) * 31 + uint32_t(text[0]), 3);
        int64_t letters = 2 + int64_t(h % 5);
        int64_t place = 1 + int64_t((h >> 8) % 5);
        if (text == "budget planner" && country == "us")
            letters = 3, place = 2;
        letters = std::min<int64_t>(letters, int64_t(text.size()));
        PopularityStore::savePopularityEstimate(
            *runtime.db, PopularityEstimate::made(letters, place, text.substr(0, size_t(letters)), today),
            text, Store::appStore, country, at);
    }
}

constexpr const char* usage =
    "usage: keldra-seed <data folder> [--name-watch] [--local-words] [--listings] [--store-data] "
    "[--competitors] [--to-do] [--estimates] [--markup-review] [--service-token]\n"
    "\n"
    "Fills a new data folder with a month of use: two own apps, two competitors, daily ranks in us, gb, fr.\n"
    "  --name-watch     searches of Pocket Ledger's name on which Budget Bee shows up, and its alert\n"
    "  --local-words    Germany: budget planner as written, and ausgaben tracker for expense tracker\n"
    "  --listings       yesterday's listing of Pocket Ledger in us, gb and fr\n"
    "  --store-data     25 reviews of Pocket Ledger, 90 days of its App Store search traffic and "
    "downloads,\n"
    "                   and 12 weeks of its and the competitors' ratings\n"
    "  --competitors    yesterday's top 10s of Pocket Ledger's keywords, and Coin Keeper's listing changes\n"
    "  --to-do          a keyword the store corrects to another word, which To Do proposes to track\n"
    "  --estimates      a popularity estimate of every keyword of the own apps, read from today's "
    "suggestions\n"
    "  --markup-review  one more review of Pocket Ledger whose text holds markup, shown as text\n"
    "  --service-token  a stand-in token of Keldra's service, only in a secret store inside the folder\n"
    "                   that holds none (XDG_DATA_HOME=<home>/data with the folder <home>/data/app.keldra)\n";

// Whether the path lies inside the folder, the folder itself included, once both are made absolute
// and their links followed as far as they exist.
bool lies(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path inner = std::filesystem::weakly_canonical(std::filesystem::absolute(path));
    const std::filesystem::path outer = std::filesystem::weakly_canonical(std::filesystem::absolute(folder));
    const std::filesystem::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

// Why the stand-in token cannot be stored for this folder, or nothing: the secret store the programs
// read is the user's own unless it lies in the folder seeded, and a token already there stays.
std::optional<std::string> tokenRefusal(const std::filesystem::path& folder) {
    const std::filesystem::path secrets = Keychain::folder();
    if (!lies(secrets, folder))
        return "--service-token writes only into a secret store inside the folder seeded, and the "
               "programs read the one in " +
               secrets.string() +
               ": nothing was seeded (seed <home>/data/app.keldra with XDG_DATA_HOME=<home>/data and "
               "XDG_CONFIG_HOME=<home>/config)";
    if (Keychain::contains(RuntimeSettings::backupTokenAccount))
        return "the secret store in " + secrets.string() +
               " already holds a service token, which stays: nothing was seeded";
    return std::nullopt;
}

// The settings file a month of runs leaves (the agent keeps its report there), made empty when the
// user has none: a data folder that holds runs beside no settings file is one whose file is gone, and
// sends nothing to the backup service. One that is there is left as it is.
void leaveSettingsFile() {
    const std::filesystem::path file = Linux::preferencesFile(LanguageChoice::domain());
    if (std::filesystem::exists(file))
        return;
    Files::createOwnerOnlyFolder(file.parent_path());
    Files::writeAtomically(file, "{}");
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
    }
    bool toDo = false;
    bool nameWatch = false;
    bool localWords = false;
    bool listings = false;
    bool storeData = false;
    bool rivals = false;
    bool estimates = false;
    bool markupReview = false;
    bool token = false;
    // A folder whose name starts with "-" is written "./-name": a first argument like that is a
    // mistyped option, not a folder to make.
    bool known = argc >= 2 && argv[1][0] != '-';
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        nameWatch = nameWatch || option == "--name-watch";
        localWords = localWords || option == "--local-words";
        listings = listings || option == "--listings";
        toDo = toDo || option == "--to-do";
        storeData = storeData || option == "--store-data";
        rivals = rivals || option == "--competitors";
        estimates = estimates || option == "--estimates";
        markupReview = markupReview || option == "--markup-review";
        token = token || option == "--service-token";
        known =
            known && (option == "--name-watch" || option == "--local-words" || option == "--listings" ||
                      option == "--store-data" || option == "--competitors" || option == "--to-do" ||
                      option == "--estimates" || option == "--markup-review" || option == "--service-token");
    }
    if (!known) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        // Checked before anything is made, so a refused token leaves no half-seeded folder.
        if (token)
            if (const std::optional<std::string> refusal = tokenRefusal(argv[1])) {
                std::fprintf(stderr, "keldra-seed: %s\n", refusal->c_str());
                return 2;
            }
        const DataPaths paths = DataPaths::from({{"QUORVEL_DATA_DIR", argv[1]}}, AppIdentity::current());
        const Runtime runtime = Runtime::live(paths, Calendar::current(), 15);
        // A second seeding would add a second run to every day.
        if (!runtime.db->apps().empty()) {
            std::fprintf(stderr, "keldra-seed: %s already holds apps\n", paths.database().c_str());
            return 1;
        }
        seed(runtime);
        if (nameWatch)
            seedNameWatch(runtime);
        if (localWords)
            seedLocalWords(runtime);
        if (listings)
            seedListings(runtime);
        if (storeData)
            seedStoreData(runtime);
        if (markupReview)
            seedMarkupReview(runtime);
        if (rivals)
            seedCompetitors(runtime);
        if (toDo)
            seedToDo(runtime);
        if (estimates)
            seedEstimates(runtime);
        if (token)
            Keychain::set("standin-service-token", RuntimeSettings::backupTokenAccount);
        leaveSettingsFile();
        std::printf("seeded %s\n", paths.database().c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "keldra-seed: %s\n", error.what());
    }
    return 1;
}
