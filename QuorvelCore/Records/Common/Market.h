#pragma once
// One place where a keyword is searched: a store in a country, with the language the
// store is read in and, for the App Store, the storefront identifier of the country.
//
// The named constructors lower-case country and language (full Unicode lower-casing, root locale);
// decoding from JSON keeps every text exactly as written, so a decoded "US" differs from Market::on(..,
// "us").
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct Market {
    Store store = Store::appStore;
    std::string country;                      // two-letter code: us, gb
    std::string language;                     // language code: en, pt-br
    std::optional<std::string> storefrontID;  // App Store storefront (143441 for us); absent for Google Play

    // Country and language lower-cased; the storefront identifier stored unchanged.
    static Market make(Store store, std::string_view country, std::string_view language,
                       std::optional<std::string> storefrontID = std::nullopt);
    // Store appStore with the storefront of StorefrontTable::id(country).
    static Market appStore(std::string_view country, std::string_view language);
    // Store googlePlay, no storefront.
    static Market googlePlay(std::string_view country, std::string_view language);
    // Any store: the Apple stores get StorefrontTable::id(country), googlePlay none.
    static Market on(Store store, std::string_view country, std::string_view language);

    // storedValue(store) + ":" + country: "ios:us", "ipad:gb", "android:fr".
    std::string key() const;
    // The language in Google Play's form: split once at the first "-"; with two non-empty pieces the
    // second is upper-cased (pt-br -> pt-BR, zh-hant-tw -> zh-HANT-TW); otherwise unchanged (en).
    std::string playLanguage() const;

    // All four fields; a market with a storefront never equals one without.
    bool operator==(const Market&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Market& market);

// JSON: {"store": stored value, "country", "language", "storefrontID"}; "storefrontID" left out when
// absent, and read as absent when missing or null. Decoding throws DecodingError (DecodingError.h).
void to_json(JSON& json, const Market& market);
void from_json(const JSON& json, Market& market);

}  // namespace quorvel

template <>
struct std::hash<quorvel::Market> {
    // Combines store, country, language and storefrontID; absent and present hash differently.
    size_t operator()(const quorvel::Market& market) const noexcept;
};
