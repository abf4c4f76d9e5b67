#include "QuorvelCore/AppStore/CategoryChartsJob.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Database/ChartStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/AppStore/ChartRank.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

// The form of the strings QuorvelDatabase::chartsRead answers.
std::string readKey(int64_t appID, const std::string& country, ChartKind chart) {
    return std::to_string(appID) + "|" + country + "|" + std::string(storedValue(chart));
}

// One chart feed of a country: the same kind, genre and store is one request, whatever the app.
using FeedKey = std::tuple<ChartKind, int64_t, Store>;

// The own iPhone and iPad apps of every country with trackings, each app once per country, in the
// order of its first tracking row (the rows come by app id).
std::map<std::string, std::vector<TrackedApp>> countryLists(const std::vector<TrackingRow>& rows) {
    std::map<std::string, std::vector<TrackedApp>> lists;
    for (const TrackingRow& row : rows) {
        if (!row.app.isMine || !AppStoreCharts::publishes(row.app.store))
            continue;
        std::vector<TrackedApp>& list = lists[row.phrase.market.country];
        if (std::find(list.begin(), list.end(), row.app) == list.end())
            list.push_back(row.app);
    }
    return lists;
}

}  // namespace

CategoryChartsJob::Report CategoryChartsJob::run(Day day) const {
    Report report;
    const std::string dayText = day.string();
    if (SettingStore::setting(*db, dayKey) == dayText)
        return report;

    const std::map<std::string, std::vector<TrackedApp>> lists = countryLists(db->trackings());
    const std::set<std::string> read = ChartStore::chartsRead(*db, day);
    std::vector<std::string> countries;
    for (const auto& [country, apps] : lists)
        countries.push_back(country);
    countries = ReadModels::sortedCountries(countries);

    const std::string chartKey = AppStoreCharts::circuitKey();
    bool complete = true;
    bool firstLookup = true;

    // One chart feed of a country: false when the machine is offline; otherwise `reading` holds the
    // feed, or nothing when it failed or did not read.
    auto fetchFeed = [&](const FeedKey& feed, const std::string& country,
                         std::optional<AppStoreCharts::Reading>& reading) {
        const auto& [chart, genre, store] = feed;
        // A country that cannot form a feed address gives no request; its charts stay unread.
        std::optional<HTTPRequest> request = AppStoreCharts::request(chart, genre, country, store);
        if (!request)
            return true;
        sleeper->sleep(gap);
        const FetchOutcome answer = fetcher->fetch(*request, chartKey, Fetcher::Patience::background);
        if (answer.kind == FetchOutcome::Kind::offline)
            return false;
        if (answer.kind == FetchOutcome::Kind::failed)
            return true;
        try {
            reading = AppStoreCharts::parse(answer.response.body);
            fetcher->breaker().recordReadable(chartKey);
        } catch (const ParseError&) {
            // Three in a day stop the chart key, and with it every chart feed, for the rest of the day.
            fetcher->breaker().recordUnreadable(chartKey);
        }
        return true;
    };

    for (const std::string& country : countries) {
        auto isRead = [&](const TrackedApp& app, ChartKind chart) {
            return read.contains(readKey(*app.id, country, chart));
        };
        std::vector<TrackedApp> pending;
        for (const TrackedApp& app : lists.at(country)) {
            if (!app.id)
                continue;
            const bool done = isRead(app, ChartKind::topGrossing) &&
                              (isRead(app, ChartKind::topFree) || isRead(app, ChartKind::topPaid));
            if (!done)
                pending.push_back(app);
        }
        if (pending.empty())
            continue;

        if (!firstLookup)
            sleeper->sleep(gap);
        firstLookup = false;
        std::vector<std::string> ids;
        for (const TrackedApp& app : pending)
            ids.push_back(app.storeID);
        const FetchOutcome lookup =
            fetcher->fetch(ITunesLookup::request(ids, country), std::nullopt, Fetcher::Patience::background);
        if (lookup.kind == FetchOutcome::Kind::offline)
            return report;
        if (lookup.kind == FetchOutcome::Kind::failed) {
            ++report.failed;
            complete = false;
            continue;
        }
        std::map<std::string, AppCategory> categories;
        try {
            categories = AppStoreCharts::categories(lookup.response.body);
        } catch (const ParseError&) {
            ++report.failed;
            complete = false;
            continue;
        }

        std::map<FeedKey, AppStoreCharts::Reading> readings;
        std::set<FeedKey> failedFeeds;
        std::vector<ChartRank> gathered;
        auto saveGathered = [&] {
            if (gathered.empty())
                return;
            ChartStore::saveChartRanks(*db, gathered);
            report.charts += static_cast<int64_t>(gathered.size());
            ++report.countries;
        };

        for (const TrackedApp& app : pending) {
            auto found = categories.find(app.storeID);
            if (found == categories.end())
                continue;  // the store no longer lists the app here: nothing to read, nothing failed
            const AppCategory& category = found->second;
            for (ChartKind chart : AppStoreCharts::charts(category.paid)) {
                if (isRead(app, chart))
                    continue;
                const FeedKey feed{chart, category.genre, app.store};
                if (!readings.contains(feed) && !failedFeeds.contains(feed)) {
                    std::optional<AppStoreCharts::Reading> reading;
                    if (!fetchFeed(feed, country, reading)) {
                        saveGathered();
                        return report;
                    }
                    if (reading)
                        readings.emplace(feed, std::move(*reading));
                    else
                        failedFeeds.insert(feed);
                }
                auto reading = readings.find(feed);
                if (reading == readings.end()) {
                    ++report.failed;
                    complete = false;
                    continue;
                }
                gathered.push_back(ChartRank{day, *app.id, country, chart, category.genre, category.name,
                                             reading->second.rank(app.storeID),
                                             static_cast<int64_t>(reading->second.entries.size()), now()});
            }
        }
        saveGathered();
    }

    if (complete)
        SettingStore::setSetting(*db, dayKey, dayText);
    return report;
}

}  // namespace quorvel
