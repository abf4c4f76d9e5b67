#pragma once
// Google Play's public search page: the request for a term in a market and the reading of the page's
// "ds:4" data block into a SearchPage (featured cards first, then the result list, at most 30 apps).
//
// The reader refuses any page whose layout it does not fully understand, so that a change of the
// store's format shows as an unreadable answer instead of wrong ranks. Pure functions, no network.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel::PlaySearch {

// GET https://<Play web host>/store/search?q=<term>&c=apps&hl=<language>&gl=<COUNTRY> with the desktop
// Chrome user agent. The language goes as given (a market's Play language, "pt-BR"), the country
// upper-cased; every value is percent-encoded outside the unreserved set, so "1+1 math" is sent as
// "1%2B1%20math" and no term can change the query.
HTTPRequest request(std::string_view term, std::string_view language, std::string_view country);

// The page as a SearchPage: ids and top in rank order (featured cards, then the list), featured the
// number of leading ids that are featured cards, totalCount the number of ids, spellCorrection when the store
// says it corrected the term, termEcho the expected term as given, no storefront, faces only for the ids. A
// page that says it found nothing answers no ids, with noResultsNotice. Throws ParseError:
//   missing: "title", "ds:4[0][1]", "featured card package", "featured card title",
//            "ds:4 result list", "item package", and the block's own missing("ds:4");
//   malformed: "not JSON", "an unread section before the list holds <package>", "the list starts at
//            position <n> but <m> featured apps were read", "package <p>", "package <p> links to
//            <link>", "title of <p>", "duplicate results";
//   termMismatch(expected, the term the title names) when the title is not the expected term's and
//            the page holds its "ds:4" block (a page without one, such as a consent page, is
//            missing("ds:4"));
//   serverError(status) for the store's 5xx error page, whatever its title says.
// With a `language`, a page that declares another language than it (PlayPage::declaredLanguage; the
// same language under another code is no other, in another script it is, LanguageAliases::sameLanguage)
// was served for another storefront: storefrontMismatch(language, the declared one).
SearchPage parse(std::string_view body, std::string_view expectedTerm,
                 std::optional<std::string_view> language = std::nullopt);

// Whether a section carries the store's no-results notice: a notice of kind 1 with nothing at (3).
bool saysNoResults(const AnswerJSON::Value* section);

// The term a section's spelling notice says the store searched instead ("photo+editor" in its link
// gives "photo editor"); nothing when the section has no such notice.
std::optional<std::string> correction(const AnswerJSON::Value* section);

// The first position (from 0) a result list's kind says it starts at: "..._range_3" gives 3, and the
// store's "..._range_1_20" (start and end) gives 1. Nothing when the kind has no number at its end.
std::optional<int64_t> rangeStart(std::string_view kind);

}  // namespace quorvel::PlaySearch
