#pragma once
// The apps as the stores show them (table store_app), one row per store, store id and country, with
// the icon reads and the not-yet-released marks of tracked apps. Every operation throws the
// database's errors unchanged.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreApp.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;
struct TrackedApp;

namespace StoreAppStore {

// The one writer of store_app, inside the caller's write access: each app in list order, a
// reading without a name, icon, rating or count keeping what an earlier one stored.
void insertStoreApps(SQLiteConnection& connection, const std::vector<StoreApp>& apps);
void saveStoreApps(const QuorvelDatabase& db, const std::vector<StoreApp>& apps);
// The row of exactly that country; other countries are not consulted.
std::optional<StoreApp> storeApp(const QuorvelDatabase& db, Store store, const std::string& storeID,
                                 const std::string& country);
// By store id: the row of `country` when there is one, else the most recently seen row of any
// country. Ids without a row are absent.
std::map<std::string, StoreApp> storeApps(const QuorvelDatabase& db, Store store,
                                          const std::vector<std::string>& ids, const std::string& country);
// App Store (iPhone) ids without an icon address, by country, in id order.
std::map<std::string, std::vector<std::string>> facelessAppStoreApps(const QuorvelDatabase& db);
// Followed apps of which no country knows an icon, in store id order.
std::vector<std::pair<Store, std::string>> facelessTrackedApps(const QuorvelDatabase& db);
// Each store app's icon address from its most recently seen row that has one, newest first.
std::vector<IconWanted> iconsWanted(const QuorvelDatabase& db);
// The countries of the store's enabled markets, in market order, each once.
std::vector<std::string> marketCountries(const QuorvelDatabase& db, Store store);
// Gives the app a new store id and name (as when a draft is linked to its store entry); throws
// StorageError::corrupt("app <id> gone") when there is no such app.
TrackedApp relink(const QuorvelDatabase& db, int64_t appID, const std::string& storeID,
                  const std::string& name);
// The ids kept in setting "apps.unreleased"; unreadable pieces are ignored.
std::set<int64_t> unreleasedApps(const QuorvelDatabase& db);
// Marks (true) or unmarks the app as not yet released, read and rewritten in one write.
void setUnreleased(const QuorvelDatabase& db, int64_t appID, bool unreleased);

}  // namespace StoreAppStore

}  // namespace quorvel
