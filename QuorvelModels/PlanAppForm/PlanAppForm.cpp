/*
 * Holds the rules behind the plan form's fields. The constructor turns a prefill into starting
 * values, and the const methods work out their answers from the observed fields at each call,
 * storing nothing. request is the shared step: refusal judges the request it builds and canCreate
 * relies on refusal, so the check sees the same trimmed and split input that a caller of request
 * receives.
 */
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"

#include <algorithm>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel {

namespace {

// A store outside the form's list becomes the App Store, so the form starts with one of its own
// choices.
Store plannedStore(Store store) {
    return std::find(PlanAppForm::stores.begin(), PlanAppForm::stores.end(), store) !=
                   PlanAppForm::stores.end()
               ? store
               : Store::appStore;
}

std::string joined(const std::vector<std::string>& phrases) {
    std::string text;
    for (const std::string& phrase : phrases)
        text += (text.empty() ? "" : ", ") + phrase;
    return text;
}

std::vector<std::string> startingCountries(const PlanPrefill& prefill,
                                           const std::optional<std::string>& region) {
    std::vector<std::string> countries;
    // Lower-cased before the search below, so that a prefill of "FR" matches a default "fr" and is
    // not listed twice. With the defaults de and fr the result is fr, de.
    if (prefill.country)
        countries.push_back(lowercased(*prefill.country));
    for (const std::string& code : OnboardingCountries::defaults(region))
        if (std::find(countries.begin(), countries.end(), code) == countries.end())
            countries.push_back(code);
    return countries;
}

// The storefronts of the first wave: the only ones the sheet offers.
constexpr size_t offered = 32;

}  // namespace

// The fields take the registrar while they are built. That works because it is declared ahead of
// them: members are initialised in the order of declaration, not of this list.
PlanAppForm::PlanAppForm(const PlanPrefill& prefill, const std::optional<std::string>& region)
    : id(Random::uuid()),
      name(registrar, prefill.name),
      store(registrar, plannedStore(prefill.store)),
      countries(registrar, startingCountries(prefill, region)),
      keywords(registrar, joined(prefill.phrases)) {}

AppPlanRequest PlanAppForm::request() const {
    return AppPlanRequest{trimmingWhitespace(name.get()), trimmingWhitespace(brief.get()), store.get(),
                          countries.get(), AppPlanner::phrases(keywords.get())};
}

int64_t PlanAppForm::briefCount() const {
    return Graphemes::count(trimmingWhitespace(brief.get()));
}

int64_t PlanAppForm::briefLeft() const {
    return AppBrief::limit - briefCount();
}

std::vector<std::string> PlanAppForm::addable() const {
    const std::vector<std::string>& all = OnboardingCountries::all();
    const std::vector<std::string>& chosen = countries.get();
    const Store on = store.get();
    std::vector<std::string> codes;
    // Only the leading entries are looked at, so a country further down is not offered even if it
    // has a market; min keeps the index in range for a shorter list.
    for (size_t index = 0; index < std::min(offered, all.size()); ++index) {
        const std::string& code = all[index];
        if (std::find(chosen.begin(), chosen.end(), code) == chosen.end() &&
            OnboardingCountries::market(code, on))
            codes.push_back(code);
    }
    return codes;
}

std::optional<AppPlanner::Refusal> PlanAppForm::refusal() const {
    return AppPlanner::refusal(request());
}

bool PlanAppForm::canCreate() const {
    return !refusal() && !creating.get();
}

void PlanAppForm::toggle(const std::string& country) {
    // The list holds lower-case codes, so without this "FR" would be added beside "fr" instead of
    // removing it.
    const std::string code = lowercased(country);
    countries.mutate([&](std::vector<std::string>& chosen) {
        const auto found = std::find(chosen.begin(), chosen.end(), code);
        if (found == chosen.end())
            chosen.push_back(code);
        else
            chosen.erase(found);
    });
}

}  // namespace quorvel
