#pragma once
// An app followed in one store: the user's own or a competitor's. The same app in two stores is two
// TrackedApp values; in the database (store, storeID) is unique.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct TrackedApp {
    std::optional<int64_t> id{};  // absent until saved
    Store store = Store::appStore;
    // The App Store numeric id in decimal or the Google Play package; "draft-..." for an app not yet
    // released.
    std::string storeID{};
    std::string name{};  // as read from the store (as typed, for a draft)
    bool isMine = false;
    std::optional<std::string> label{};  // the user's short name for the app

    // storeID begins with "draft-".
    bool isDraft() const;
    // The label when there is one (even empty); else the name cut before the first of ":", " - " and
    // " – " and trimmed of spaces and tabs; else the whole name.
    std::string displayName() const;

    bool operator==(const TrackedApp&) const = default;
};

// JSON: {"id", "store", "storeID", "name", "isMine", "label"}; "id" and "label" written and read only
// when present; "store", "storeID", "name" and "isMine" required. Decoding throws DecodingError.
void to_json(JSON& json, const TrackedApp& app);
void from_json(const JSON& json, TrackedApp& app);

}  // namespace quorvel

template <>
struct std::hash<quorvel::TrackedApp> {
    size_t operator()(const quorvel::TrackedApp& app) const noexcept;
};
