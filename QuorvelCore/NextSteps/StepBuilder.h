#pragma once
// Gathers a rule's findings country by country under step ids of the rule's choosing: one step per
// id, its per-country lists in the shared country order.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/NextStep.h"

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

}  // namespace quorvel
