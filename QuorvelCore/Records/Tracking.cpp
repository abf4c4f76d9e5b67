#include "QuorvelCore/Records/Tracking.h"

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

TrackingRow TrackingRow::fromRow(const SQLiteRow& row) {
    auto appStore = parseStore(RowDecoding::required<std::string>(row, "app_store"));
    auto marketStore = parseStore(RowDecoding::required<std::string>(row, "market_store"));
    auto since = Day::parse(RowDecoding::required<std::string>(row, "since"));
    if (!appStore || !marketStore || !since)
        throw StorageError::corrupt("tracking row");

    Market market = Market::make(*marketStore, RowDecoding::required<std::string>(row, "country"),
                                 RowDecoding::required<std::string>(row, "language"),
                                 RowDecoding::optional<std::string>(row, "storefront_id"));
    int64_t conceptID = RowDecoding::required<int64_t>(row, "concept_id");
    Concept idea{conceptID, RowDecoding::required<std::string>(row, "concept_label")};

    TrackedApp app;
    app.id = RowDecoding::required<int64_t>(row, "app_id");
    app.store = *appStore;
    app.storeID = RowDecoding::required<std::string>(row, "store_id");
    app.name = RowDecoding::required<std::string>(row, "name");
    app.isMine = RowDecoding::required<bool>(row, "is_mine");
    app.label = RowDecoding::optional<std::string>(row, "app_label");

    Phrase phrase{RowDecoding::required<int64_t>(row, "phrase_id"), conceptID, std::move(market),
                  RowDecoding::required<std::string>(row, "text")};

    return TrackingRow{std::move(app), std::move(phrase), std::move(idea), *since};
}

}  // namespace quorvel

size_t std::hash<quorvel::TrackingRow>::operator()(const quorvel::TrackingRow& row) const noexcept {
    return quorvel::hashFields(row.app, row.phrase, row.concept_, row.since);
}
