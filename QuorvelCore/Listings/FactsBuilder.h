#pragma once
// The search-result facts of one tracked phrase that the AI's facts pack and the overview share:
// the apps listed in its stored results and how crowded the search is.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/Competition.h"
#include "QuorvelCore/Records/Day.h"
#include "QuorvelCore/Records/StoreApp.h"
#include "QuorvelCore/Records/TrackedApp.h"
#include "QuorvelCore/Search/SearchPage.h"

namespace quorvel {

class QuorvelDatabase;
struct FactsPack;

namespace FactsBuilder {

struct Rivals {
    std::vector<SearchEntry> results{};        // in rank order
    std::vector<std::optional<AppFace>> faces{};  // one per result; absent where no store app is known
    std::optional<Competition> competition{};

    bool operator==(const Rivals&) const = default;
};

// From today's stored results of the phrase (yesterday's when today has none) and the faces the
// database holds for the listed apps in the country. Throws the database's error.
Rivals rivals(const QuorvelDatabase& db, const TrackedApp& app, int64_t phraseID, const std::string& country,
              Day today);

// The app's facts pack for one listing language: the header fields and the live listing of the main
// (first) country, today's read or else the newest before it. The tracked words are not read here
// yet: `words` stays empty. Throws StorageError::corrupt("app without id" / "no country") before
// reading, and the database's error.
FactsPack pack(const QuorvelDatabase& db, const TrackedApp& app, const std::vector<std::string>& countries,
               const std::string& locale, Day today);

// The same from a result list and store apps the caller read already (store id -> store app of the
// country, as QuorvelDatabase::storeApps gives them).
Rivals rivalsFrom(std::vector<SearchEntry> results, const std::map<std::string, StoreApp>& known);

}  // namespace FactsBuilder

}  // namespace quorvel
