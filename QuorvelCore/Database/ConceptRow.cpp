/*
 * Builds a Phrase with its market from a row that carries the market's columns beside the phrase's
 * own, refusing a store text that parseStore does not know.
 */
#include "QuorvelCore/Database/RecordRows.h"

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

Phrase RecordRows::phrase(const SQLiteRow& row) {
    auto store = parseStore(RowDecoding::required<std::string>(row, "store"));
    if (!store)
        throw StorageError::corrupt("market store");
    Phrase phrase;
    // Only id and storefront_id are read as optional; the other columns are required.
    phrase.id = RowDecoding::optional<int64_t>(row, "id");
    phrase.conceptID = RowDecoding::required<int64_t>(row, "concept_id");
    std::string country = RowDecoding::required<std::string>(row, "country");
    std::string language = RowDecoding::required<std::string>(row, "language");
    phrase.market =
        Market::make(*store, country, language, RowDecoding::optional<std::string>(row, "storefront_id"));
    phrase.text = RowDecoding::required<std::string>(row, "text");
    return phrase;
}

}  // namespace quorvel
