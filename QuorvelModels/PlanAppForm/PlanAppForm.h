#pragma once
// What the user enters in the plan-an-app sheet, and the sheet's progress. One form lives while the
// sheet is open; every edit is observed, so the sheet's view follows it without further work. Used on
// the main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Onboarding/AppPlanner.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

class PlanAppForm {
  public:
    // The stores a new app can be planned in, in this order.
    static constexpr std::array<Store, 2> stores = {Store::appStore, Store::googlePlay};

    // From the prefill and the computer's region code ("FR"): an iPad or Mac prefill plans for the
    // App Store; the countries start with the prefill's and go on with the region's defaults.
    PlanAppForm(const PlanPrefill& prefill, const std::optional<std::string>& region);
    PlanAppForm(const PlanAppForm&) = delete;
    PlanAppForm& operator=(const PlanAppForm&) = delete;

    ObservationRegistrar registrar;

    // This opening of the sheet: a new random UUID.
    const std::string id;
    // As typed, untrimmed.
    Observed<std::string> name;
    Observed<std::string> brief{registrar, std::string()};
    // Always one of `stores`.
    Observed<Store> store;
    // Lower case, in the order chosen.
    Observed<std::vector<std::string>> countries;
    // Phrases separated by commas or line breaks, as typed.
    Observed<std::string> keywords;
    // A creation of this plan is running.
    Observed<bool> creating{registrar, false};
    // The message of the last failed creation.
    Observed<std::optional<std::string>> refused{registrar, std::nullopt};

    // The plan to create: name and brief trimmed, the phrases split from the keywords.
    AppPlanRequest request() const;
    // Characters of the trimmed brief, as the user sees them.
    int64_t briefCount() const;
    // The brief limit less briefCount(); negative when the brief is too long.
    int64_t briefLeft() const;
    // The first-wave countries not chosen yet that have a market on the form's store, in their order.
    std::vector<std::string> addable() const;
    std::optional<AppPlanner::Refusal> refusal() const;
    bool canCreate() const;
    // Adds the country (lower-cased) at the end, or removes it when chosen; always notifies.
    void toggle(const std::string& country);
};

}  // namespace quorvel
