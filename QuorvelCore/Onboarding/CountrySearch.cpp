/*
 * Orders and filters country codes by their shown name, both through the same folded, lower-cased
 * key.
 */
#include "QuorvelCore/Onboarding/CountrySearch.h"

#include <algorithm>
#include <utility>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::CountrySearch {

namespace {

std::string key(std::string_view text) {
    return lowercased(folded(text));
}

}  // namespace

std::vector<std::string> sorted(const std::vector<std::string>& codes) {
    // Each name is looked up and folded once here, not at every comparison of the sort.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(codes.size());
    for (const std::string& code : codes)
        keyed.emplace_back(key(Strings::countryName(code)), code);
    // Only the keys are compared; a stable sort is what keeps equal names in input order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& first, const auto& second) { return first.first < second.first; });
    std::vector<std::string> out;
    out.reserve(keyed.size());
    for (auto& [sortKey, code] : keyed)
        out.push_back(std::move(code));
    return out;
}

bool matches(std::string_view code, std::string_view query) {
    const std::string typed = key(trimmingWhitespace(query));
    if (typed.empty())
        return true;
    if (key(Strings::countryName(code)).find(typed) != std::string::npos)
        return true;
    // A code must match whole: "d" can match only through the name.
    return lowercased(code) == typed;
}

}  // namespace quorvel::CountrySearch
