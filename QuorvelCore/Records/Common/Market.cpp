/*
 * Builds store-and-country markets, derives their text forms and moves them to and from JSON. The
 * named constructors all end in make, which folds the case of country and language, while the
 * storefront comes from StorefrontTable by country. Decoding bypasses make, so its texts reach
 * key, equality and the hash exactly as they were written.
 */
#include "QuorvelCore/Records/Common/Market.h"

#include <ostream>
#include <vector>

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/Common/StorefrontTable.h"

namespace quorvel {

Market Market::make(Store store, std::string_view country, std::string_view language,
                    std::optional<std::string> storefrontID) {
    return Market{store, lowercased(country), lowercased(language), std::move(storefrontID)};
}

Market Market::appStore(std::string_view country, std::string_view language) {
    return make(Store::appStore, country, language, StorefrontTable::id(country));
}

Market Market::googlePlay(std::string_view country, std::string_view language) {
    return make(Store::googlePlay, country, language);
}

Market Market::on(Store store, std::string_view country, std::string_view language) {
    if (!isApple(store))
        return make(store, country, language);
    // Only the Apple stores take part in the storefront lookup; a country the table lacks still
    // yields a market, with storefrontID absent.
    return make(store, country, language, StorefrontTable::id(country));
}

// Language and storefront are left out, so markets that differ only in language share one key.
std::string Market::key() const {
    return std::string(storedValue(store)) + ":" + country;
}

std::string Market::playLanguage() const {
    // Split once at the first "-" with empty pieces dropped: a leading "-" is passed over, and the
    // split counts only once a non-empty first piece was cut; the rest, if not empty, is the second.
    std::string_view text = language;
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '-')
            continue;
        bool appended = i > start;
        if (appended)
            pieces.push_back(text.substr(start, i - start));
        start = i + 1;
        if (appended)
            break;
    }
    // For "pt-br" the cut at 2 sets start to 3, and the rest is "br". A trailing "-" leaves start
    // at the end, so "en-" yields one piece and is returned whole.
    if (start < text.size())
        pieces.push_back(text.substr(start));
    if (pieces.size() != 2)
        return language;
    return std::string(pieces[0]) + "-" + uppercased(pieces[1]);
}

std::ostream& operator<<(std::ostream& out, const Market& market) {
    out << market.key() << " " << market.language;
    if (market.storefrontID)
        out << " (" << *market.storefrontID << ")";
    return out;
}

void to_json(JSON& json, const Market& market) {
    json = JSON::object();
    json["store"] = market.store;
    json["country"] = market.country;
    json["language"] = market.language;
    putOptional(json, "storefrontID", market.storefrontID);
}

// Fills a local value first, so a decoding error part way through leaves the caller's market as it
// was.
void from_json(const JSON& json, Market& market) {
    Market read;
    requiredMember(json, "store").get_to(read.store);
    read.country = decodeString(requiredMember(json, "country"));
    read.language = decodeString(requiredMember(json, "language"));
    if (const JSON* storefront = optionalMember(json, "storefrontID"))
        read.storefrontID = decodeString(*storefront);
    market = std::move(read);
}

}  // namespace quorvel

size_t std::hash<quorvel::Market>::operator()(const quorvel::Market& market) const noexcept {
    // std::hash of an optional gives absent and present (even empty) different values.
    return quorvel::hashFields(market.store, market.country, market.language, market.storefrontID);
}
