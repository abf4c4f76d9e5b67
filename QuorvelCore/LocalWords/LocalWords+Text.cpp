/*
 * Provides the normal forms and language rules that the local-words code compares with. key()
 * gives a form for matching and typed() one for tracking, and both end by collapsing white space.
 * searchLanguages() reduces every tag to its primary language, and the market form of isForeign()
 * tests a text against that list.
 */
#include "QuorvelCore/LocalWords/LocalWords+Text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <optional>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Vocabulary/NextSteps+Letters.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"

namespace quorvel::LocalWords {

namespace {

// The pieces between runs of white space, joined with one space.
std::string collapsingWhitespace(std::string_view text) {
    std::string out;
    bool pendingSpace = false;
    for (const UTF8Scalar& s : utf8Scalars(text)) {
        if (u_isUWhiteSpace(s.value)) {
            // A space is only noted here and written before the next visible character, so none
            // appears at either end.
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        out.append(text.substr(s.start, s.end - s.start));
    }
    return out;
}

// Letters, digits and combining marks stop the trimming: "c++" becomes "c", while "24/7" keeps its
// slash because only the ends are examined.
bool trimmedFromTyped(UChar32 c) {
    if (u_isUWhiteSpace(c))
        return true;
    const int32_t mask = U_GET_GC_MASK(c);
    return (mask & (U_GC_P_MASK | U_GC_S_MASK | U_GC_Z_MASK | U_GC_CC_MASK)) != 0;
}

// Norwegian is searched as Bokmål whichever tag names it.
std::string bokmal(std::string code) {
    return code == "no" || code == "nn" ? "nb" : code;
}

}  // namespace

std::string key(std::string_view text) {
    return collapsingWhitespace(folded(text));
}

std::string typed(std::string_view text) {
    // The offsets below refer to this copy and not to `text`, as lower-casing can change the
    // number of bytes.
    const std::string lower = lowercased(text);
    const std::vector<UTF8Scalar> list = utf8Scalars(lower);
    size_t first = 0;
    size_t last = list.size();
    while (first < last && trimmedFromTyped(list[first].value))
        ++first;
    while (last > first && trimmedFromTyped(list[last - 1].value))
        --last;
    if (first == last)
        return "";
    return collapsingWhitespace(
        std::string_view(lower).substr(list[first].start, list[last - 1].end - list[first].start));
}

std::string primary(std::string_view tag) {
    const std::string lower = lowercased(tag);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const size_t dash = rest.find('-');
        // A leading dash makes an empty piece, which is dropped: "-pt-BR" still gives "pt".
        // Without a dash, substr takes the whole rest.
        if (dash != 0)
            return std::string(rest.substr(0, dash));
        rest.remove_prefix(1);
    }
    return "";
}

std::vector<std::string> searchLanguages(const Market& market) {
    // The table's order is kept, and callers treat the first entry as the main language.
    std::vector<std::string> list;
    if (const auto row = OnboardingCountries::spoken().find(market.country);
        row != OnboardingCountries::spoken().end())
        for (const std::string& entry : row->second) {
            std::string code = bokmal(primary(entry));
            if (std::find(list.begin(), list.end(), code) == list.end())
                list.push_back(std::move(code));
        }
    const std::string own = bokmal(primary(market.language));
    if (list.empty()) {
        if (own.empty())
            return {};
        return {own};
    }
    std::optional<std::string> storefrontDefault;
    if (const std::optional<StorefrontLanguages> storefront = StoreLocales::appStore(market.country))
        storefrontDefault = bokmal(primary(storefront->defaultLocale));
    // The storefront's default is not added: a table entry of "de" with a default of "en" stays de
    // for an "en-GB" market. Without a storefront the empty optional equals nothing, so the own
    // language is added.
    if (!own.empty() && std::find(list.begin(), list.end(), own) == list.end() && own != storefrontDefault)
        list.push_back(own);
    return list;
}

bool isForeign(std::string_view text, const std::vector<std::string>& toAll) {
    // all_of is true for an empty list, which would make every text foreign.
    if (toAll.empty())
        return false;
    return std::all_of(toAll.begin(), toAll.end(), [&](const std::string& language) {
        return NextSteps::isForeign(text, Market{Store::appStore, "", lowercased(language), std::nullopt});
    });
}

bool isForeign(std::string_view text, const Market& in) {
    return isForeign(text, searchLanguages(in));
}

}  // namespace quorvel::LocalWords
