/*
 * Ties phrases to the run they came from and turns them into the plan form's values; the genre
 * stays in the request, since prefill() does not pass it on.
 */
#include "QuorvelModels/Niche/NichePlanRequest.h"

namespace quorvel {

std::optional<NichePlanRequest> NichePlanRequest::of(const NicheFinder::Run& run,
                                                     std::vector<std::string> phrases,
                                                     std::optional<std::string> title) {
    if (phrases.empty())
        return std::nullopt;
    return NichePlanRequest{std::move(phrases), run.country, run.store, std::move(title), run.genre};
}

PlanPrefill NichePlanRequest::prefill() const {
    return PlanPrefill{title.value_or(""), phrases, store, country};
}

}  // namespace quorvel
