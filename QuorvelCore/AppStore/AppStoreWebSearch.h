#pragma once
// The App Store's public web search page, the page a desktop browser gets: the search reader of Mac
// markets, and the second opinion the daily self-checks compare the native search with. The page
// carries its data as one JSON document in a script element; both readers walk from there to the
// search result shelf. No state, safe on any thread; nothing here touches the network.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel::AppStoreWebSearch {

// GET https://<App Store web host>/<country>/<device>/search?term=<term> with exactly one header,
// User-Agent = StoreConstants::safariUA. The country is lower-cased (ASCII); the device segment is
// "iphone" for appStore and googlePlay, "ipad" for iPad, "mac" for mac. The term is sent as given,
// every byte outside the unreserved set percent-encoded.
//
// Nothing when the country, lower-cased, is not two letters a-z: it would become part of the path.
std::optional<HTTPRequest> request(std::string_view term, std::string_view country, Store device);

// The search page: the first StoreConstants::macCap distinct ids of the "searchResult" shelf, in page
// order, each with its lockup's title (empty when it has none) and subtitle; totalCount is the number
// of ids taken, termEcho the page's search term. No spelling correction, storefront or faces. A page
// without a result shelf is an empty page, not an error.
//
// Throws ParseError: missing("serialized-server-data") when the data script is absent, unclosed or
// not an object, malformed("not JSON"), missing("data"), missing("data[0]"), missing("data[0].data"),
// missing("pageMetrics.searchTerm"), termMismatch (TermMatching::same), missing("data[0].data.shelves"),
// missing("searchResult.items").
SearchPage page(std::string_view body, std::string_view expectedTerm);

// The ids of the result shelf (the first shelf when none is "searchResult"), one per item in page
// order, repeats kept and no limit; an item without a usable id is an absent value in its place.
//
// Throws ParseError: the data script's errors as page() does, then missing("data[0].data.shelves"),
// missing("data[0].data.shelves[0]") when no shelf is an object, missing("data[0].data.shelves[0].items").
std::vector<std::optional<std::string>> parse(std::string_view body);

}  // namespace quorvel::AppStoreWebSearch
