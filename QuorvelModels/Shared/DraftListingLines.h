#pragma once
// Rows of the listing draft editor of an app not out yet: the keyword targets a draft aims at, the
// most searched first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIQuota.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Listings/FactsPack.h"
#include "QuorvelCore/Records/TrackedApp.h"

namespace quorvel {

struct DraftTarget {
    int64_t id = 0;
    std::string keyword{};
    std::optional<std::string> popularity{};  // measured, or "~" and the estimate
    std::optional<std::string> difficulty{};  // 0 to 100, when the search's competition is known

    bool operator==(const DraftTarget&) const = default;
};

// {"id", "keyword", "popularity", "difficulty"}; the last two left out when absent.
void to_json(JSON& json, const DraftTarget& target);

namespace DraftListingLines {

// At most `limit` of the pack's words, by popularity (measured, else estimated), highest first;
// words of equal popularity, and those without, in the pack's order.
std::vector<DraftTarget> targets(const FactsPack& pack, size_t limit);
// The proposals left when the quota is known, then, for an app not in its store yet, what Prepare
// will do once it is; joined by a space, empty without either.
std::string footnote(const std::optional<AIQuota>& quota, const TrackedApp& app);

}  // namespace DraftListingLines

}  // namespace quorvel
