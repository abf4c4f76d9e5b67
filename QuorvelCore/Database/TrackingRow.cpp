#include "QuorvelCore/Database/RecordRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

TrackingRow RecordRows::trackingRow(const SQLiteRow& row) {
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

namespace {

// The columns in the order trackingRow first reads them, so that a missing one is named the same.
enum Column {
    appStoreColumn,
    marketStoreColumn,
    sinceColumn,
    countryColumn,
    languageColumn,
    storefrontIDColumn,
    conceptIDColumn,
    conceptLabelColumn,
    appIDColumn,
    storeIDColumn,
    nameColumn,
    isMineColumn,
    appLabelColumn,
    phraseIDColumn,
    textColumn,
    columnsRead
};

constexpr std::array<std::string_view, columnsRead> columnNames = {
    "app_store",     "market_store", "since",         "country",   "language",
    "storefront_id", "concept_id",   "concept_label", "app_id",    "store_id",
    "name",          "is_mine",      "app_label",     "phrase_id", "text"};

using Cells = std::array<SQLiteRow::Cell, columnsRead>;

bool isText(const SQLiteRow::Cell& cell) {
    return cell.kind == SQLITE_TEXT;
}
bool isTextOrNull(const SQLiteRow::Cell& cell) {
    return cell.kind == SQLITE_TEXT || cell.kind == SQLITE_NULL;
}
bool isInteger(const SQLiteRow::Cell& cell) {
    return cell.kind == SQLITE_INTEGER;
}

// Every column of the kind the schema stores. Anything else (a real in an integer column, a NULL in
// a required one) goes through trackingRow, which converts it or throws its error.
bool plainKinds(const Cells& cells) {
    for (Column column : {appStoreColumn, marketStoreColumn, sinceColumn, countryColumn, languageColumn,
                          conceptLabelColumn, storeIDColumn, nameColumn, textColumn})
        if (!isText(cells[column]))
            return false;
    for (Column column : {conceptIDColumn, appIDColumn, isMineColumn, phraseIDColumn})
        if (!isInteger(cells[column]))
            return false;
    return isTextOrNull(cells[storefrontIDColumn]) && isTextOrNull(cells[appLabelColumn]);
}

// The row's cells of the columns read; their places are found at a statement's first row.
Cells cellsOf(const SQLiteRow& row, std::array<int, columnsRead>& columns, bool& resolved) {
    if (!resolved) {
        for (size_t column = 0; column < columns.size(); ++column)
            columns[column] = row.columnIndex(columnNames[column]);
        resolved = true;
    }
    Cells cells;
    for (size_t column = 0; column < columns.size(); ++column)
        row.cells(columns[column], std::span(&cells[column], 1));
    return cells;
}

std::optional<std::string> optionalText(const SQLiteRow::Cell& cell) {
    if (cell.kind == SQLITE_NULL)
        return std::nullopt;
    return std::string(cell.text);
}

}  // namespace

TrackingRow RecordRows::TrackingRowDecoder::operator()(const SQLiteRow& row) {
    static_assert(columnCount == columnsRead, "one index per column read");
    const Cells cells = cellsOf(row, columns_, resolved_);
    if (!plainKinds(cells))
        return trackingRow(row);

    auto appStore = parseStore(cells[appStoreColumn].text);
    auto marketStore = parseStore(cells[marketStoreColumn].text);
    auto since = Day::parse(cells[sinceColumn].text);
    if (!appStore || !marketStore || !since)
        throw StorageError::corrupt("tracking row");

    const int64_t conceptID = cells[conceptIDColumn].integer;
    TrackingRow decoded;
    decoded.app.id = cells[appIDColumn].integer;
    decoded.app.store = *appStore;
    decoded.app.storeID = cells[storeIDColumn].text;
    decoded.app.name = cells[nameColumn].text;
    decoded.app.isMine = cells[isMineColumn].integer != 0;
    decoded.app.label = optionalText(cells[appLabelColumn]);
    decoded.phrase.id = cells[phraseIDColumn].integer;
    decoded.phrase.conceptID = conceptID;
    decoded.phrase.market = Market::make(*marketStore, cells[countryColumn].text, cells[languageColumn].text,
                                         optionalText(cells[storefrontIDColumn]));
    decoded.phrase.text = cells[textColumn].text;
    decoded.concept_ = Concept{conceptID, std::string(cells[conceptLabelColumn].text)};
    decoded.since = *since;
    return decoded;
}

namespace {

bool sameText(const std::optional<std::string>& stored, const SQLiteRow::Cell& cell) {
    return cell.kind == SQLITE_NULL ? !stored : stored && *stored == cell.text;
}

}  // namespace

std::vector<std::string> RecordRows::TrackingKeyDecoder::storedCountries() const {
    std::vector<std::string> countries;
    for (const StoredMarket& stored : stored_)
        countries.push_back(stored.country);
    return countries;
}

void RecordRows::TrackingKeyDecoder::operator()(const SQLiteRow& row) {
    static_assert(std::tuple_size_v<decltype(columns_)> == columnsRead, "one index per column read");
    const Cells cells = cellsOf(row, columns_, resolved_);
    if (!plainKinds(cells)) {
        // Converted or refused as the whole row is; its market kept apart from those read in place.
        TrackingRow whole = trackingRow(row);
        labels_.try_emplace(*whole.concept_.id, whole.concept_.label);
        const Market& market = whole.phrase.market;
        stored_.push_back(StoredMarket{
            std::string(storedValue(market.store)),
            isText(cells[countryColumn]) ? std::string(cells[countryColumn].text) : market.country,
            market.language, market.storefrontID});
        keys_.markets.push_back(std::move(whole.phrase.market));
        keys_.rows.push_back(TrackingKeys::Row{*whole.app.id, *whole.phrase.id, keys_.markets.size() - 1,
                                               std::move(whole.phrase.text), *whole.concept_.id});
        last_ = stored_.size();  // matches no row read in place
        return;
    }
    if (!parseStore(cells[appStoreColumn].text) || !parseStore(cells[marketStoreColumn].text) ||
        !Day::parse(cells[sinceColumn].text))
        throw StorageError::corrupt("tracking row");

    const auto same = [&cells](const StoredMarket& stored) {
        return stored.store == cells[marketStoreColumn].text && stored.country == cells[countryColumn].text &&
               stored.language == cells[languageColumn].text &&
               sameText(stored.storefrontID, cells[storefrontIDColumn]);
    };
    if (last_ >= stored_.size() || !same(stored_[last_])) {
        auto found = std::find_if(stored_.begin(), stored_.end(), same);
        if (found == stored_.end()) {
            std::optional<std::string> storefrontID = optionalText(cells[storefrontIDColumn]);
            keys_.markets.push_back(Market::make(*parseStore(cells[marketStoreColumn].text),
                                                 cells[countryColumn].text, cells[languageColumn].text,
                                                 storefrontID));
            found = stored_.insert(stored_.end(), StoredMarket{std::string(cells[marketStoreColumn].text),
                                                               std::string(cells[countryColumn].text),
                                                               std::string(cells[languageColumn].text),
                                                               std::move(storefrontID)});
        }
        last_ = static_cast<size_t>(found - stored_.begin());
    }
    const int64_t conceptID = cells[conceptIDColumn].integer;
    if (!labels_.contains(conceptID))
        labels_.emplace(conceptID, cells[conceptLabelColumn].text);
    keys_.rows.push_back(TrackingKeys::Row{cells[appIDColumn].integer, cells[phraseIDColumn].integer, last_,
                                           std::string(cells[textColumn].text), conceptID});
}

}  // namespace quorvel
