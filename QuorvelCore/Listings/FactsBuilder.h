#pragma once
// The search-result facts of one tracked phrase that the AI's facts pack and the overview share:
// the apps listed in its stored results and how crowded the search is.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/FactWord.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/SearchPage.h"

namespace quorvel {

class QuorvelDatabase;

namespace FactsBuilder {

struct Rivals {
    std::vector<SearchEntry> results{};           // in rank order
    std::vector<std::optional<AppFace>> faces{};  // one per result; absent where no store app is known
    std::optional<Competition> competition{};

    bool operator==(const Rivals&) const = default;
};

// From today's stored results of the phrase (yesterday's when today has none) and the faces the
// database holds for the listed apps in the country. Throws the database's error.
Rivals rivals(const QuorvelDatabase& db, const TrackedApp& app, int64_t phraseID, const std::string& country,
              Day today);

// The same from a result list and store apps the caller read already (store id -> store app of the
// country, as QuorvelDatabase::storeApps gives them).
Rivals rivalsFrom(std::vector<SearchEntry> results, const std::map<std::string, StoreApp>& known);

// The French texts the AI reads: a status (or none yet), where a keyword sits in the listing, and the
// competition of a search with its difficulty and median rating count.
std::string status(const std::optional<ObservationStatus>& status);
std::string place(const FichePlace& place, Store store);
std::string competition(const Competition& competition);

}  // namespace FactsBuilder

}  // namespace quorvel
