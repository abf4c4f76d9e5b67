#pragma once
// Rows of the listing draft editor of an app not out yet: the language tabs, the keyword targets a
// draft aims at (the most searched first), the listing fields with their counts, and the footnote.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIQuota.h"
#include "QuorvelCore/AI/Proposal.h"
#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Listings/FactsPack.h"
#include "QuorvelCore/Records/TrackedApp.h"

namespace quorvel {

struct DraftListingTab {
    ProposalLanguage language{};
    std::string country{};  // the language's country names, joined by " + "
    std::string code{};     // its locale, upper-cased
    bool written = false;
    bool selected = false;

    bool operator==(const DraftListingTab&) const = default;
};

struct DraftTarget {
    int64_t id = 0;
    std::string keyword{};
    std::optional<std::string> popularity{};  // measured, or "~" and the estimate
    std::optional<std::string> difficulty{};  // 0 to 100, when the search's competition is known

    bool operator==(const DraftTarget&) const = default;
};

// One field of the listing: counts are in characters (grapheme clusters); a count over the limit is
// kept as it is.
struct DraftField {
    std::string id{};  // a listing slot's name, or "description"
    std::string label{};
    std::string text{};
    int64_t count = 0;
    int64_t limit = 0;
    std::string countText{};
    std::vector<std::string> marked{};  // the lower-cased word tokens of the proposal's targets, once each
    bool isDescription = false;

    bool operator==(const DraftField&) const = default;
};

// {"id", "keyword", "popularity", "difficulty"}; the last two left out when absent.
void to_json(JSON& json, const DraftTarget& target);

namespace DraftListingLines {

// One tab per language, in the given order; a tab is selected only when it equals `selected`.
std::vector<DraftListingTab> tabs(const std::vector<ProposalLanguage>& languages,
                                  const std::optional<ProposalLanguage>& selected,
                                  const std::set<std::string>& written);

// At most `limit` of the pack's words, by popularity (measured, else estimated), highest first;
// words of equal popularity, and those without, in the pack's order.
std::vector<DraftTarget> targets(const FactsPack& pack, size_t limit);
// The fields of the proposal's store in slot order, then its long description when it has one.
std::vector<DraftField> fields(const Proposal& proposal);
// The proposals left when the quota is known, then, for an app not in its store yet, what Prepare
// will do once it is; joined by a space, empty without either.
std::string footnote(const std::optional<AIQuota>& quota, const TrackedApp& app);

}  // namespace DraftListingLines

}  // namespace quorvel
