#pragma once
// The four stores and the fixed facts that depend on the store, and the request
// constants shared by the store readers (StoreConstants).
//
// Every member is a constant per case; all functions are pure and usable from any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

// Declaration order is the order of allStores; lists of stores built from it follow this order.
enum class Store { appStore, iPad, mac, googlePlay };

inline constexpr std::array<Store, 4> allStores = {Store::appStore, Store::iPad, Store::mac,
                                                   Store::googlePlay};

// The stored text, in the database, JSON and settings: "ios", "ipad", "mac", "android".
std::string_view storedValue(Store store);
// Exactly one of the four stored texts (case-sensitive, no trimming); nothing for any other text.
std::optional<Store> parseStore(std::string_view text);

// The name shown to the user, the same in English and French: "App Store", "App Store · iPad"
// (space, U+00B7, space), "Mac App Store", "Google Play".
std::string_view displayName(Store store);
// How many results of one search are read: 250, 250, 15, 30.
int64_t searchCap(Store store);
// The source recorded with every rank reading: "appstore-native", "ipad-native", "mac-web", "play-web".
std::string_view sourceName(Store store);
// The device platform code of native searches: "29" (iPhone), "27" (iPad); none for mac and googlePlay.
std::optional<std::string_view> searchPlatform(Store store);
// True for appStore, iPad and mac.
bool isApple(Store store);
// True for appStore and iPad, whose searches use the App Store's native search endpoint.
bool usesNativeSearch(Store store);
// Whether Apple Search Ads popularity exists for the store; always equal to usesNativeSearch.
bool hasAppleAdsPopularity(Store store);
// The host the store's search requests go to (StoreHosts): the App Store search host for appStore
// and iPad, the App Store web host for mac, the Google Play web host for googlePlay. Also the circuit
// key of the store's searches.
std::string_view searchHost(Store store);

// JSON: the stored text as a string. Decoding throws DecodingError (DecodingError.h): typeMismatch for
// a value that is not a string, dataCorrupted for a text outside the four.
void to_json(JSON& json, Store store);
void from_json(const JSON& json, Store& store);

namespace StoreConstants {

// User agents: appStoreUA for native App Store searches and search hints; safariUA for the App Store
// web requests (product pages, lookups, web search, chart feeds, developer app lists, icons); chromeUA
// for the Google Play web requests (details, search, autocomplete, developer pages).
inline constexpr std::string_view appStoreUA =
    "AppStore/3.0 iOS/18.0 model/iPhone16,2 hwp/t8130 build/22A3354 (6; dt:300) AMS/1";
inline constexpr std::string_view safariUA =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 "
    "Safari/605.1.15";
inline constexpr std::string_view chromeUA =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/141.0.0.0 Safari/537.36";

inline constexpr std::string_view iPhonePlatform = "29";
inline constexpr std::string_view iPadPlatform = "27";

inline constexpr int64_t appStoreCap = 250;  // appStore and iPad
inline constexpr int64_t macCap = 15;
inline constexpr int64_t playCap = 30;

}  // namespace StoreConstants

}  // namespace quorvel
