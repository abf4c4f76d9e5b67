#pragma once
// Rows of the listing draft editor of an app not out yet: the keyword targets a draft aims at, the
// most searched first, and the proposal's fields with their counts against the store's limits.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/AI/Proposal.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"

namespace quorvel {

// One language tab of the draft editor.
struct DraftListingTab {
    ProposalLanguage language{};
    std::string country{};  // the language's country names, joined by " + "
    std::string code{};     // its locale, upper-cased
    bool written = false;   // a listing in this language was written already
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

// {"id", "keyword", "popularity", "difficulty"}; the last two left out when absent.
void to_json(JSON& json, const DraftTarget& target);

// One field of a proposal as the draft editor lists it. Counts are characters (grapheme clusters);
// a count over the limit is kept as it is, for the screens to mark.
struct DraftField {
    std::string id{};  // the slot's stored value, or "description"
    std::string label{};
    std::string text{};
    int64_t count = 0;
    int64_t limit = 0;
    std::string countText{};            // "28/30"; the description's numbers grouped, "1,234/4,000"
    std::vector<std::string> marked{};  // the lower-cased words of the proposal's targets, each once
    bool isDescription = false;

    bool operator==(const DraftField&) const = default;
};

namespace DraftListingLines {

// One tab per language, in the given order; selected only where it equals the selected language.
std::vector<DraftListingTab> tabs(const std::vector<ProposalLanguage>& languages,
                                  const std::optional<ProposalLanguage>& selected,
                                  const std::set<std::string>& written);

// At most `limit` of the pack's words, by popularity (measured, else estimated), highest first;
// words of equal popularity, and those without, in the pack's order.
std::vector<DraftTarget> targets(const FactsPack& pack, size_t limit);
// The store's fields of the proposal in display order, then its long description when it has one.
std::vector<DraftField> fields(const Proposal& proposal);
// The proposals left when the quota is known, then, for an app not in its store yet, what Prepare
// will do once it is; joined by a space, empty without either.
std::string footnote(const std::optional<AIQuota>& quota, const TrackedApp& app);

}  // namespace DraftListingLines

}  // namespace quorvel
