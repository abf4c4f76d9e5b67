#pragma once
// Which app is measured on which phrase since when (Tracking), and the same joined with everything
// most readers need (TrackingRow).
#include <array>
#include <cstddef>
#include <cstdint>

#include "QuorvelCore/Records/Concept.h"
#include "QuorvelCore/Records/Day.h"
#include "QuorvelCore/Records/TrackedApp.h"

namespace quorvel {

class SQLiteRow;

struct Tracking {
    int64_t appID = 0;
    int64_t phraseID = 0;
    Day since{};  // the first day the app is measured on the phrase

    bool operator==(const Tracking&) const = default;
};

struct TrackingRow {
    TrackedApp app{};
    Phrase phrase{};
    Concept concept_{};  // "concept" is a C++ keyword
    Day since{};

    // A row of the joined read of trackings, with the columns app_id, app_store, store_id, name,
    // is_mine, app_label, phrase_id, text, concept_id, concept_label, since, market_store, country,
    // language, storefront_id. Throws StorageError::corrupt("tracking row") when app_store or
    // market_store is no stored value or since is no day.
    static TrackingRow fromRow(const SQLiteRow& row);

    // fromRow for the many rows of one statement: the columns are looked up by name once, on the
    // first row, and each row's values are read in place. Gives what fromRow gives, errors included.
    class Decoder {
      public:
        TrackingRow operator()(const SQLiteRow& row);

      private:
        static constexpr size_t columnCount = 15;
        std::array<int, columnCount> columns_{};
        bool resolved_ = false;
    };

    bool operator==(const TrackingRow&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::TrackingRow> {
    size_t operator()(const quorvel::TrackingRow& row) const noexcept;
};
