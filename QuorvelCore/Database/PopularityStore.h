#pragma once
// Search popularity: the weekly figures of Apple Ads and of imports (table popularity) and the
// autocomplete estimates (table popularity_estimate). Terms and countries are lower-cased before
// every read and write; weeks compare as texts. Every operation throws the database's errors
// unchanged.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;
enum class PopularitySource;
struct ImportedPopularity;
struct PopularityEstimate;
struct PopularityReading;
struct PopularityRow;

namespace PopularityStore {

// The figure of the greatest week of the term in the country, whatever its source.
std::optional<int64_t> popularity(const QuorvelDatabase& db, std::string_view term, std::string_view country);
// popularity() of each term in its country, in one read: the answers in the order asked.
struct TermIn {
    std::string_view term;
    std::string_view country;
};
std::vector<std::optional<int64_t>> popularities(const QuorvelDatabase& db, const std::vector<TermIn>& asked);
// The same figure with its week, source and reading time.
std::optional<PopularityReading> popularityReading(const QuorvelDatabase& db, std::string_view term,
                                                   std::string_view country);
// Apple Ads figures in one write, each replacing any row of its week, country and term (an imported
// one included, whose source goes back to "appleads"). An empty list opens no access.
void savePopularity(const QuorvelDatabase& db, const std::vector<PopularityRow>& rows, Instant fetchedAt);
// Imported figures in one write; a week, country and term that already has a figure keeps it. An
// empty list opens no access.
void saveImportedPopularity(const QuorvelDatabase& db, const std::vector<ImportedPopularity>& figures,
                            PopularitySource source);
// The same, inside the caller's write.
void saveImportedPopularity(SQLiteConnection& connection, const std::vector<ImportedPopularity>& figures,
                            PopularitySource source);

// The newest autocomplete estimate of the term in the store and country, whatever its age.
std::optional<PopularityEstimate> popularityEstimate(const QuorvelDatabase& db, std::string_view term,
                                                     Store store, std::string_view country);
// popularityEstimate() of each term in the store and its country, in one read, in the order asked.
std::vector<std::optional<PopularityEstimate>> popularityEstimates(const QuorvelDatabase& db, Store store,
                                                                   const std::vector<TermIn>& asked);
// Keeps the estimate under its day, replacing one of the same store, country, term and day.
void savePopularityEstimate(const QuorvelDatabase& db, const PopularityEstimate& estimate,
                            std::string_view term, Store store, std::string_view country, Instant at);

}  // namespace PopularityStore

}  // namespace quorvel
