#pragma once
// The keywords step's block: the listing's and the stores' keyword candidates, checked and ticked.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Onboarding/KeywordCandidate.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct KeywordsStep {
    // One keyword candidate.
    struct Chip {
        std::string id;  // the candidate's key, sent back to tick it
        std::string text;
        bool ticked = false;
        std::string help;  // where it comes from, then what its check found
        std::optional<std::string> detail;
        bool operator==(const Chip&) const = default;
    };

    // The store's suggestions for one typed prefix.
    struct Group {
        std::string prefix;  // quoted
        std::vector<Chip> chips;
        bool operator==(const Group&) const = default;
    };

    // One market of the plan.
    struct Tag {
        std::string key;
        std::string flag;
        std::string store;
        std::string help;
        bool operator==(const Tag&) const = default;
    };

    struct Glyphs {
        Ph sparkle = Ph::sparkle;
        Ph question = Ph::question;
        Ph listMagnifyingGlass = Ph::listMagnifyingGlass;
        Ph wifiX = Ph::wifiX;
        Ph clock = Ph::clock;
        Ph check = Ph::check;
        bool operator==(const Glyphs&) const = default;
    };

    Heading heading;
    std::string keywords;
    std::string keywordHelp;
    std::string ticked;
    std::string chooseForMe;
    std::string chooseForMeHelp;
    bool canChoose = false;
    std::optional<std::string> chosenForYou;
    std::optional<std::string> fromListing;
    std::optional<std::string> checksLegend;
    std::vector<Chip> listing;
    std::optional<std::string> noListing;
    std::string asPeopleType;
    std::optional<std::string> suggestedBy;
    std::vector<Group> groups;
    // At most one of these three; none before the store is asked.
    std::optional<std::string> asking;
    std::optional<std::string> silent;
    std::optional<std::string> noSuggestion;
    std::string cap;
    bool full = false;
    std::string everyDay;
    std::string searches;
    std::string perDay;
    std::optional<std::string> searchingTime;
    std::string eachSearched;
    std::vector<Tag> tags;  // every market, never cut
    std::string more;       // the markets beyond the first eight
    std::string checks;
    std::string checksHelp;
    Glyphs glyphs;
    bool operator==(const KeywordsStep&) const = default;
};

KeywordsStep keywordsStep(const OnboardingModel& model);
// The chip of one candidate, with its tick and its check result.
KeywordsStep::Chip chip(const KeywordCandidate& candidate, const OnboardingModel& model);

// Keys in field order; an absent optional is left out.
void to_json(JSON& json, const KeywordsStep::Chip& chip);
void to_json(JSON& json, const KeywordsStep::Group& group);
void to_json(JSON& json, const KeywordsStep::Tag& tag);
void to_json(JSON& json, const KeywordsStep::Glyphs& glyphs);
void to_json(JSON& json, const KeywordsStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
