/*
 * Stores and reads the rows of store_app, and keeps the marks of unreleased apps as one
 * comma-separated setting. Reads for many ids first make the ids sorted and distinct, run one
 * statement per slice of them, and then fold the rows of an app into a single one. That fold
 * counts on rows arriving oldest first, so the statement's order and the replaces function must be
 * changed together. Functions that take a connection work inside an access already held, while
 * those that take the database open one of their own.
 */
#include "QuorvelCore/Database/StoreAppStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppCountries.h"
#include "QuorvelCore/Database/UnreleasedApps.h"

namespace quorvel {

namespace {

// Only seen_at is overwritten unconditionally; an empty name or a NULL column leaves the stored
// value, each column by itself. With "Foo" and 4.5 stored, a reading with an empty name, no rating
// and a count of 90 leaves "Foo" and 4.5, sets the count to 90 and takes the new seen_at. The
// conflict clause needs a unique key over store, store_id and country.
constexpr std::string_view upsertStoreAppSQL =
    "INSERT INTO store_app (store, store_id, country, name, icon_url, rating, rating_count, seen_at)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT (store, store_id, country) DO UPDATE SET\n"
    "    name = CASE WHEN excluded.name = '' THEN store_app.name ELSE excluded.name END,\n"
    "    icon_url = COALESCE(excluded.icon_url, store_app.icon_url),\n"
    "    rating = COALESCE(excluded.rating, store_app.rating),\n"
    "    rating_count = COALESCE(excluded.rating_count, store_app.rating_count),\n"
    "    seen_at = excluded.seen_at";

constexpr std::string_view storeAppSQL =
    "SELECT * FROM store_app WHERE store = ? AND store_id = ? AND country = ?";

// The placeholders for the ids go between this start and one of the two ends.
constexpr std::string_view storeAppsSQLStart = "SELECT * FROM store_app WHERE store = ? AND store_id IN (";
// Oldest first, so that a fold which lets later rows win ends on the most recently seen one.
constexpr std::string_view storeAppsSQLEnd = ") ORDER BY seen_at";
// The asked country's rows of the ids: a found app of a search has a row in each country it was seen
// in, and only one is kept.
constexpr std::string_view countryRowsSQLEnd = ") AND country = ?";
// StoreAppCountries::described reads these columns by place, 0 to 5, so their order here must
// match the indexes there.
constexpr std::string_view describedSQLStart =
    "SELECT store_id, country, name, icon_url, rating, rating_count FROM store_app WHERE store = ? AND "
    "store_id IN (";

// Judged row by row: an app with an icon in one country is still listed for another country whose
// row has none.
constexpr std::string_view facelessAppStoreAppsSQL =
    "SELECT country, store_id FROM store_app WHERE store = ? AND icon_url IS NULL ORDER BY store_id";

// Judged over all countries: one row with an icon takes the app off the list, and an app without
// any row in store_app stays on it.
constexpr std::string_view facelessTrackedAppsSQL =
    "SELECT a.store, a.store_id FROM app a\n"
    "WHERE NOT EXISTS (SELECT 1 FROM store_app s WHERE s.store = a.store AND s.store_id = a.store_id AND "
    "s.icon_url IS NOT NULL)\n"
    "ORDER BY a.store_id";

// SQLite takes a bare column next to a single MAX from the row that holds the maximum, so icon_url
// is the one seen last. Adding a second aggregate such as MIN would lose that guarantee. Store and
// id settle ties in seen, which keeps the order stable.
constexpr std::string_view iconsWantedSQL =
    "SELECT store, store_id, icon_url, MAX(seen_at) AS seen FROM store_app\n"
    "WHERE icon_url IS NOT NULL GROUP BY store, store_id ORDER BY seen DESC, store, store_id";

constexpr std::string_view marketCountriesSQL =
    "SELECT country FROM market WHERE store = ? AND enabled = 1 ORDER BY id";

constexpr std::string_view relinkSQL = "UPDATE app SET store_id = ?, name = ? WHERE id = ?";
constexpr std::string_view appByIDSQL = "SELECT * FROM app WHERE id = ?";

constexpr std::string_view unreleasedKey = "apps.unreleased";

// A row of store_app. A store text no version wrote is corrupt; an icon text that is no web address
// is only a missing icon.
StoreApp storeAppFromRow(const SQLiteRow& row) {
    // Reads by column name and needs the store and seen_at columns too, so it suits the SELECT *
    // statements but not the shorter column list of described.
    std::string storeText = RowDecoding::required<std::string>(row, "store");
    std::optional<Store> store = parseStore(storeText);
    if (!store)
        throw StorageError::corrupt("store " + storeText);
    StoreApp app;
    app.store = *store;
    app.storeID = RowDecoding::required<std::string>(row, "store_id");
    app.country = RowDecoding::required<std::string>(row, "country");
    app.name = RowDecoding::required<std::string>(row, "name");
    app.face.icon = WebAddress::webAddress(RowDecoding::optional<std::string>(row, "icon_url"));
    app.face.rating = RowDecoding::optional<double>(row, "rating");
    app.face.ratingCount = RowDecoding::optional<int64_t>(row, "rating_count");
    app.seenAt = RowDecoding::required<Instant>(row, "seen_at");
    return app;
}

// A decimal 64-bit integer: an optional sign and digits, nothing else.
std::optional<int64_t> decimal(std::string_view piece) {
    std::string digits;
    // std::from_chars takes a leading minus but no plus, so a plus is dropped and a minus carried
    // over. "+12" is parsed as "12" and "-5" as "-5", while a lone "-" leaves nothing and "+-5"
    // fails the digit check.
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        if (piece.front() == '-')
            digits = "-";
        piece.remove_prefix(1);
    }
    if (piece.empty() ||
        !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    digits += piece;
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits alone may still be too large: 9223372036854775808 is one above the 64-bit maximum and
    // is refused, not wrapped.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// A missing setting is read as an empty text, whose one empty piece is no number, so the result is
// an empty set. "12,x,7,12" gives 7 and 12.
std::set<int64_t> readUnreleased(SQLiteConnection& connection) {
    std::string text = SettingStore::setting(connection, unreleasedKey).value_or("");
    std::set<int64_t> ids;
    std::string_view rest = text;
    while (true) {
        size_t comma = rest.find(',');
        // Without a further comma the count is npos, and substr then takes all that is left, so
        // the last piece is read before the loop ends.
        if (std::optional<int64_t> id = decimal(rest.substr(0, comma)))
            ids.insert(*id);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

}  // namespace

// One prepared statement serves the whole list. When the list names the same store, id and country
// twice, the second merges over the first by the rules of the upsert.
void StoreAppStore::insertStoreApps(SQLiteConnection& connection, const std::vector<StoreApp>& apps) {
    if (apps.empty())
        return;
    SQLiteStatement upsert = connection.prepare(upsertStoreAppSQL);
    for (const StoreApp& app : apps) {
        // SQLite accepts new bindings only on a statement that has been reset, so each round
        // starts with one.
        upsert.reset();
        upsert.bindAll(storedValue(app.store), app.storeID, app.country, app.name,
                       WebAddress::webAddress(app.face.icon), app.face.rating, app.face.ratingCount,
                       databaseStamp(app.seenAt));
        upsert.run();
    }
}

void StoreAppStore::saveStoreApps(const QuorvelDatabase& db, const std::vector<StoreApp>& apps) {
    // An empty list opens no write access; any other list is written within a single one.
    if (apps.empty())
        return;
    db.write([&](SQLiteConnection& connection) { insertStoreApps(connection, apps); });
}

std::optional<StoreApp> StoreAppStore::storeApp(const QuorvelDatabase& db, Store store,
                                                const std::string& storeID, const std::string& country) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<StoreApp> {
        SQLiteStatement statement = connection.query(storeAppSQL, storedValue(store), storeID, country);
        // The upsert keeps one row per store, id and country, so a single step is enough.
        if (!statement.step())
            return std::nullopt;
        return storeAppFromRow(statement.row());
    });
}

namespace {

// The rows of the ids, sorted and distinct, in the order their statements give them, with the
// columns `sqlStart` selects; `sqlEnd` closes the list of ids and binds `after` behind them.
template <typename Visit>
void forEachStoreAppRow(SQLiteConnection& connection, Store store, const std::vector<std::string>& distinct,
                        std::string_view sqlStart, Visit&& visit, std::string_view sqlEnd = storeAppsSQLEnd,
                        std::span<const std::string> after = {}) {
    // SQLite limits the parameters of one statement, hence the slices. An ORDER BY therefore holds
    // within a slice only, which is enough for a fold per app because distinct ids put all rows of
    // an app in the same slice.
    forEachChunk(distinct, [&](std::span<const std::string> slice) {
        std::string sql(sqlStart);
        sql += placeholders(slice.size());
        sql += sqlEnd;
        SQLiteStatement statement = connection.prepare(sql);
        statement.bind(1, storedValue(store));
        // Place 1 is the store. With three ids in the slice they take places 2 to 4, and the first
        // value of `after` takes place 5, matching the order of the question marks in the text.
        int place = 2;
        for (const std::string& id : slice)
            statement.bind(place++, id);
        for (const std::string& value : after)
            statement.bind(place++, value);
        statement.forEach(visit);
    });
}

// Hands over whole apps, oldest row first, through the default end of the statement.
template <typename Visit>
void forEachStoreApp(SQLiteConnection& connection, Store store, const std::vector<std::string>& distinct,
                     Visit&& visit) {
    forEachStoreAppRow(connection, store, distinct, storeAppsSQLStart,
                       [&](const SQLiteRow& row) { visit(storeAppFromRow(row)); });
}

// Whether a later row of the app takes the place of the one held: the country's own row is kept, the
// last row stands in for it.
bool replaces(const StoreApp& held, const StoreApp& later, const std::string& country) {
    // Take rows de, us, fr from oldest to newest. Asked for us, de gives way to us, and fr is then
    // refused because the held row is the country's own. Asked for gb, each row gives way to the
    // next and fr, the most recent, remains.
    return held.country != country || later.country == country;
}

// Takes its own copy, so the caller's list keeps its order. Sorting has to come first because
// std::unique drops only neighbouring duplicates.
std::vector<std::string> sortedDistinct(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace

// Works in two passes within one read access: first the rows of the asked country, then, for the
// ids still without one, their rows from all countries. Most of the stored rows of an app need not
// be decoded when its own country has one.
std::map<std::string, StoreApp> StoreAppStore::storeApps(const QuorvelDatabase& db, Store store,
                                                         const std::vector<std::string>& ids,
                                                         const std::string& country) {
    const std::vector<std::string> distinct = sortedDistinct(ids);
    if (distinct.empty())
        return {};
    return db.read([&](SQLiteConnection& connection) {
        std::map<std::string, StoreApp> found;
        // The country's own row where there is one; the other rows only of the apps it has none of.
        const std::string asked[] = {country};
        forEachStoreAppRow(
            connection, store, distinct, storeAppsSQLStart,
            [&](const SQLiteRow& row) {
                StoreApp app = storeAppFromRow(row);
                // The entry's key is built before its value, so the id is copied before the app is
                // moved from.
                found.emplace(app.storeID, std::move(app));
            },
            countryRowsSQLEnd, asked);
        std::vector<std::string> elsewhere;
        for (const std::string& id : distinct)
            if (!found.contains(id))
                elsewhere.push_back(id);
        if (elsewhere.empty())
            return found;
        // Each id falls in one slice, so folding slice by slice gives the same map as one statement.
        forEachStoreApp(connection, store, elsewhere, [&](StoreApp&& app) {
            // The first pass left only ids without a row of the asked country, so here each later
            // row replaces the held one and the most recently seen remains.
            auto held = found.find(app.storeID);
            if (held == found.end())
                found.emplace(app.storeID, std::move(app));
            else if (replaces(held->second, app, country))
                held->second = std::move(app);
        });
        return found;
    });
}

// Reads the rows once, groups them by id and then repeats the choice of storeApps in memory for
// one country after another. For countries de and us, with a de row that has a face but no name
// and a us row named "Foo", the result keeps de as its country and de's face, and takes the name
// "Foo".
std::map<std::string, StoreApp> StoreAppCountries::described(const QuorvelDatabase& db, Store store,
                                                             const std::vector<std::string>& ids,
                                                             const std::set<std::string>& countries) {
    const std::vector<std::string> distinct = sortedDistinct(ids);
    std::map<std::string, StoreApp> found;
    if (distinct.empty() || countries.empty())
        return found;
    // Only the columns a name and a face need, read by place: the rows of every found app of a page
    // are thousands.
    std::map<std::string, std::vector<StoreApp>> rows;
    db.read([&](SQLiteConnection& connection) {
        // The default end still sorts by seen_at, although that column is not selected, so each
        // list in `rows` is oldest first as the fold needs.
        forEachStoreAppRow(connection, store, distinct, describedSQLStart, [&](const SQLiteRow& row) {
            StoreApp app;
            app.store = store;
            app.storeID = RowDecoding::required<std::string>(row, 0);
            app.country = RowDecoding::required<std::string>(row, 1);
            app.name = RowDecoding::required<std::string>(row, 2);
            app.face.icon = WebAddress::webAddress(RowDecoding::optional<std::string>(row, 3));
            app.face.rating = RowDecoding::optional<double>(row, 4);
            app.face.ratingCount = RowDecoding::optional<int64_t>(row, 5);
            rows[app.storeID].push_back(std::move(app));
        });
    });
    for (auto& [id, apps] : rows) {
        std::optional<StoreApp> made;
        for (const std::string& country : countries) {
            // The row storeApps keeps for the country.
            const StoreApp* kept = &apps.front();
            for (const StoreApp& later : apps)
                if (replaces(*kept, later, country))
                    kept = &later;
            // The first country settles store, id and country. As `countries` is not empty, `made`
            // has a value for each app by the time it is moved out below.
            if (!made)
                made = *kept;
            if (made->name.empty())
                made->name = kept->name;
            // A face is taken whole, so icon, rating and count come from the same row and are not
            // mixed between countries.
            if (made->face.empty())
                made->face = kept->face;
            // Later countries can only fill gaps, so nothing more can change once both parts are
            // there.
            if (!made->name.empty() && !made->face.empty())
                break;
        }
        // `rows` is walked in id order, so each new entry belongs at the end and the hint spares
        // the search.
        found.emplace_hint(found.end(), id, std::move(*made));
    }
    return found;
}

// One read and one decoding serve all countries; only the fold is repeated for each. The rows of
// an app are kept in a list because which of them wins depends on the country.
std::map<std::string, std::map<std::string, StoreApp>> StoreAppCountries::storeApps(
    const QuorvelDatabase& db, Store store, const std::vector<std::string>& ids,
    const std::set<std::string>& countries) {
    const std::vector<std::string> distinct = sortedDistinct(ids);
    std::map<std::string, std::map<std::string, StoreApp>> byCountry;
    // Gives each country an entry up front, so a caller finds an empty map, not a missing key,
    // when no id has a row.
    for (const std::string& country : countries)
        byCountry[country];
    if (distinct.empty())
        return byCountry;
    // Each app's rows in the order storeApps folds them, then folded once per country.
    std::map<std::string, std::vector<StoreApp>> rows;
    db.read([&](SQLiteConnection& connection) {
        forEachStoreApp(connection, store, distinct, [&](StoreApp&& app) {
            // The list is looked up by the app's id before the app is moved into it.
            std::vector<StoreApp>& held = rows[app.storeID];
            held.push_back(std::move(app));
        });
    });
    for (auto& [country, found] : byCountry)
        for (const auto& [id, apps] : rows) {
            const StoreApp* kept = &apps.front();
            for (const StoreApp& later : apps)
                if (replaces(*kept, later, country))
                    kept = &later;
            // Copied, not moved, since the same row may stand in for several countries.
            found.emplace_hint(found.end(), id, *kept);
        }
    return byCountry;
}

std::map<std::string, std::vector<std::string>> StoreAppStore::facelessAppStoreApps(
    const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) {
        std::map<std::string, std::vector<std::string>> byCountry;
        // The statement sorts by id across all countries, and appending in that order leaves each
        // country's list sorted as well.
        connection.query(facelessAppStoreAppsSQL, storedValue(Store::appStore))
            .forEach([&](const SQLiteRow& row) {
                byCountry[RowDecoding::required<std::string>(row, "country")].push_back(
                    RowDecoding::required<std::string>(row, "store_id"));
            });
        return byCountry;
    });
}

std::vector<std::pair<Store, std::string>> StoreAppStore::facelessTrackedApps(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) {
        std::vector<std::pair<Store, std::string>> apps;
        connection.query(facelessTrackedAppsSQL).forEach([&](const SQLiteRow& row) {
            std::optional<Store> store = parseStore(RowDecoding::required<std::string>(row, "store"));
            // A store text that does not parse drops the app from the list here, where
            // storeAppFromRow would throw and end the whole read.
            if (store)
                apps.emplace_back(*store, RowDecoding::required<std::string>(row, "store_id"));
        });
        return apps;
    });
}

std::vector<IconWanted> StoreAppStore::iconsWanted(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) {
        std::vector<IconWanted> icons;
        connection.query(iconsWantedSQL).forEach([&](const SQLiteRow& row) {
            std::optional<Store> store = parseStore(RowDecoding::required<std::string>(row, "store"));
            std::optional<std::string> url =
                WebAddress::webAddress(RowDecoding::optional<std::string>(row, "icon_url"));
            // The statement gives one row per app, so an app whose latest icon text is no web
            // address is left out; its older rows are not consulted.
            if (store && url)
                icons.push_back(
                    IconWanted{*store, RowDecoding::required<std::string>(row, "store_id"), *url});
        });
        return icons;
    });
}

std::vector<std::string> StoreAppStore::marketCountries(const QuorvelDatabase& db, Store store) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<std::string> countries;
        connection.query(marketCountriesSQL, storedValue(store)).forEach([&](const SQLiteRow& row) {
            std::string country = RowDecoding::required<std::string>(row, "country");
            // A search through the list keeps the market order, which a sorted set would lose: us,
            // de, us becomes us, de.
            if (std::find(countries.begin(), countries.end(), country) == countries.end())
                countries.push_back(std::move(country));
        });
        return countries;
    });
}

TrackedApp StoreAppStore::relink(const QuorvelDatabase& db, int64_t appID, const std::string& storeID,
                                 const std::string& name) {
    return db.write([&](SQLiteConnection& connection) {
        // To SQLite an update that matches no row is no error, so a missing app shows only when
        // the row is read back. Both steps share one write access, so the returned app is the one
        // just written.
        connection.execute(relinkSQL, storeID, name, appID);
        SQLiteStatement statement = connection.query(appByIDSQL, appID);
        if (!statement.step())
            throw StorageError::corrupt("app " + std::to_string(appID) + " gone");
        return RecordRows::trackedApp(statement.row());
    });
}

std::set<int64_t> StoreAppStore::unreleasedApps(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) { return readUnreleased(connection); });
}

// Reading and rewriting the list in separate accesses could lose a mark that another writer made
// in between.
void StoreAppStore::setUnreleased(const QuorvelDatabase& db, int64_t appID, bool unreleased) {
    db.write([&](SQLiteConnection& connection) { UnreleasedApps::set(connection, appID, unreleased); });
}

// Rewrites the whole list from the set, sorted and without duplicates, so pieces that could not be
// read disappear with the next change. Marking 9 in "12,x,7" stores "7,9,12". Marking an id twice
// or unmarking one that is not there leaves the set as it was.
void UnreleasedApps::set(SQLiteConnection& connection, int64_t appID, bool unreleased) {
    std::set<int64_t> ids = readUnreleased(connection);
    if (unreleased)
        ids.insert(appID);
    else
        ids.erase(appID);
    std::string text;
    for (int64_t id : ids) {
        if (!text.empty())
            text += ',';
        text += std::to_string(id);
    }
    // Once the last id is unmarked, an empty text is stored and the setting itself remains.
    SettingStore::setSetting(connection, unreleasedKey, text);
}

}  // namespace quorvel
