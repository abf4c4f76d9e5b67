#include "QuorvelCore/Database/RecordRows.h"

#include <sqlite3.h>

#include <string_view>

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

std::optional<std::string> optionalText(const SQLiteRow::Cell& cell) {
    if (cell.kind == SQLITE_NULL)
        return std::nullopt;
    return std::string(cell.text);
}

}  // namespace

TrackingRow RecordRows::TrackingRowDecoder::operator()(const SQLiteRow& row) {
    static_assert(columnCount == columnsRead, "one index per column read");
    if (!resolved_) {
        for (size_t column = 0; column < columns_.size(); ++column)
            columns_[column] = row.columnIndex(columnNames[column]);
        resolved_ = true;
    }
    Cells cells;
    for (size_t column = 0; column < columns_.size(); ++column)
        row.cells(columns_[column], std::span(&cells[column], 1));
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

}  // namespace quorvel
