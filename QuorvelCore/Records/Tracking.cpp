/*
 * Builds tracking rows in two steps: constructing a decoder finds each column's position by name,
 * and calling it reads a row's values at those positions. One decoder can therefore serve many
 * rows, provided they share the column layout of the row it was built from. The hash takes in the
 * same four fields that equality compares.
 */
#include "QuorvelCore/Records/Tracking.h"

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

TrackingRow TrackingRow::fromRow(const SQLiteRow& row) {
    return Decoder(row)(row);
}

TrackingRow::Decoder::Decoder(const SQLiteRow& row)
    : appID_(row.columnIndex("app_id")),
      appStore_(row.columnIndex("app_store")),
      storeID_(row.columnIndex("store_id")),
      name_(row.columnIndex("name")),
      isMine_(row.columnIndex("is_mine")),
      appLabel_(row.columnIndex("app_label")),
      phraseID_(row.columnIndex("phrase_id")),
      text_(row.columnIndex("text")),
      conceptID_(row.columnIndex("concept_id")),
      conceptLabel_(row.columnIndex("concept_label")),
      since_(row.columnIndex("since")),
      marketStore_(row.columnIndex("market_store")),
      country_(row.columnIndex("country")),
      language_(row.columnIndex("language")),
      storefrontID_(row.columnIndex("storefront_id")) {}

TrackingRow TrackingRow::Decoder::operator()(const SQLiteRow& row) const {
    // The three texts that must parse are checked together before anything is built, so a bad one
    // gives the same error whichever column it came from. The app's store and the market's are
    // separate columns and aren't compared here.
    auto appStore = parseStore(RowDecoding::required<std::string>(row, appStore_));
    auto marketStore = parseStore(RowDecoding::required<std::string>(row, marketStore_));
    auto since = Day::parse(RowDecoding::required<std::string>(row, since_));
    if (!appStore || !marketStore || !since)
        throw StorageError::corrupt("tracking row");

    Market market = Market::make(*marketStore, RowDecoding::required<std::string>(row, country_),
                                 RowDecoding::required<std::string>(row, language_),
                                 RowDecoding::optional<std::string>(row, storefrontID_));
    // Read once and used for both the concept and the phrase, so the two always carry the same
    // concept id.
    int64_t conceptID = RowDecoding::required<int64_t>(row, conceptID_);
    Concept idea{conceptID, RowDecoding::required<std::string>(row, conceptLabel_)};

    TrackedApp app;
    app.id = RowDecoding::required<int64_t>(row, appID_);
    app.store = *appStore;
    app.storeID = RowDecoding::required<std::string>(row, storeID_);
    app.name = RowDecoding::required<std::string>(row, name_);
    app.isMine = RowDecoding::required<bool>(row, isMine_);
    app.label = RowDecoding::optional<std::string>(row, appLabel_);

    Phrase phrase{RowDecoding::required<int64_t>(row, phraseID_), conceptID, std::move(market),
                  RowDecoding::required<std::string>(row, text_)};

    // An absent day has thrown above, so `since` holds a value here.
    return TrackingRow{std::move(app), std::move(phrase), std::move(idea), *since};
}

}  // namespace quorvel

size_t std::hash<quorvel::TrackingRow>::operator()(const quorvel::TrackingRow& row) const noexcept {
    return quorvel::hashFields(row.app, row.phrase, row.concept_, row.since);
}
