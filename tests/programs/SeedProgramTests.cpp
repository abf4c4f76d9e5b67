// keldra-seed, run as the browser tests run it: the data folder it leaves reads back through the
// database as a month of use that agrees with itself, a folder that already holds apps is refused
// untouched, and the secrets of the home it runs in stay as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/CivilDays.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/DeveloperAccounts/SearchTraffic.h"
#include "QuorvelCore/Records/Measurement/NameResult.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "programs/AgentProcess.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace quorvel::testing {
namespace SeedProgramTests {

std::filesystem::path seedProgram() {
    return std::filesystem::path(quorvel::testpaths::binaries()) / "keldra-seed";
}

TEST(SeedProgram, LeavesTwoOwnAppsTwoCompetitorsAndAMonthOfFinalsInThreeCountries) {
    TempFolder home("keldra-seed");
    const std::filesystem::path folder = home.path() / "data";
    const AgentExit seeded =
        runProcess({seedProgram().string(), folder.string()}, {}, home.path() / "terminal");
    ASSERT_EQ(seeded.code, 0) << seeded.terminal;

    auto db = QuorvelDatabase::open(folder / "quorvel.sqlite", 5);
    std::vector<std::string> mine, others;
    std::map<std::string, int64_t> ids;
    for (const TrackedApp& app : db->apps()) {
        (app.isMine ? mine : others).push_back(app.name);
        ids[app.name] = *app.id;
    }
    EXPECT_EQ(mine, (std::vector<std::string>{"Pocket Ledger", "Ledger Lite"}));
    EXPECT_EQ(others, (std::vector<std::string>{"Coin Keeper", "Spendwise Budget"}));
    const std::map<int64_t, std::set<int64_t>> links = {{ids["Pocket Ledger"], {ids["Coin Keeper"]}},
                                                        {ids["Ledger Lite"], {ids["Spendwise Budget"]}}};
    EXPECT_EQ(CompetitorStore::competitorLinks(*db), links);

    std::set<std::string> countries;
    for (const TrackingRow& row : db->trackings())
        countries.insert(row.phrase.market.country);
    EXPECT_EQ(countries, (std::set<std::string>{"fr", "gb", "us"}));

    // Every day of the month up to yesterday has its finals; today is left to be measured.
    const Calendar calendar = Calendar::current();
    const Day today = Day::of(
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()), calendar);
    for (const std::string name : {"Pocket Ledger", "Coin Keeper"}) {
        std::set<std::string> days;
        for (const RankObservation& final :
             ObservationStore::finalObservations(*db, ids[name], today.adding(-40, calendar), today))
            days.insert(final.day.string());
        ASSERT_EQ(days.size(), 30u) << name;
        EXPECT_EQ(*days.begin(), today.adding(-30, calendar).string()) << name;
        EXPECT_EQ(*days.rbegin(), today.adding(-1, calendar).string()) << name;
    }

    const size_t finals = ObservationStore::finalObservations(*db, today.adding(-40, calendar), today).size();
    const AgentExit again =
        runProcess({seedProgram().string(), folder.string()}, {}, home.path() / "terminal");
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.terminal.find("already holds apps"), std::string::npos) << again.terminal;
    EXPECT_EQ(ObservationStore::finalObservations(*db, today.adding(-40, calendar), today).size(), finals);
}

// Asked for help, or given an option where the folder goes, it makes no folder: run from an empty
// folder, that folder stays empty.
TEST(SeedProgram, HelpPrintsTheUsageAndAnOptionIsNoFolder) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0},  {{"-h"}, 0}, {{"data", "--help"}, 0},  {{"--name-watch"}, 2},
        {{"--bogus"}, 2}, {{}, 2},     {{"data", "--bogus"}, 2},
    };
    for (const Case& c : cases) {
        TempFolder home("keldra-seed-usage");
        const std::filesystem::path here = home.path() / "here";
        std::filesystem::create_directories(here);
        std::vector<std::string> command = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", here.string(),
                                            seedProgram().string()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const AgentExit exit = runProcess(command, {}, home.path() / "terminal");
        const std::string shown = c.arguments.empty() ? "" : c.arguments.front();
        EXPECT_EQ(exit.code, c.code) << shown << exit.terminal;
        EXPECT_EQ(exit.terminal.rfind("usage: keldra-seed <data folder> ", 0), 0u) << shown << exit.terminal;
        // One line for each option, saying what it adds.
        for (const char* option : {"--name-watch", "--local-words", "--listings", "--store-data",
                                   "--competitors", "--to-do", "--service-token"})
            EXPECT_NE(exit.terminal.find(std::string("\n  ") + option + " "), std::string::npos)
                << option << exit.terminal;
        EXPECT_TRUE(std::filesystem::is_empty(here)) << shown;
    }
}

Day currentDay() {
    return Day::of(std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()),
                   Calendar::current());
}

// Every page reads the same story: yesterday's result lists put each followed app at the place its
// rank of that day says, no two apps share a place on any day, and an app ahead of the user's app is
// ahead on as many keyword texts as phrases (the overview counts phrases, Competitors keywords).
TEST(SeedProgram, TheResultListsAndTheRanksTellOneStory) {
    TempFolder home("keldra-seed-story");
    const std::filesystem::path folder = home.path() / "data";
    const AgentExit seeded =
        runProcess({seedProgram().string(), folder.string(), "--name-watch", "--local-words", "--listings",
                    "--store-data", "--competitors", "--to-do"},
                   {}, home.path() / "terminal");
    ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    auto db = QuorvelDatabase::open(folder / "quorvel.sqlite", 5);
    const Calendar calendar = Calendar::current();
    const Day yesterday = currentDay().adding(-1, calendar);

    std::map<int64_t, std::string> storeIDs;
    int64_t mine = 0;
    for (const TrackedApp& app : db->apps()) {
        storeIDs[*app.id] = app.storeID;
        if (app.name == "Pocket Ledger")
            mine = *app.id;
    }
    std::map<int64_t, const Phrase*> phrases;
    const std::vector<TrackingRow> trackings = db->trackings();
    for (const TrackingRow& row : trackings)
        phrases[*row.phrase.id] = &row.phrase;

    std::map<std::pair<int64_t, std::string>, int64_t> rankOf;  // (phrase, store id) -> yesterday's rank
    std::map<std::pair<int64_t, std::string>, std::set<int64_t>> placesOfTheDay;
    for (const RankObservation& final :
         ObservationStore::finalObservations(*db, currentDay().adding(-40, calendar), currentDay())) {
        const auto* measured = final.status.get<ObservationStatus::Measured>();
        if (!measured)
            continue;
        const bool fresh = placesOfTheDay[{final.phraseID, final.day.string()}].insert(measured->rank).second;
        EXPECT_TRUE(fresh) << "two apps at " << measured->rank << " on phrase " << final.phraseID << " on "
                           << final.day.string();
        if (final.day == yesterday)
            rankOf[{final.phraseID, storeIDs.at(final.appID)}] = measured->rank;
    }

    const std::map<int64_t, std::vector<SearchEntry>> lists = ObservationStore::serps(*db, yesterday);
    EXPECT_EQ(lists.size(), 11u);  // every phrase of Pocket Ledger in us, gb, fr and de
    std::map<std::string, std::set<int64_t>> aheadOnPhrases;
    std::map<std::string, std::set<std::string>> aheadOnTexts;
    for (const auto& [phraseID, list] : lists) {
        EXPECT_EQ(list.size(), 10u);
        std::set<std::string> seen;
        for (size_t place = 1; place <= list.size(); ++place) {
            const std::string& id = list[place - 1].id;
            EXPECT_TRUE(seen.insert(id).second) << id << " twice on phrase " << phraseID;
            if (auto rank = rankOf.find({phraseID, id}); rank != rankOf.end()) {
                EXPECT_EQ(rank->second, int64_t(place)) << id << " on phrase " << phraseID;
            }
        }
        for (const auto& [key, rank] : rankOf)
            if (key.first == phraseID && rank <= int64_t(list.size())) {
                EXPECT_EQ(list[rank - 1].id, key.second) << "place " << rank << " of phrase " << phraseID;
            }
        for (const SearchEntry& entry : list) {
            if (entry.id == storeIDs.at(mine))
                break;
            aheadOnPhrases[entry.id].insert(phraseID);
            aheadOnTexts[entry.id].insert(phrases.at(phraseID)->text);
        }
    }
    EXPECT_TRUE(aheadOnPhrases.contains("6443200009"));  // Budget Bee, whom the name watch is about
    for (const auto& [id, ahead] : aheadOnPhrases)
        EXPECT_EQ(ahead.size(), aheadOnTexts[id].size()) << id;
}

// The sample reads like a store's: no word is in the names of more than two of its apps (followed,
// in the result lists or in the name's searches), so the advice about competitors' words is about
// words a user would meet; and its search traffic has first downloads every month, a few per cent of
// the page views, as an app's has.
TEST(SeedProgram, TheSampleReadsLikeAStoresAppsAndTraffic) {
    TempFolder home("keldra-seed-sample");
    const std::filesystem::path folder = home.path() / "data";
    const AgentExit seeded =
        runProcess({seedProgram().string(), folder.string(), "--name-watch", "--local-words", "--listings",
                    "--store-data", "--competitors", "--to-do"},
                   {}, home.path() / "terminal");
    ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    auto db = QuorvelDatabase::open(folder / "quorvel.sqlite", 5);
    const Calendar calendar = Calendar::current();
    const Day today = currentDay();

    std::map<std::string, std::string> names;  // by store id
    int64_t mine = 0;
    for (const TrackedApp& app : db->apps()) {
        names[app.storeID] = app.name;
        if (app.name == "Pocket Ledger")
            mine = *app.id;
    }
    for (const auto& [phraseID, list] : ObservationStore::serps(*db, today.adding(-1, calendar)))
        for (const SearchEntry& entry : list)
            names[entry.id] = entry.name;
    for (const NameResult& result : NameWatchStore::nameResults(*db, mine, today.adding(-7, calendar), today))
        if (result.name)
            names[result.storeID] = *result.name;
    EXPECT_GT(names.size(), 40u);  // a pool of finance apps for each market
    std::map<std::string, std::set<std::string>> appsOfWord;
    for (const auto& [storeID, name] : names)
        for (const std::string& word : Fiche::words(name))
            appsOfWord[word].insert(name);
    for (const auto& [word, apps] : appsOfWord) {
        std::string named;
        for (const std::string& app : apps)
            named += " / " + app;
        EXPECT_LE(apps.size(), 2u) << "\"" << word << "\" in" << named;
    }

    const std::vector<SearchTrafficTotal> traffic = SearchTrafficStore::searchTraffic(*db, mine);
    ASSERT_EQ(traffic.size(), 90u);
    for (size_t month = 0; month < 3; ++month) {
        int64_t impressions = 0;
        int64_t pageViews = 0;
        int64_t downloads = 0;
        for (size_t day = month * 30; day < month * 30 + 30; ++day) {
            impressions += traffic[day].impressions;
            pageViews += traffic[day].pageViews;
            downloads += traffic[day].firstDownloads;
        }
        EXPECT_GT(downloads, 0) << "month " << month;
        EXPECT_GE(double(downloads) / double(pageViews), 0.02) << downloads << " of " << pageViews;
        EXPECT_LE(double(downloads) / double(pageViews), 0.10) << downloads << " of " << pageViews;
        EXPECT_GE(double(pageViews) / double(impressions), 0.05) << pageViews << " of " << impressions;
        EXPECT_LE(double(pageViews) / double(impressions), 0.20) << pageViews << " of " << impressions;
    }
}

// Whether the name holds one of the words of money a finance app's name is made of, in the language.
bool financeName(const std::string& name, const std::string& language) {
    static const std::map<std::string, std::vector<std::string>> stems = {
        {"en",
         {"money", "cash", "expense", "bill",   "saving",  "spend", "wallet", "coin", "penny", "debt",
          "fund",  "pay",  "budget",  "ledger", "finance", "purse", "tax",    "quid", "pound", "thrift"}},
        {"fr", {"compte", "dépense", "argent", "épargne", "facture", "monnaie", "tirelire", "finance"}},
        {"de", {"haushalt", "geld", "kasse", "spar", "finanz", "ausgaben", "konto", "rechnung"}},
    };
    const std::string folded = lowercased(name);
    for (const std::string& stem : stems.at(language))
        if (folded.find(stem) != std::string::npos)
            return true;
    return false;
}

// The sample's ranks drift as a store's do: no chart repeats itself with a period, the day's moves are
// of mixed sizes (mostly none or a few places, now and then a jump), and the week's moves the overview
// lists differ; each top 10 is of finance apps named in the market's language or in English, the strong
// ones in several lists of their market; and the ratings have a history, up to yesterday.
TEST(SeedProgram, TheRanksTopTensAndRatingsLookLikeAStores) {
    TempFolder home("keldra-seed-drift");
    const std::filesystem::path folder = home.path() / "data";
    const AgentExit seeded =
        runProcess({seedProgram().string(), folder.string(), "--name-watch", "--local-words", "--listings",
                    "--store-data", "--competitors", "--to-do", "--estimates"},
                   {}, home.path() / "terminal");
    ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    auto db = QuorvelDatabase::open(folder / "quorvel.sqlite", 5);
    const Calendar calendar = Calendar::current();
    const Day today = currentDay();

    std::map<int64_t, const Phrase*> phrases;
    const std::vector<TrackingRow> trackings = db->trackings();
    for (const TrackingRow& row : trackings)
        phrases[*row.phrase.id] = &row.phrase;
    std::map<std::pair<int64_t, int64_t>, std::map<int64_t, int64_t>> charts;  // (app, phrase) -> day -> rank
    std::map<int64_t, int64_t> spreads;  // a day's spread of its samples -> how often
    for (const RankObservation& final :
         ObservationStore::finalObservations(*db, today.adding(-30, calendar), today.adding(-1, calendar)))
        if (const auto* measured = final.status.get<ObservationStatus::Measured>()) {
            charts[{final.appID, final.phraseID}]
                  [CivilDays::from(final.day.year, final.day.month, final.day.day)] = measured->rank;
            if (measured->min && measured->max)
                ++spreads[*measured->max - *measured->min];
        }
    ASSERT_GE(charts.size(), 30u);
    // A store's searches of a day mostly agree: no spread on most days, a place on some, more on few.
    int64_t days = 0;
    for (const auto& [spread, count] : spreads)
        days += count;
    ASSERT_GT(days, 0);
    EXPECT_GT(double(spreads[0]) / double(days), 0.5) << spreads[0] << " of " << days;
    EXPECT_GT(spreads[1] + spreads[2], 0);
    EXPECT_LT(double(days - spreads[0] - spreads[1] - spreads[2]) / double(days), 0.1);

    std::map<int64_t, int64_t> moves;  // size of a day's move -> how often
    std::set<int64_t> weekly;          // the sizes of the last week's moves
    for (const auto& [key, chart] : charts) {
        // No period from two days to a fortnight that most of the chart repeats.
        for (int64_t period = 2; period <= 15; ++period) {
            int64_t pairs = 0;
            int64_t same = 0;
            for (const auto& [day, rank] : chart)
                if (auto later = chart.find(day + period); later != chart.end()) {
                    ++pairs;
                    same += later->second == rank;
                }
            // The ten days of Germany leave too few pairs for the long periods.
            if (pairs >= 10) {
                EXPECT_LT(same * 2, pairs) << "app " << key.first << ", phrase " << key.second << ", period "
                                           << period << ": " << same << " of " << pairs;
            }
        }
        for (const auto& [day, rank] : chart)
            if (auto next = chart.find(day + 1); next != chart.end())
                ++moves[std::abs(next->second - rank)];
        const int64_t last = chart.rbegin()->first;
        if (auto now = chart.find(last); now != chart.end())
            if (auto before = chart.find(last - 7); before != chart.end() && before->second != now->second)
                weekly.insert(std::abs(before->second - now->second));
    }
    int64_t all = 0;
    int64_t small = 0;
    int64_t jumps = 0;
    for (const auto& [size, count] : moves) {
        all += count;
        small += size <= 3 ? count : 0;
        jumps += size >= 5 ? count : 0;
    }
    EXPECT_GT(moves[0], 0);
    EXPECT_GE(double(small) / double(all), 0.7) << small << " of " << all;
    EXPECT_GT(jumps, 0);
    EXPECT_LT(double(jumps) / double(all), 0.2) << jumps << " of " << all;
    EXPECT_GE(weekly.size(), 6u);

    // The week's moves show: the overview of Pocket Ledger has keywords going up and going down, and
    // its table rows of both kinds.
    std::optional<TrackedApp> pocketLedger;
    for (const TrackedApp& app : db->apps())
        if (app.name == "Pocket Ledger")
            pocketLedger = app;
    ASSERT_TRUE(pocketLedger);
    const OverviewModel overview = Overview::model(*db, *pocketLedger, today);
    EXPECT_FALSE(overview.ups.empty());
    EXPECT_FALSE(overview.downs.empty());
    int64_t rowsUp = 0;
    int64_t rowsDown = 0;
    for (const KeywordRow& row : overview.rows) {
        rowsUp += row.change.value_or(0) > 0;
        rowsDown += row.change.value_or(0) < 0;
    }
    EXPECT_GE(rowsUp, 2) << "of " << overview.rows.size();
    EXPECT_GE(rowsDown, 2) << "of " << overview.rows.size();

    std::set<std::string> followedIDs;
    for (const TrackedApp& app : db->apps())
        followedIDs.insert(app.storeID);
    std::map<std::string, std::map<std::string, int64_t>> listsOf;  // market -> other app -> lists
    for (const auto& [phraseID, list] : ObservationStore::serps(*db, today.adding(-1, calendar))) {
        const Market& market = phrases.at(phraseID)->market;
        for (const SearchEntry& entry : list) {
            EXPECT_TRUE(financeName(entry.name, market.language) || financeName(entry.name, "en"))
                << entry.name << " on " << phrases.at(phraseID)->text << " in " << market.country;
            if (!followedIDs.contains(entry.id))
                ++listsOf[market.country][entry.name];
        }
    }
    EXPECT_EQ(listsOf.size(), 4u);
    for (const auto& [country, apps] : listsOf) {
        int64_t recurring = 0;
        for (const auto& [name, lists] : apps)
            recurring += lists >= 2;
        // de has two lists, the others three.
        EXPECT_GE(recurring, 4) << country;
    }

    int64_t mine = 0;
    for (const TrackedApp& app : db->apps())
        if (app.name == "Pocket Ledger")
            mine = *app.id;
    const auto ratings = RatingStore::ratingReadings(*db, mine, today.adding(-84, calendar), today);
    ASSERT_TRUE(ratings.contains("us"));
    EXPECT_EQ(ratings.at("us").size(), 84u);
    EXPECT_EQ(ratings.at("us").back().day, today.adding(-1, calendar));
    std::set<double> averages;
    for (const RatingReading& reading : ratings.at("us")) {
        EXPECT_GE(reading.rating, 4.0);
        EXPECT_LE(reading.rating, 4.8);
        averages.insert(reading.rating);
    }
    EXPECT_GT(averages.size(), 1u);
    EXPECT_GT(ratings.at("us").back().count, ratings.at("us").front().count);
}

// Seeding never changes the secrets of the home it runs in: with a token stored there, neither a new
// folder nor the home's own data folder takes the stand-in token, run twice, and the store's files keep
// their bytes. A store that lies in the folder seeded and holds no token takes it.
TEST(SeedProgram, SeedingLeavesTheSecretsOfTheHomeAsTheyWere) {
    TempFolder home("keldra-seed-secrets");
    const std::map<std::string, std::string> environment = {
        {"HOME", home.path().string()},
        {"XDG_DATA_HOME", (home.path() / "data").string()},
        {"XDG_CONFIG_HOME", (home.path() / "config").string()},
        {"QUORVEL_DATA_DIR", ""}};
    {
        std::ofstream(home.path() / "token.txt") << "own-token-5Rt\n";
        const AgentExit stored = runProcess({agentProgram().string(), "set-service-token"}, environment,
                                            home.path() / "terminal", 60, home.path() / "token.txt");
        ASSERT_EQ(stored.code, 0) << stored.terminal;
    }
    const AppIdentity& identity = AppIdentity::current();
    const auto secretFiles = [&] {
        std::map<std::string, std::string> files;
        for (const std::filesystem::path& place :
             {home.path() / "data" / identity.bundleID / "Secrets", home.path() / "config"})
            for (const auto& entry : std::filesystem::recursive_directory_iterator(place))
                if (entry.is_regular_file() && entry.path().filename() != "preferences.json")
                    files[entry.path().string()] = testfiles::text(entry.path());
        return files;
    };
    const std::map<std::string, std::string> before = secretFiles();
    ASSERT_EQ(before.size(), 2u);  // the sealed token and the key

    for (const std::filesystem::path& folder :
         {home.path() / "sample", home.path() / "data" / identity.bundleID})
        for (int run = 0; run < 2; ++run) {
            const AgentExit seeded = runProcess({seedProgram().string(), folder.string(), "--service-token"},
                                                environment, home.path() / "terminal");
            EXPECT_EQ(seeded.code, 2) << folder << seeded.terminal;
            EXPECT_NE(seeded.terminal.find("nothing was seeded"), std::string::npos) << seeded.terminal;
            EXPECT_FALSE(std::filesystem::exists(folder / "quorvel.sqlite")) << folder;
        }
    const AgentExit plain = runProcess({seedProgram().string(), (home.path() / "plain").string()},
                                       environment, home.path() / "t");
    EXPECT_EQ(plain.code, 0) << plain.terminal;
    EXPECT_EQ(secretFiles(), before);

    TempFolder fresh("keldra-seed-own-store");
    const std::filesystem::path own = fresh.path() / "data" / identity.bundleID;
    const AgentExit seeded = runProcess({seedProgram().string(), own.string(), "--service-token"},
                                        {{"HOME", fresh.path().string()},
                                         {"XDG_DATA_HOME", (fresh.path() / "data").string()},
                                         {"XDG_CONFIG_HOME", (fresh.path() / "config").string()},
                                         {"QUORVEL_DATA_DIR", ""}},
                                        fresh.path() / "terminal");
    ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    const ScopedVariable config("XDG_CONFIG_HOME", (fresh.path() / "config").string());
    const ScopedVariable data("XDG_DATA_HOME", (fresh.path() / "data").string());
    EXPECT_EQ(Keychain::get(RuntimeSettings::backupTokenAccount), "standin-service-token");
}

}  // namespace SeedProgramTests
}  // namespace quorvel::testing
