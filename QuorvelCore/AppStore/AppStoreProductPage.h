#pragma once
// An app's public App Store product page in one country: the request for it, and the reading of the
// JSON document the page embeds in its server-data script into a ProductPageReading. The page is the
// only public source of an app's subtitle and promotional text. Pure functions; nothing here touches
// the network.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

// What a product page says of one app.
struct ProductPageReading {
    std::string name;
    std::string subtitle;  // empty when the page shows none
    // The description shelf as shown: the promotional text, when the listing has one, comes first.
    std::optional<std::string> text;
    std::optional<std::string> version;    // dotted number of the most recent version
    std::vector<std::string> screenshots;  // address templates of the phone media shelf, in page order
    std::optional<double> rating;
    std::optional<int64_t> ratingCount;

    bool operator==(const ProductPageReading&) const = default;
};

namespace AppStoreProductPage {

// GET https://<App Store web host>/<country>/app/id<appID> with exactly one header, User-Agent =
// StoreConstants::safariUA. The country is lower-cased and the id goes through urlPart.
//
// Nothing when the country, lower-cased, is not two letters a-z (it becomes a path segment), or when
// the id is empty or not valid UTF-8.
std::optional<HTTPRequest> request(std::string_view appID, std::string_view country);

// The reading of the page's data: data[0].data's lockup gives the name and subtitle, its shelfMap the
// other fields; everything but the name is optional. Bytes that are not UTF-8 are repaired first.
//
// Throws ParseError: missing("serialized-server-data") when the data script is absent or unclosed or
// its document is not an object; malformed("not JSON") when the script is no JSON; then
// missing("data"), missing("data[0]"), missing("data[0].data"), missing("lockup"),
// missing("lockup.title") at the first step of the path that fails.
ProductPageReading parse(std::string_view body);

// The first run in the text of decimal digits (any Unicode Nd digit), a dot and digits, repeated
// ("Version 5.12.1" gives "5.12.1"), as long as it goes on; nothing when no such run exists ("7",
// "1." and "v.2" give nothing). The same as the first match of the pattern \d+(\.\d+)+.
std::optional<std::string> versionNumber(std::string_view text);

}  // namespace AppStoreProductPage

}  // namespace quorvel
