#pragma once
// The stored apps of a set of ids for several countries at once: the rows are read and decoded once,
// where one StoreAppStore::storeApps per country reads every country's rows each time.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreApp.h"

namespace quorvel {

class QuorvelDatabase;

namespace StoreAppCountries {

// Country -> the map StoreAppStore::storeApps(db, store, ids, country) gives, for each of the countries.
// Throws the database's error.
std::map<std::string, std::map<std::string, StoreApp>> storeApps(const QuorvelDatabase& db, Store store,
                                                                 const std::vector<std::string>& ids,
                                                                 const std::set<std::string>& countries);

// Each app with a row, by id: the first non-empty name and the first non-empty face that storeApps
// gives for the countries in their order (empty when none does), the store, id and country those of
// the first country's row and no seenAt. What a caller filling names and faces country by country
// ends with, without making every country's map. Throws the database's error.
std::map<std::string, StoreApp> described(const QuorvelDatabase& db, Store store,
                                          const std::vector<std::string>& ids,
                                          const std::set<std::string>& countries);

}  // namespace StoreAppCountries

}  // namespace quorvel
