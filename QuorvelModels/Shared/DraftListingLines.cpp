#include "QuorvelModels/Shared/DraftListingLines.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Competitors/Competition.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Plan.h"

namespace quorvel {

void to_json(JSON& json, const DraftTarget& target) {
    json = JSON::object();
    json["id"] = target.id;
    json["keyword"] = target.keyword;
    putOptional(json, "popularity", target.popularity);
    putOptional(json, "difficulty", target.difficulty);
}

std::vector<DraftTarget> DraftListingLines::targets(const FactsPack& pack, size_t limit) {
    std::vector<std::pair<int64_t, DraftTarget>> keyed;
    for (const FactWord& word : pack.words) {
        DraftTarget target{word.id, word.text, std::nullopt, std::nullopt};
        int64_t key = -1;
        if (word.popularity) {
            key = *word.popularity;
            target.popularity = std::to_string(key);
        } else if (word.reading && word.reading->estimate) {
            key = word.reading->estimate->value;
            target.popularity = "~" + std::to_string(key);
        } else if (word.estimate) {
            key = word.estimate->value;
            target.popularity = "~" + std::to_string(key);
        }
        if (word.reading && word.reading->medianReviews)
            target.difficulty = std::to_string(Competition::difficulty(*word.reading->medianReviews));
        keyed.emplace_back(key, std::move(target));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<DraftTarget> out;
    for (size_t i = 0; i < keyed.size() && i < limit; ++i)
        out.push_back(std::move(keyed[i].second));
    return out;
}

std::string DraftListingLines::footnote(const std::optional<AIQuota>& quota, const TrackedApp& app) {
    std::string text = quota ? Strings::AIService::left(*quota) : std::string();
    if (app.isDraft())
        text += (text.empty() ? "" : " ") + Strings::Plan::prepareLater(app.store);
    return text;
}

}  // namespace quorvel
