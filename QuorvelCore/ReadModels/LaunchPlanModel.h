#pragma once
// The launch plan of one of the user's apps before its release: four steps towards the release, the
// listing languages with whether a listing was written for each, and for every tracked keyword its
// popularity, the competition of its top ten and the small apps in it. Plain values, built by
// LaunchPlan::model.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"

namespace quorvel {

struct LaunchStep {
    // Raw values 0-3, in this order; the view carries the raw value.
    enum class Kind : int64_t { whatItDoes = 0, keywords = 1, listing = 2, launch = 3 };
    // Only the listing step is ever partly done.
    enum class State { done, partly, toDo };

    Kind kind = Kind::whatItDoes;
    State state = State::toDo;

    Kind id() const { return kind; }

    bool operator==(const LaunchStep&) const = default;
};

inline constexpr LaunchStep::Kind allLaunchStepKinds[] = {
    LaunchStep::Kind::whatItDoes, LaunchStep::Kind::keywords, LaunchStep::Kind::listing,
    LaunchStep::Kind::launch};

// The kind of a raw value; none outside 0-3.
std::optional<LaunchStep::Kind> launchStepKind(int64_t rawValue);
// "done", "partly", "toDo".
std::string_view storedValue(LaunchStep::State state);

// One language the app's listing can be written in, and whether a listing proposal exists for it.
struct LaunchListing {
    ProposalLanguage language{};
    bool written = false;

    bool operator==(const LaunchListing&) const = default;
};

// One tracked keyword of the plan.
struct LaunchKeyword {
    int64_t phraseID = 0;
    std::string keyword{};
    std::string country{};  // lower case, as stored
    std::optional<PopularityFigure> popularity{};
    std::optional<Competition> competition{};  // of its top ten
    // Top-ten apps with fewer than LaunchPlan::smallRatings ratings; none while no top-ten app has a
    // known rating count.
    std::optional<int64_t> smallApps{};
    int64_t known = 0;                       // top-ten apps with a known rating count
    std::vector<std::string> smallAppIDs{};  // the store ids counted in smallApps, in rank order

    int64_t id() const { return phraseID; }

    bool operator==(const LaunchKeyword&) const = default;
};

struct LaunchPlanModel {
    TrackedApp app{};
    Day day{};  // the day the plan was built for
    std::optional<AppBrief> brief{};
    int64_t keywords = 0;                   // phrases the app tracks, all countries
    std::vector<std::string> countries{};   // of those phrases, each once, in the country order
    std::vector<LaunchListing> listings{};  // in the order of ProposalLanguage::choices
    std::vector<LaunchKeyword> rows{};      // by popularity, then country order, then keyword

    // The app has its real store id.
    bool linked() const;
    // LaunchPlan::steps of this plan.
    std::vector<LaunchStep> steps() const;

    bool operator==(const LaunchPlanModel&) const = default;
};

}  // namespace quorvel
