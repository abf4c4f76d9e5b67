#pragma once
// The SQL of each schema migration, one constant per identifier (Migrations.cpp registers them in
// order). A text is run as it stands, without parameters; once released it never changes, because
// files that already recorded its identifier will not run it again.
#include <string_view>

namespace quorvel::Schema {

// Core tables and the first feature tables (Schema+Core.cpp).
extern const std::string_view v1;
extern const std::string_view v2;
extern const std::string_view v3;
extern const std::string_view v4;
extern const std::string_view v5;

// History, notes, charts, discovery, ratings and reviews (Schema+History.cpp).
extern const std::string_view historyV1;
extern const std::string_view popularitySource;
extern const std::string_view notesV1;
extern const std::string_view chartsV1;
extern const std::string_view discoverV1;
extern const std::string_view discoverV2;
extern const std::string_view rivalChangesV1;
extern const std::string_view reviewsRatingsV1;
extern const std::string_view reviewsV1;

// Local words, name watch, keyword research, alerts and competitors (Schema+Research.cpp).
extern const std::string_view localWordsV1;
extern const std::string_view nameWatchV1;
extern const std::string_view betterKeywordsV1;
extern const std::string_view nicheV1;
extern const std::string_view alertDismissalV1;
extern const std::string_view appBriefV1;
extern const std::string_view alertEmailV1;
extern const std::string_view nicheIdeasV1;
extern const std::string_view competitorAppV1;
extern const std::string_view observationFinalsV1;
extern const std::string_view serpTopTenV1;
extern const std::string_view competitorTopTenV1;
extern const std::string_view serpDayEntriesV1;
extern const std::string_view serpDayPagesV1;

}  // namespace quorvel::Schema
