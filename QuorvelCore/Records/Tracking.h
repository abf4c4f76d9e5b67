#pragma once
// Which app is measured on which phrase since when (Tracking), and the same joined with everything
// most readers need (TrackingRow).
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

    // fromRow for every row of one statement, its columns looked up by name once, from its first row.
    class Decoder {
      public:
        explicit Decoder(const SQLiteRow& row);
        TrackingRow operator()(const SQLiteRow& row) const;

      private:
        int appID_, appStore_, storeID_, name_, isMine_, appLabel_, phraseID_, text_, conceptID_, conceptLabel_,
            since_, marketStore_, country_, language_, storefrontID_;
    };

    bool operator==(const TrackingRow&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::TrackingRow> {
    size_t operator()(const quorvel::TrackingRow& row) const noexcept;
};
