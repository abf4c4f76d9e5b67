#include "QuorvelCore/Database/RivalStore.h"

#include <span>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Records/Competitors/ListingReading.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

namespace {

constexpr std::string_view rivalChangeEventsSQL =
    "SELECT change_event.id, change_event.app_id, change_event.country, change_event.field, "
    "change_event.before,\n"
    "       change_event.after, change_event.day, app.store, app.store_id, app.name, app.is_mine, "
    "app.label\n"
    "FROM change_event JOIN app ON app.id = change_event.app_id\n"
    "WHERE app.is_mine = 0 AND app.store = ?\n"
    "ORDER BY change_event.day DESC, change_event.id";

constexpr std::string_view firstReadingSQLStart =
    "SELECT app_id, MIN(day) AS first FROM snapshot WHERE app_id IN (";
constexpr std::string_view firstReadingSQLEnd = ") GROUP BY app_id";
constexpr std::string_view recentCountriesSQLStart =
    "SELECT DISTINCT app_id, country FROM snapshot WHERE app_id IN (";
constexpr std::string_view recentCountriesSQLEnd = ") AND day >= ?";

std::optional<RivalStore::RivalEvent> rivalEvent(const SQLiteRow& row, Store store) {
    std::optional<ListingField> field = parseListingField(RowDecoding::required<std::string>(row, "field"));
    std::optional<Day> day = Day::parse(RowDecoding::required<std::string>(row, "day"));
    if (!field || !day)
        return std::nullopt;
    const int64_t appID = RowDecoding::required<int64_t>(row, "app_id");
    RivalStore::RivalEvent event;
    event.app.id = appID;
    event.app.store = store;
    event.app.storeID = RowDecoding::required<std::string>(row, "store_id");
    event.app.name = RowDecoding::required<std::string>(row, "name");
    event.app.isMine = false;
    event.app.label = RowDecoding::optional<std::string>(row, "label");
    event.change.id = RowDecoding::required<int64_t>(row, "id");
    event.change.appID = appID;
    event.change.country = RowDecoding::required<std::string>(row, "country");
    event.change.field = *field;
    event.change.before = RowDecoding::optional<std::string>(row, "before");
    event.change.after = RowDecoding::optional<std::string>(row, "after");
    event.change.day = *day;
    return event;
}

}  // namespace

std::vector<RivalStore::RivalEvent> RivalStore::rivalChangeEvents(const QuorvelDatabase& db, Store store) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<RivalEvent> events;
        connection.query(rivalChangeEventsSQL, storedValue(store)).forEach([&](const SQLiteRow& row) {
            if (std::optional<RivalEvent> event = rivalEvent(row, store))
                events.push_back(std::move(*event));
        });
        return events;
    });
}

std::map<int64_t, ListingReading> RivalStore::listingReadings(const QuorvelDatabase& db,
                                                              const std::vector<int64_t>& appIDs,
                                                              Day recentFrom) {
    if (appIDs.empty())
        return {};
    return db.read([&](SQLiteConnection& connection) {
        std::map<int64_t, Day> first;
        std::map<int64_t, std::set<std::string>> countries;
        // Both statements group by app, so slices of the id list give the same answer as one list.
        forEachChunk(appIDs, [&](std::span<const int64_t> slice) {
            std::string firstSQL(firstReadingSQLStart);
            firstSQL += placeholders(slice.size());
            firstSQL += firstReadingSQLEnd;
            SQLiteStatement firstRows = connection.prepare(firstSQL);
            for (size_t i = 0; i < slice.size(); ++i)
                firstRows.bind(static_cast<int>(i) + 1, slice[i]);
            firstRows.forEach([&](const SQLiteRow& row) {
                if (std::optional<Day> day = Day::parse(row.text(1)))
                    first.insert_or_assign(row.int64(0), *day);
            });

            std::string recentSQL(recentCountriesSQLStart);
            recentSQL += placeholders(slice.size());
            recentSQL += recentCountriesSQLEnd;
            SQLiteStatement recentRows = connection.prepare(recentSQL);
            for (size_t i = 0; i < slice.size(); ++i)
                recentRows.bind(static_cast<int>(i) + 1, slice[i]);
            recentRows.bind(static_cast<int>(slice.size()) + 1, recentFrom.string());
            recentRows.forEach([&](const SQLiteRow& row) { countries[row.int64(0)].insert(row.text(1)); });
        });

        std::map<int64_t, ListingReading> readings;
        for (const auto& [appID, since] : first) {
            ListingReading reading{since, {}};
            if (auto found = countries.find(appID); found != countries.end())
                reading.countries = ReadModels::sortedCountries(found->second);
            readings.emplace(appID, std::move(reading));
        }
        return readings;
    });
}

}  // namespace quorvel
