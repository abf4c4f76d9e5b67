/*
 * Builds the page of one app in one country: a row per tracked phrase with its status, weekly
 * change, top results, competition and place in the listing. Listing, search results and store
 * apps are read before the rows are filled; the rows are then sorted, and the absent phrases and
 * rank bands are gathered from them. Statuses come from `cells` and weekly changes from
 * `weeklyDelta`, so they follow the same rules as the grid and the keyword detail.
 */
#include "QuorvelCore/ReadModels/ReadModels+Market.h"

#include <algorithm>
#include <climits>
#include <set>
#include <tuple>

#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"

namespace quorvel::ReadModels {

namespace {

constexpr size_t topCount = 5;

// Measured, corrected, not ranked, suspect, then the rest; the rank within the ranked classes, a
// missing carried rank after every rank.
std::pair<int, int64_t> orderOf(const std::optional<ObservationStatus>& status) {
    if (!status)
        return {4, 0};
    if (const auto* measured = status->get<ObservationStatus::Measured>())
        return {0, measured->rank};
    if (const auto* corrected = status->get<ObservationStatus::Corrected>())
        return {1, corrected->rank.value_or(INT64_MAX)};
    if (status->get<ObservationStatus::NotRanked>())
        return {2, 0};
    if (const auto* suspect = status->get<ObservationStatus::Suspect>())
        return {3, suspect->rank.value_or(INT64_MAX)};
    return {4, 0};
}

}  // namespace

MarketModel market(const QuorvelDatabase& db, const TrackedApp& app, const std::string& country, Day today) {
    MarketModel model;
    model.app = app;
    model.country = country;
    model.day = today;
    // App, country and day are already set, so the page of an app without id still carries them.
    if (!app.id)
        return model;

    // The day is kept beside the snapshot, because an older listing may stand in for today's and
    // the fiche is dated with it.
    std::optional<std::pair<Day, ListingSnapshot>> listing;
    if (std::optional<ListingSnapshot> snapshot = ListingStore::snapshot(db, *app.id, country, today))
        listing = std::pair{today, std::move(*snapshot)};
    else
        listing = ListingStore::lastSnapshot(db, *app.id, country, today.adding(1));
    // Without a listing there are no lines, which leaves `place` unset in the rows and the page
    // without a fiche. Lines being present therefore proves that `listing` has a value.
    const std::vector<FicheLine> lines =
        listing ? Fiche::lines(listing->second, app.store) : std::vector<FicheLine>{};

    // One history serves the weekly change of all rows. It spans the same days as the one
    // `keyword` reads, so both start from the same range.
    const History history(db, *app.id, today.adding(-22), today);
    std::vector<TrackedCell> entries;
    for (TrackedCell& entry : cells(db, app, today))
        if (entry.row.phrase.market.country == country)
            entries.push_back(std::move(entry));

    // Every row's results (today's, else yesterday's) and the store apps they show, read once.
    const std::map<int64_t, std::vector<SearchEntry>> todays =
        entries.empty() ? std::map<int64_t, std::vector<SearchEntry>>{} : ObservationStore::serps(db, today);
    // Read at the first row without results today and reused after that, so it is not read at all
    // when every row has results.
    std::optional<std::map<int64_t, std::vector<SearchEntry>>> yesterdays;
    // Runs parallel to `entries`. An empty list is pushed too, or the indexes below would pair a
    // row with another phrase's results.
    std::vector<std::vector<SearchEntry>> lists;
    std::set<std::string> allIDs;
    for (const TrackedCell& entry : entries) {
        std::vector<SearchEntry> list;
        if (auto found = todays.find(entry.cell.phraseID); found != todays.end())
            list = found->second;
        if (list.empty()) {
            if (!yesterdays)
                yesterdays = ObservationStore::serps(db, today.adding(-1));
            if (auto found = yesterdays->find(entry.cell.phraseID); found != yesterdays->end())
                list = found->second;
        }
        for (const SearchEntry& result : list)
            allIDs.insert(result.id);
        lists.push_back(std::move(list));
    }
    const std::map<std::string, StoreApp> known =
        allIDs.empty() ? std::map<std::string, StoreApp>{}
                       : StoreAppStore::storeApps(
                             db, app.store, std::vector<std::string>(allIDs.begin(), allIDs.end()), country);

    for (size_t index = 0; index < entries.size(); ++index) {
        TrackedCell& entry = entries[index];
        const std::vector<SearchEntry>& results = lists[index];
        MarketRow row;
        std::vector<std::string> ids;
        // `ids` takes the complete list for the competition, while `top` stops after `topCount`
        // results.
        for (size_t i = 0; i < results.size(); ++i) {
            ids.push_back(results[i].id);
            if (i < topCount)
                row.top.push_back(TopApp{results[i].id, results[i].name, results[i].id == app.storeID});
        }
        row.delta7 = weeklyDelta(history, entry.cell.phraseID, today);
        std::vector<std::optional<AppFace>> faces;
        // An app missing from `known` keeps its position as an empty face.
        for (const std::string& id : ids) {
            auto found = known.find(id);
            faces.push_back(found == known.end() ? std::nullopt : std::optional(found->second.face));
        }
        row.competition = Competition::of(faces);
        if (!lines.empty())
            row.place = Fiche::place(entry.cell.phrase, lines);
        row.phraseID = entry.cell.phraseID;
        row.phrase = entry.cell.phrase;
        row.concept_ = entry.row.concept_.label;
        // The cell is moved away here, so the steps that read its phrase and id have to come
        // before.
        row.cell = std::move(entry.cell);
        model.rows.push_back(std::move(row));
    }

    // The class decides before the rank: measured 3, measured 40 and corrected 2 stay in that
    // order. Rows equal in both go by phrase.
    std::stable_sort(model.rows.begin(), model.rows.end(), [](const MarketRow& a, const MarketRow& b) {
        auto [classA, rankA] = orderOf(a.cell.status);
        auto [classB, rankB] = orderOf(b.cell.status);
        if (classA != classB)
            return classA < classB;
        if (rankA != rankB)
            return rankA < rankB;
        return a.phrase < b.phrase;
    });

    // Comes after the sort, so the absent phrases are listed in the order of the rows.
    if (!lines.empty()) {
        ListingFiche fiche{listing->first, lines, {}};
        for (const MarketRow& row : model.rows)
            if (row.place && row.place->kind == FichePlace::Kind::absent)
                fiche.absent.push_back(row.phrase);
        model.fiche = std::move(fiche);
    }
    // Rows without a status are handed on as absent values, not dropped.
    std::vector<std::optional<ObservationStatus>> statuses;
    for (const MarketRow& row : model.rows)
        statuses.push_back(row.cell.status);
    model.bands = Bands(statuses);
    return model;
}

}  // namespace quorvel::ReadModels
