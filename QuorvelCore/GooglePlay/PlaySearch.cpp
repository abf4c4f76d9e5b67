#include "QuorvelCore/GooglePlay/PlaySearch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "QuorvelCore/Base/HTMLText.h"
#include "QuorvelCore/Base/JSONPath.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Vocabulary/LanguageAliases.h"

namespace quorvel::PlaySearch {

namespace {

using AnswerJSON::Value;
using JSONPath::at;

constexpr std::string_view listKindPrefix = "search_results_cluster_apps_range";
constexpr std::string_view similarAppsKind = "similar_apps";

const std::string* textAt(const Value* value) {
    return AnswerJSON::text(value);
}

std::optional<int64_t> integerAt(const Value* value) {
    return AnswerJSON::wholeNumber(value);
}

std::optional<double> realAt(const Value* value) {
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

const Value* arrayAt(const Value* value) {
    return value != nullptr && value->is_array() ? value : nullptr;
}

// The section's kind text, "" when it has none.
std::string_view kindOf(const Value& section) {
    const std::string* kind = textAt(at(section, 3, 1, 0, 0));
    return kind != nullptr ? std::string_view(*kind) : std::string_view();
}

std::optional<int64_t> decimal(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// A form-encoded query part decoded: "+" is a space and "%2B" a plus. Nothing when an escape is
// incomplete or the bytes are not UTF-8.
std::optional<std::string> formDecoded(std::string_view part) {
    std::string spaced(part);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return WebAddress::percentDecoded(spaced);
}

// The "q" value of a link the store gives relative to its web host, or nothing.
std::optional<std::string> searchedQuery(const std::string& link) {
    const std::string address = "https://" + std::string(StoreHosts::googlePlayWeb) + link;
    if (!WebAddress::isWebAddress(address))
        return std::nullopt;
    for (const WebAddress::QueryPart& part : WebAddress::queryParts(address)) {
        if (!part.value || formDecoded(part.name) != "q")
            continue;
        std::optional<std::string> value = formDecoded(*part.value);
        if (value && !value->empty())
            return value;
    }
    return std::nullopt;
}

struct Featured {
    std::vector<SearchEntry> entries;
    std::map<std::string, AppFace> faces;
};

// A featured card. Its title and app block sit at (16, 2) of the section, or, as the store's pages
// write them now, at (16, 2) inside the card value at (23).
void readFeatured(const Value& section, const Value& card, Featured& featured) {
    std::optional<std::string> package = PlayPage::firstDetailsPackage(&card);
    if (!package)
        throw ParseError::missing("featured card package");
    const std::string* title = textAt(at(section, 16, 2, 0, 0));
    if (title == nullptr)
        title = textAt(at(card, 16, 2, 0, 0));
    if (title == nullptr)
        throw ParseError::missing("featured card title");
    featured.entries.push_back({*package, HTMLText::decodeEntities(*title), std::nullopt});
    const Value* app = arrayAt(at(section, 16, 2));
    if (app == nullptr)
        app = arrayAt(at(card, 16, 2));
    if (app != nullptr)
        featured.faces[*package] = PlayDetails::faceOf(app);
}

SearchEntry readItem(const Value& item, std::map<std::string, AppFace>& faces) {
    const std::string* package = textAt(at(item, 0, 0, 0));
    if (package == nullptr)
        throw ParseError::missing("item package");
    if (!PlayPage::isPackage(*package))
        throw ParseError::malformed("package " + *package);
    if (const std::string* link = textAt(at(item, 0, 10, 4, 2))) {
        if (!std::string_view(*link).ends_with("id=" + *package))
            throw ParseError::malformed("package " + *package + " links to " + *link);
    }
    const std::string* title = textAt(at(item, 0, 3));
    if (title == nullptr)
        throw ParseError::malformed("title of " + *package);
    if (!faces.contains(*package)) {
        AppFace face;
        if (const std::string* icon = textAt(at(item, 0, 1, 3, 2)))
            face.icon = AppFace::playIcon(*icon);
        face.rating = realAt(at(item, 0, 4, 1));
        faces[*package] = face;
    }
    return {*package, HTMLText::decodeEntities(*title), std::nullopt};
}

// The store's 5xx page has its own title ("Error 502 (Server Error)!!1"); it is a passing fault and
// must not read as an answer for another term.
void throwIfServerErrorPage(std::string_view page) {
    if (!PlayPage::serverError(page))
        return;
    try {
        PlayPage::dataBlock("ds:4", page);
    } catch (const ParseError& error) {
        if (error.get<ParseError::ServerError>() != nullptr)
            throw;
    }
}

}  // namespace

HTTPRequest request(std::string_view term, std::string_view language, std::string_view country) {
    HTTPRequest request;
    request.url = "https://" + std::string(StoreHosts::googlePlayWeb) + "/store/search?" +
                  WebAddress::query({{"q", std::string(term)},
                                     {"c", "apps"},
                                     {"hl", std::string(language)},
                                     {"gl", uppercased(country)}});
    request.method = "GET";
    request.headers = {{"User-Agent", std::string(StoreConstants::chromeUA)}};
    return request;
}

namespace {

// A page already text, with its "ds:4" block as PlayPage::blockText found it.
SearchPage parsePage(std::string_view page, std::optional<std::string_view> found,
                     std::string_view expectedTerm, std::optional<std::string_view> language) {
    const std::optional<std::string> title = HTMLText::title(page);
    if (!title) {
        throwIfServerErrorPage(page);
        throw ParseError::missing("title");
    }
    if (!PlayPage::titleMatches(*title, expectedTerm)) {
        throwIfServerErrorPage(page);
        // A consent or error page served with 200 names no term and holds no search data: it is an
        // answer that cannot be read, not one for another term.
        PlayPage::dataBlock("ds:4", page, found);
        throw ParseError::termMismatch(std::string(expectedTerm),
                                       PlayPage::searchedTerm(page).value_or(*title));
    }
    // A store that serves the visitor's language whatever was asked answers for another storefront,
    // its list in that storefront's order.
    if (language) {
        if (const std::optional<std::string> declared = PlayPage::declaredLanguage(page);
            declared && !LanguageAliases::sameLanguage(*declared, *language))
            throw ParseError::storefrontMismatch(std::string(*language), *declared);
    }

    const Value block = PlayPage::dataBlock("ds:4", page, found);
    const Value* sectionList = arrayAt(at(block, 0, 1));
    if (sectionList == nullptr)
        throw ParseError::missing("ds:4[0][1]");
    const Value& sections = *sectionList;

    // Featured cards, and the result list: the first list section, unless a later one carries the
    // list's kind and the chosen one does not.
    Featured featured;
    std::optional<size_t> chosen;
    std::string_view marker;
    for (size_t index = 0; index < sections.size(); ++index) {
        const Value& section = sections[index];
        if (!section.is_array())
            continue;
        if (const Value* card = at(section, 23))
            readFeatured(section, *card, featured);
        if (arrayAt(at(section, 22, 0)) == nullptr)
            continue;
        std::string_view kind = kindOf(section);
        std::string_view sectionMarker = kind.starts_with(listKindPrefix) ? kind : std::string_view();
        if (!chosen || (marker.empty() && !sectionMarker.empty())) {
            chosen = index;
            marker = sectionMarker;
        }
    }

    // A section before the list that links to an app holds results this reader would miss.
    const size_t guarded = chosen.value_or(sections.size());
    for (size_t index = 0; index < guarded; ++index) {
        const Value& section = sections[index];
        if (!section.is_array() || at(section, 23) != nullptr || kindOf(section) == similarAppsKind)
            continue;
        if (std::optional<std::string> package = PlayPage::firstDetailsPackage(&section))
            throw ParseError::malformed("an unread section before the list holds " + *package);
    }

    const Value* items = nullptr;
    bool notice = false;
    if (chosen) {
        items = at(sections[*chosen], 22, 0);
    } else if (featured.entries.empty()) {
        for (const Value& section : sections)
            notice = notice || saysNoResults(&section);
        if (!notice)
            throw ParseError::missing("ds:4 result list");
    }

    if (!marker.empty()) {
        const std::optional<int64_t> start = rangeStart(marker);
        const auto featuredCount = static_cast<int64_t>(featured.entries.size());
        if (start && *start < featuredCount)
            throw ParseError::malformed("the list starts at position " + std::to_string(*start + 1) +
                                        " but " + std::to_string(featuredCount) + " featured apps were read");
    }

    const size_t featuredCount = featured.entries.size();
    std::vector<SearchEntry> entries = std::move(featured.entries);
    std::map<std::string, AppFace> faces = std::move(featured.faces);
    if (items != nullptr) {
        // Every item is read, also those past the cap, so a changed layout anywhere in the list shows.
        for (const Value& item : *items)
            entries.push_back(readItem(item, faces));
    }
    const auto cap = static_cast<size_t>(searchCap(Store::googlePlay));
    if (entries.size() > cap)
        entries.resize(cap);

    SearchPage result;
    std::set<std::string> seen;
    for (const SearchEntry& entry : entries) {
        if (!seen.insert(entry.id).second)
            throw ParseError::malformed("duplicate results");
        result.ids.push_back(entry.id);
    }
    result.totalCount = static_cast<int64_t>(result.ids.size());
    result.featured = static_cast<int64_t>(std::min(featuredCount, result.ids.size()));
    result.noResultsNotice = notice;
    for (const Value& section : sections) {
        if (!section.is_array())
            continue;
        if ((result.spellCorrection = correction(&section)))
            break;
    }
    result.termEcho = std::string(expectedTerm);
    for (auto& [package, face] : faces) {
        if (seen.contains(package))
            result.faces.emplace(package, face);
    }
    result.top = std::move(entries);
    return result;
}

}  // namespace

SearchPage parse(std::string_view body, std::string_view expectedTerm,
                 std::optional<std::string_view> language) {
    return PlayPage::readText("ds:4", body,
                              [&](std::string_view page, std::optional<std::string_view> found) {
                                  return parsePage(page, found, expectedTerm, language);
                              });
}

bool saysNoResults(const Value* section) {
    const Value* notices = arrayAt(at(section, 25, 0));
    if (notices == nullptr)
        return false;
    for (const Value& notice : *notices) {
        if (integerAt(at(notice, 2)) == 1 && at(notice, 3) == nullptr)
            return true;
    }
    return false;
}

std::optional<std::string> correction(const Value* section) {
    const Value* notices = arrayAt(at(section, 25, 0));
    if (notices == nullptr)
        return std::nullopt;
    for (const Value& notice : *notices) {
        if (integerAt(at(notice, 2)) != 1)
            continue;
        const std::string* link = textAt(at(notice, 3, 4, 2));
        if (link == nullptr)
            continue;
        if (std::optional<std::string> term = searchedQuery(*link))
            return term;
    }
    return std::nullopt;
}

std::optional<int64_t> rangeStart(std::string_view kind) {
    std::vector<std::string_view> pieces;
    while (!kind.empty()) {
        const size_t underscore = kind.find('_');
        std::string_view piece = kind.substr(0, underscore);
        if (!piece.empty())
            pieces.push_back(piece);
        kind = underscore == std::string_view::npos ? std::string_view() : kind.substr(underscore + 1);
    }
    if (pieces.size() < 2)
        return std::nullopt;
    const std::optional<int64_t> last = decimal(pieces.back());
    if (!last)
        return std::nullopt;
    // The store writes a list's range as its start and end ("range_1_20"); the start is what counts.
    if (pieces.size() >= 3) {
        if (std::optional<int64_t> start = decimal(pieces[pieces.size() - 2]))
            return start;
    }
    return last;
}

}  // namespace quorvel::PlaySearch
