#pragma once
// The countries step's block: the chosen and proposed countries with the chooser and the plan.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Chooser.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct CountriesStep {
    // One proposed country with why.
    struct Proposal {
        std::string country;
        std::string flag;
        std::string name;
        std::string reasons;
        bool added = false;
        // The last chosen country cannot be taken away.
        bool enabled = true;
        bool operator==(const Proposal&) const = default;
    };

    // One chosen country.
    struct Chip {
        std::string country;
        std::string flag;
        std::string name;
        bool removable = true;
        std::string removeHelp;
        bool operator==(const Chip&) const = default;
    };

    struct Glyphs {
        Ph plus = Ph::plus;
        Ph check = Ph::check;
        Ph checkCircle = Ph::checkCircle;
        Ph pauseCircle = Ph::pauseCircle;
        Ph info = Ph::info;
        Ph x = Ph::x;
        Ph globe = Ph::globeHemisphereWest;
        Ph back = Ph::arrowCounterClockwise;
        Ph clock = Ph::clock;
        bool operator==(const Glyphs&) const = default;
    };

    Heading heading;
    std::string suggested;
    std::optional<std::string> languages;
    std::string showAllProposals;
    std::string showLess;
    std::optional<std::string> addSuggested;
    std::vector<Proposal> proposals;
    std::string add;
    std::string added;
    // Proposals can still come and none has yet.
    bool ghosts = false;
    // At most one of the reading's three notes.
    std::optional<std::string> reading;
    std::optional<std::string> stopped;
    std::optional<std::string> playOnly;
    std::optional<std::string> nothingToPropose;
    std::string measuredIn;
    std::string countriesCount;
    std::string showAllCountries;
    std::vector<Chip> chips;
    std::string more;
    std::optional<std::string> china;
    std::string addCountry;
    // The countries not chosen yet.
    Chooser others;
    std::optional<std::string> keepSuggested;
    std::string addAll;
    std::string searches;
    std::string perKeyword;
    std::string withKeywords;
    Glyphs glyphs;
    bool operator==(const CountriesStep&) const = default;
};

CountriesStep countriesStep(const OnboardingModel& model);

// Keys in field order; an absent optional is left out.
void to_json(JSON& json, const CountriesStep::Proposal& proposal);
void to_json(JSON& json, const CountriesStep::Chip& chip);
void to_json(JSON& json, const CountriesStep::Glyphs& glyphs);
void to_json(JSON& json, const CountriesStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
