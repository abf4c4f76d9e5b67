#pragma once
// One country's market page of an app: every tracked phrase there with its cell, 7-day change, top
// results, competition and place in the listing; the rank bands; and the listing sheet.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/ReadModels/Bands.h"
#include "QuorvelCore/ReadModels/GridModel.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Search/Competition.h"

namespace quorvel {

struct TopApp {
    std::string storeID{};
    std::string name{};  // as stored with the results
    bool isMine = false;

    bool operator==(const TopApp&) const = default;
};

struct MarketRow {
    int64_t phraseID = 0;
    std::string phrase{};
    std::string concept_{};
    GridCell cell{};
    std::optional<int64_t> delta7{};
    std::vector<TopApp> top{};  // the first five results
    std::optional<Competition> competition{};
    std::optional<FichePlace> place{};  // absent without a listing sheet

    bool operator==(const MarketRow&) const = default;
};

struct MarketModel {
    TrackedApp app{};
    std::string country{};
    Day day{};
    std::vector<MarketRow> rows{};
    Bands bands{};
    std::optional<ListingFiche> fiche{};

    bool operator==(const MarketModel&) const = default;
};

}  // namespace quorvel
