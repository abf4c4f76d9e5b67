/*
 * Answers questions about a store from one constant table, indexed by the enumerator's value. Most
 * accessors read one column of the row that traits picks, and parseStore goes the other way, from
 * the stored text to the enumerator. The JSON functions are built on storedValue and parseStore,
 * so the first column is also the JSON form.
 */
#include "QuorvelCore/Records/Common/Store.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel {

namespace {

// Rows fill these fields by position, so reordering them means reordering each row; the two
// neighbouring bools would swap without a type error.
struct StoreTraits {
    std::string_view storedValue;
    std::string_view displayName;
    int64_t searchCap;
    std::string_view sourceName;
    std::optional<std::string_view> searchPlatform;
    bool isApple;
    // Separate from isApple because mac is an Apple store that is searched without the native
    // endpoint.
    bool usesNativeSearch;
    std::string_view searchHost;
};

// One row per case, in declaration order.
constexpr StoreTraits traitsTable[] = {
    {"ios", "App Store", StoreConstants::appStoreCap, "appstore-native", StoreConstants::iPhonePlatform, true,
     true, StoreHosts::appStoreSearch},
    {"ipad", "App Store \u00B7 iPad", StoreConstants::appStoreCap, "ipad-native",
     StoreConstants::iPadPlatform, true, true, StoreHosts::appStoreSearch},
    {"mac", "Mac App Store", StoreConstants::macCap, "mac-web", std::nullopt, true, false,
     StoreHosts::appStoreWeb},
    {"android", "Google Play", StoreConstants::playCap, "play-web", std::nullopt, false, false,
     StoreHosts::googlePlayWeb},
};

// The enumerator's value is the row index, so a new store needs its row at the matching position.
const StoreTraits& traits(Store store) {
    return traitsTable[static_cast<size_t>(store)];
}

}  // namespace

std::string_view storedValue(Store store) {
    return traits(store).storedValue;
}

std::optional<Store> parseStore(std::string_view text) {
    for (Store store : allStores) {
        if (traits(store).storedValue == text)
            return store;
    }
    return std::nullopt;
}

std::string_view displayName(Store store) {
    return traits(store).displayName;
}
int64_t searchCap(Store store) {
    return traits(store).searchCap;
}
std::string_view sourceName(Store store) {
    return traits(store).sourceName;
}
std::optional<std::string_view> searchPlatform(Store store) {
    return traits(store).searchPlatform;
}
bool isApple(Store store) {
    return traits(store).isApple;
}
bool usesNativeSearch(Store store) {
    return traits(store).usesNativeSearch;
}
bool hasAppleAdsPopularity(Store store) {
    return usesNativeSearch(store);
}
std::string_view searchHost(Store store) {
    return traits(store).searchHost;
}

void to_json(JSON& json, Store store) {
    json = std::string(storedValue(store));
}

// The match is exact, so "iOS" throws; store is assigned only once the text has been recognised.
void from_json(const JSON& json, Store& store) {
    std::string text = decodeString(json);
    auto parsed = parseStore(text);
    if (!parsed) {
        throw DecodingError(DecodingError::Kind::dataCorrupted,
                            "Cannot initialize Store from invalid String value " + text);
    }
    store = *parsed;
}

}  // namespace quorvel
