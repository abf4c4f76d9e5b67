#pragma once
// The App Store's native search endpoint, the JSON answer the store's own device app gets: the main
// road of every App Store and iPad measurement. A request builder and a parser, no state, safe on any
// thread; neither touches the network.
//
// The device user agent both this reader and the search hints send is StoreConstants::appStoreUA
// (Store.h).
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel::AppStoreNativeSearch {

// GET https://<App Store search host>/WebObjects/MZStore.woa/wa/search
//     ?clientApplication=Software&media=software&term=<term>
// with exactly the headers User-Agent (the device user agent), X-Apple-Store-Front
// ("<storefront id>,29", or ",27" after it for iPad; just ",29" / ",27" without a storefront) and
// Accept "application/json". The term is sent as given, every byte outside the unreserved set
// percent-encoded, so "+", "&", "=" and "#" never change the query.
//
// Nothing when the market's storefront id is not made of ASCII digits only: the header would carry
// text the store never gave us, and asking without it would search another country.
std::optional<HTTPRequest> request(std::string_view term, const Market& market);

// Reads the answer into a page: the result ids in rank order (at most StoreConstants::appStoreCap),
// the names and faces the answer's lockup gives for them, the store's echoed term, spelling
// correction, total count and storefront.
//
// Throws ParseError: malformed("not JSON"), missing("root"), missing("pageData"),
// missing("pageData.term"), termMismatch when the store searched another term (TermMatching::same),
// missing("storefront") / storefrontMismatch when an expected storefront is given and the answer
// carries none or another, missing("bubbles") when there is no list of bubbles (or an empty one),
// missing("software bubble") when no bubble is named "software", missing("bubbles[0].results"),
// malformed("result without id"),
// malformed("result id <id>") for an id that is not 1 to 12 digits, malformed("<n> results, more
// than 250"), malformed("duplicate results"). No expected storefront means no storefront check.
SearchPage parse(std::string_view body, std::string_view expectedTerm,
                 const std::optional<std::string>& expectedStorefront);

// The two readings parse chooses between, apart for the tests and the fuzz harness that compare them.
namespace Detail {

// The answer read on demand in one forward pass that builds only what the page is made of: the page
// parse answers, or nothing when the pass leaves the answer to parseTree (anything irregular, and
// every answer parse refuses).
std::optional<SearchPage> parseForward(std::string_view body, std::string_view expectedTerm,
                                       const std::optional<std::string>& expectedStorefront);

// The answer read through its whole parsed tree: parse's rules, refusals and errors for every answer.
SearchPage parseTree(std::string_view body, std::string_view expectedTerm,
                     const std::optional<std::string>& expectedStorefront);

}  // namespace Detail

}  // namespace quorvel::AppStoreNativeSearch
