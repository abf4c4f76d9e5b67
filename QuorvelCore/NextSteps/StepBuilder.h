#pragma once
// Gathers a rule's findings country by country under step ids of the rule's choosing: one step per
// id, its per-country lists in the shared country order.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/NextSteps/NextStep.h"

namespace quorvel {

class StepBuilder {
  public:
    // `make` runs only for an id not seen before; `update` runs on every call, that first one too.
    void add(const std::string& id, const std::function<NextStep()>& make,
             const std::function<void(NextStep&)>& update);
    // One step per id, in the order the ids were first added; countries deduplicated and in the
    // country order, and the market readings, drafts and track targets sorted (stably) by the
    // position of their country, a country not listed taking the first place.
    std::vector<NextStep> all() const;

  private:
    std::map<std::string, NextStep> steps_;
    std::vector<std::string> ids_;
};

// The id of a step about a phrase and the place it goes: the rule's prefix, the app, then the phrase
// and the place folded (NFC, lower case), so that one word written in two letter cases is one step.
std::string placedStepID(std::string_view prefix, int64_t appID, std::string_view phrase,
                         std::string_view place);

// One more country of a step: its reading, its draft unless the step has one in that listing
// language already, and the higher of the popularities.
void joinCountry(NextStep& step, const std::string& country, const MarketReading& reading,
                 const ListingDraft* draft, std::optional<int64_t> popularity);

}  // namespace quorvel
