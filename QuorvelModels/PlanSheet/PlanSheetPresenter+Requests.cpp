// The sheet's reading of the requests that open and edit it.
#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "QuorvelModels/PlanSheet/PlanSheetPresenter.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"

namespace quorvel::PlanSheetPresenter {

// Reads leniently and refuses nothing: a missing name becomes empty, and a store text that is not
// recognised becomes the App Store.
PlanPrefill prefill(const ServerRequest& request) {
    PlanPrefill made;
    made.name = request.string("name").value_or("");
    // A list is taken as it stands; only without one is the field read as a single text and split
    // into phrases.
    if (std::optional<std::vector<std::string>> list = request.texts("phrases"))
        made.phrases = std::move(*list);
    else if (std::optional<std::string> text = request.string("phrases"))
        made.phrases = AppPlanner::phrases(*text);
    if (std::optional<std::string> store = request.string("store"))
        made.store = ServerSession::store(*store).value_or(Store::appStore);
    // An empty country counts as none; otherwise the form would start with an empty code at the
    // head of its countries.
    if (std::optional<std::string> country = request.string("country"); country && !country->empty())
        made.country = std::move(*country);
    return made;
}

// Gives one edit at most, the first that fits in the order below: a request with both a name and a
// store changes the name alone.
std::optional<Edit> edit(const ServerRequest& request) {
    if (std::optional<std::string> text = request.string("name"))
        return Edit{Edit::Name{std::move(*text)}};
    if (std::optional<std::string> text = request.string("brief"))
        return Edit{Edit::BriefText{std::move(*text)}};
    if (std::optional<std::string> text = request.string("keywords"))
        return Edit{Edit::Keywords{std::move(*text)}};
    // A store that is unknown or not offered by the form yields no edit here, and the search goes
    // on to the toggle.
    if (std::optional<std::string> text = request.string("store"))
        if (std::optional<Store> store = ServerSession::store(*text))
            if (std::find(PlanAppForm::stores.begin(), PlanAppForm::stores.end(), *store) !=
                PlanAppForm::stores.end())
                return Edit{Edit::ChosenStore{*store}};
    if (std::optional<std::string> country = request.string("toggle")) {
        const std::vector<std::string>& all = OnboardingCountries::all();
        // Checked against the full list rather than the addable countries, so that a chosen one
        // can be removed too. The text is passed on as sent, since the form's toggle lower-cases
        // it again.
        if (std::find(all.begin(), all.end(), lowercased(*country)) != all.end())
            return Edit{Edit::Toggle{std::move(*country)}};
    }
    return std::nullopt;
}

}  // namespace quorvel::PlanSheetPresenter
