/*
 * Builds the list of countries to pick from and writes it as JSON. chooser takes country codes,
 * orders them if the list is long, and has country look up the flag and name for each; the to_json
 * overloads then write the result.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter+Chooser.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Onboarding/CountrySearch.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::OnboardingPresenter {

Country country(const std::string& code) {
    return Country{code, Strings::flag(code), Strings::countryName(code)};
}

Chooser chooser(const std::vector<std::string>& codes) {
    Chooser chooser;
    // The limit itself counts: 13 codes give finds true and a sorted list, while 12 keep the
    // caller's order. Both follow from this one flag, so a searchable list is always a sorted one.
    chooser.finds = codes.size() >= chooserFindsFrom;
    const std::vector<std::string> ordered = chooser.finds ? CountrySearch::sorted(codes) : codes;
    chooser.countries.reserve(ordered.size());
    for (const std::string& code : ordered)
        chooser.countries.push_back(country(code));
    chooser.find = Strings::Onboarding::findCountry();
    // The page puts what the user typed in place of the marker.
    chooser.none = Strings::Onboarding::noCountry("\x01");
    return chooser;
}

void to_json(JSON& json, const Country& country) {
    json = JSON::object();
    json["code"] = country.code;
    json["flag"] = country.flag;
    json["name"] = country.name;
}

void to_json(JSON& json, const Chooser& chooser) {
    json = JSON::object();
    json["countries"] = chooser.countries;
    json["finds"] = chooser.finds;
    json["find"] = chooser.find;
    json["none"] = chooser.none;
    json["magnifyingGlass"] = rawValue(chooser.magnifyingGlass);
}

}  // namespace quorvel::OnboardingPresenter
