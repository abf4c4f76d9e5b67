#pragma once
// The country chooser the page opens wherever a country is picked: the countries with their flags
// and names, sorted by name once the list is long enough to be searched. Free of any step's state, so
// that every view offering a country builds it the same way.
#include <cstddef>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel::OnboardingPresenter {

struct Country {
    std::string code;
    std::string flag;  // empty for a code that is not two letters
    std::string name;
    bool operator==(const Country&) const = default;
};

struct Chooser {
    std::vector<Country> countries;
    // The list is long enough for the page to offer a search in it.
    bool finds = false;
    std::string find;
    // The line for a search matching nothing, with U+0001 where the searched text goes.
    std::string none;
    Ph magnifyingGlass = Ph::magnifyingGlass;
    bool operator==(const Chooser&) const = default;
};

// From this many countries on, the chooser is sorted by name and searchable.
inline constexpr size_t chooserFindsFrom = 13;

// One country as the chooser shows it, in the interface language.
Country country(const std::string& code);
// The given codes in their order, or sorted by name when there are chooserFindsFrom or more.
Chooser chooser(const std::vector<std::string>& codes);

// Keys in field order.
void to_json(JSON& json, const Country& country);
void to_json(JSON& json, const Chooser& chooser);

}  // namespace quorvel::OnboardingPresenter
