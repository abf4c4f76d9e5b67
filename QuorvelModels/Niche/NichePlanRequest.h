#pragma once
// What the niche page hands to the plan-a-new-app sheet: the phrases to plan with, and the store,
// country and category of the reading they come from; an idea's title as the working name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Onboarding/AppPlanner.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct NichePlanRequest {
    std::vector<std::string> phrases{};
    std::string country{};
    Store store = Store::appStore;
    std::optional<std::string> title{};
    std::optional<int64_t> genre{};

    // None for no phrases; otherwise the phrases and title with the run's country, store and genre.
    static std::optional<NichePlanRequest> of(const NicheFinder::Run& run, std::vector<std::string> phrases,
                                              std::optional<std::string> title);

    // The plan form's values: the title as the name (empty without one), the phrases, store and country.
    PlanPrefill prefill() const;

    bool operator==(const NichePlanRequest&) const = default;
};

}  // namespace quorvel
