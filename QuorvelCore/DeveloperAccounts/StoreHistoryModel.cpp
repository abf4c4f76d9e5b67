/*
 * Builds the store history page's model from the database. model finds the app that holds the
 * data, reads the import states once, adds traffic for the user's own apps and then the archive
 * summary, own app or not. The two months functions fold daily totals into monthly ones through
 * monthFor and the saturating add.
 */
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"

#include <limits>

#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/PlayTrafficStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"

namespace quorvel::StoreHistory {

namespace {

// Store traffic stays far below the 64-bit range; a sum that would leave it stays at the edge.
void add(int64_t& sum, int64_t value) {
    // On overflow the builtin has already put the wrapped value in sum, so it must be overwritten;
    // the sign of value tells which edge was crossed.
    if (__builtin_add_overflow(sum, value, &sum))
        sum = value > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

std::string monthOf(const Day& day) {
    // Relies on the day's text being "yyyy-MM-dd": the first seven characters are year and month.
    return day.string().substr(0, 7);
}

// The month entry a day belongs to: the last one when it is that day's month, else a new one.
template <typename Month>
Month& monthFor(std::vector<Month>& months, const Day& day) {
    // Only the last entry is compared, so days must come grouped by month: January, February,
    // January would give three entries. The returned reference holds until the next entry is
    // added.
    std::string month = monthOf(day);
    if (months.empty() || months.back().month != month) {
        months.push_back(Month{});
        months.back().month = std::move(month);
    }
    return months.back();
}

std::optional<HistoryStatus> stateOf(const std::map<HistorySource, HistoryStatus>& states,
                                     HistorySource source) {
    auto found = states.find(source);
    if (found == states.end())
        return std::nullopt;
    return found->second;
}

}  // namespace

std::vector<SearchTrafficMonth> months(const std::vector<SearchTrafficTotal>& days) {
    std::vector<SearchTrafficMonth> result;
    // A month without days gets no entry, so the result can have gaps, and an empty list gives an
    // empty result.
    for (const SearchTrafficTotal& total : days) {
        SearchTrafficMonth& month = monthFor(result, total.day);
        add(month.impressions, total.impressions);
        add(month.pageViews, total.pageViews);
        add(month.firstDownloads, total.firstDownloads);
    }
    return result;
}

std::vector<PlayListingMonth> months(const std::vector<PlayListingTotal>& days) {
    std::vector<PlayListingMonth> result;
    for (const PlayListingTotal& total : days) {
        PlayListingMonth& month = monthFor(result, total.day);
        add(month.visitors, total.visitors);
        add(month.acquisitions, total.acquisitions);
    }
    return result;
}

StoreHistoryModel model(const QuorvelDatabase& db, const TrackedApp& app) {
    if (!app.id)
        return StoreHistoryModel{app, std::nullopt, ArchiveSummary{}};
    const TrackedApp holder = appleHolder(app, db.apps());
    if (!holder.id)
        return StoreHistoryModel{app, std::nullopt, ArchiveSummary{}};
    // Rows are read under the holder's id, while the returned model carries the app that was asked
    // for.
    const int64_t id = *holder.id;

    const std::map<HistorySource, HistoryStatus> states = HistoryStore::historyStatuses(db, id);

    std::optional<StoreTraffic> traffic;
    if (app.isMine) {
        if (isApple(app.store)) {
            std::vector<SearchTrafficTotal> days = SearchTrafficStore::searchTraffic(db, id);
            // The months are worked out in a statement of their own because days is moved away in
            // the next one.
            std::vector<SearchTrafficMonth> monthly = months(days);
            traffic = StoreTraffic::appStore(stateOf(states, HistorySource::appStoreSearch),
                                             std::move(monthly), std::move(days));
        } else {
            std::vector<PlayListingTotal> days = PlayTrafficStore::playListing(db, id);
            std::vector<PlaySearchTerm> terms = PlayTrafficStore::playSearchTerms(db, id);
            std::vector<PlayListingMonth> monthly = months(days);
            traffic = StoreTraffic::googlePlay(stateOf(states, HistorySource::playListing),
                                               std::move(monthly), std::move(days), std::move(terms));
        }
    }

    ArchiveSummary archive;
    const HistoryStore::ArchivedCaptures captures = HistoryStore::archivedCaptures(db, id);
    archive.captures = captures.count;
    archive.first = captures.first;
    archive.last = captures.last;
    const ArchiveProgress progress = HistoryStore::archiveProgress(db, id);
    archive.examined = progress.examined;
    archive.total = progress.total;
    archive.changes = HistoryStore::listingTimeline(db, id);
    // Empty when no status is stored for the archive source.
    archive.state = stateOf(states, HistorySource::archive);

    return StoreHistoryModel{app, std::move(traffic), std::move(archive)};
}

}  // namespace quorvel::StoreHistory
