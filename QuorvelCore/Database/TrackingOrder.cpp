/*
 * Sorts tracking rows in memory by app, concept label, country and phrase text, for whole rows
 * decoded from a statement and for the slimmer keys. Both ways first sort places, meaning indexes
 * into the rows, and then move each row once to where it belongs. The comparisons read the rows
 * through these places, so nothing may be moved until the sort is done.
 */
#include "QuorvelCore/Database/TrackingOrder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/TrackingKeys.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

namespace {

// The places 0 to count - 1 ordered by `less`, ties kept in the order read.
template <typename Less>
std::vector<size_t> placesBy(size_t count, Less less) {
    std::vector<size_t> places(count);
    for (size_t place = 0; place < count; ++place)
        places[place] = place;
    std::stable_sort(places.begin(), places.end(), less);
    return places;
}

template <typename Row>
std::vector<Row> reordered(std::vector<Row>& rows, const std::vector<size_t>& places) {
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    // Each row is moved out of the old vector, so the places must name every index exactly once; a
    // repeated one would yield an emptied row.
    for (const size_t place : places)
        sorted.push_back(std::move(rows[place]));
    return sorted;
}

}  // namespace

std::vector<TrackingRow> TrackingOrder::rows(SQLiteStatement unordered, size_t expected) {
    std::vector<TrackingRow> rows;
    rows.reserve(expected);
    // Decoding lower-cases a country; the order is by the country as stored.
    std::vector<std::string> countries;
    countries.reserve(expected);
    RecordRows::TrackingRowDecoder decode;
    int countryColumn = -1;
    unordered.forEach([&](const SQLiteRow& row) {
        // The column is looked up at the first row only and its index serves for the rest.
        if (countryColumn < 0)
            countryColumn = row.columnIndex("country");
        rows.push_back(decode(row));
        countries.emplace_back(row.textView(countryColumn));
    });
    // Label and text come as stored: the row decodes its text columns unchanged (and refuses any
    // other kind, which their text affinity leaves to blobs alone).
    const std::vector<size_t> places = placesBy(rows.size(), [&](size_t one, size_t other) {
        const TrackingRow& a = rows[one];
        const TrackingRow& b = rows[other];
        // The ids are optional, and an empty one sorts before any number.
        if (a.app.id != b.app.id)
            return a.app.id < b.app.id;
        if (const int labels = a.concept_.label.compare(b.concept_.label); labels != 0)
            return labels < 0;
        if (const int found = countries[one].compare(countries[other]); found != 0)
            return found < 0;
        return a.phrase.text < b.phrase.text;
    });
    return reordered(rows, places);
}

void TrackingOrder::keys(TrackingKeys& keys, const std::unordered_map<int64_t, std::string>& labels,
                         const std::vector<std::string>& countries) {
    // Labels and countries are ranked once, so rows compare by numbers before their texts.
    const auto byText = [](const std::string* one, const std::string* other) { return *one < *other; };
    // Pointers into `labels` spare copying the texts; the map must stay unchanged while they are
    // in use.
    std::vector<const std::string*> sortedLabels;
    for (const auto& entry : labels)
        sortedLabels.push_back(&entry.second);
    std::sort(sortedLabels.begin(), sortedLabels.end(), byText);
    std::unordered_map<int64_t, size_t> labelRank;
    for (const auto& entry : labels) {
        // The rank is the first position of an equal text, so equal labels share a rank: a, b, b,
        // c get 0, 1, 1, 3. Different concepts with the same label then fall through to the
        // country.
        const auto place = std::lower_bound(sortedLabels.begin(), sortedLabels.end(), &entry.second, byText);
        labelRank.emplace(entry.first, static_cast<size_t>(place - sortedLabels.begin()));
    }
    // A country's rank is the number of entries below it: us, de, us give 1, 0, 1. `countries`
    // runs parallel to the keys' markets and needs an entry for each.
    std::vector<size_t> countryRank(countries.size());
    for (size_t place = 0; place < countries.size(); ++place)
        for (const std::string& other : countries)
            countryRank[place] += other < countries[place] ? 1 : 0;
    struct Order {
        int64_t appID;
        size_t label;
        size_t country;
        const std::string* text;
    };
    std::vector<Order> order;
    order.reserve(keys.rows.size());
    // A concept id without a label makes at() throw, before any row has moved.
    for (const TrackingKeys::Row& key : keys.rows)
        order.push_back(Order{key.appID, labelRank.at(key.conceptID), countryRank[key.market], &key.text});
    const std::vector<size_t> places = placesBy(order.size(), [&](size_t one, size_t other) {
        const Order& a = order[one];
        const Order& b = order[other];
        if (a.appID != b.appID)
            return a.appID < b.appID;
        if (a.label != b.label)
            return a.label < b.label;
        if (a.country != b.country)
            return a.country < b.country;
        return *a.text < *b.text;
    });
    // Only the rows change places; the markets stay as they are, so each row's market index still
    // holds.
    keys.rows = reordered(keys.rows, places);
}

}  // namespace quorvel
