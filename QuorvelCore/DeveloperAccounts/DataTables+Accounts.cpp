/*
 * Fills one table from the first source that has rows: App Store months, then Google Play months,
 * then archived listing changes. The two month helpers return false before touching the table, so
 * the next source starts with it empty. Headings and cells are matched by position only and have
 * to be changed together.
 */
#include "QuorvelCore/DeveloperAccounts/DataTables+Accounts.h"

#include <string>

#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::DataTables {

namespace {

// Spreadsheet cells: plain decimal digits with a "-" when negative, never grouped.
std::string plain(int64_t number) {
    return std::to_string(number);
}

bool appStoreMonths(const StoreHistoryModel& model, DataTable& table) {
    const auto* traffic = model.traffic ? model.traffic->get<StoreTraffic::AppStore>() : nullptr;
    // Absent traffic, a null from get and an empty month list all mean the same here: try the next
    // source.
    if (!traffic || traffic->months.empty())
        return false;
    namespace T = Strings::StoreHistory;
    table.columns = {T::month(), T::searchImpressions(), T::pageViews(), T::firstDownloads()};
    for (const SearchTrafficMonth& month : traffic->months)
        table.rows.push_back(
            {month.month, plain(month.impressions), plain(month.pageViews), plain(month.firstDownloads)});
    return true;
}

bool googlePlayMonths(const StoreHistoryModel& model, DataTable& table) {
    const auto* traffic = model.traffic ? model.traffic->get<StoreTraffic::GooglePlay>() : nullptr;
    if (!traffic || traffic->months.empty())
        return false;
    namespace T = Strings::StoreHistory;
    table.columns = {T::month(), T::visitors(), T::acquisitions()};
    for (const PlayListingMonth& month : traffic->months)
        table.rows.push_back({month.month, plain(month.visitors), plain(month.acquisitions)});
    return true;
}

void listingChanges(const StoreHistoryModel& model, DataTable& table) {
    namespace T = Strings::StoreHistory;
    table.columns = {Strings::Export::day(), T::field(), T::before(), T::after()};
    // Rows keep the model's order; nothing is sorted here.
    for (const ArchivedChange& change : model.archive.changes) {
        std::optional<Day> day = change.day();
        table.rows.push_back({day ? day->string() : change.capturedAt,
                              Strings::upperFirst(Strings::fieldName(change.field)), change.old.value_or(""),
                              change.newValue});
    }
}

}  // namespace

DataTable storeHistory(const StoreHistoryModel& model) {
    DataTable table;
    table.name = model.app.displayName() + " \u00B7 " + std::string(displayName(model.app.store)) +
                 " \u00B7 " + Strings::StoreHistory::title();
    // These calls do the filling, and && stops at the first that returns true. With no changes
    // either, the table has headings but no rows.
    if (!appStoreMonths(model, table) && !googlePlayMonths(model, table))
        listingChanges(model, table);
    return table;
}

}  // namespace quorvel::DataTables
