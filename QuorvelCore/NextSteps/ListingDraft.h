#pragma once
// A listing edit a next step proposes for one listing language, and a keyword it proposes to track.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AI/ProposalLanguage.h"
#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

struct ListingDraft {
    struct Field {
        ListingSlot slot = ListingSlot::name;
        std::optional<std::string> live{};  // the slot's present text
        std::optional<std::string> text{};  // the proposed text
        std::vector<std::string> added{};
        std::vector<std::string> removed{};

        // The slot's character limit: 30 for the name, subtitle and title, 100 for the keyword field,
        // 80 for the short description.
        static int64_t limit(ListingSlot slot);
        // Characters (as the user sees them) the proposed text is over the limit by, never below 0.
        int64_t over() const;
        // The proposed text's length less the live one's; absent unless both are present.
        std::optional<int64_t> cost() const;
        // The limit less the live text's length; absent without a live text.
        std::optional<int64_t> left() const;

        bool operator==(const Field&) const = default;
    };

    int64_t appID = 0;
    Store store = Store::appStore;
    ProposalLanguage language{};
    std::vector<Field> fields{};
    std::optional<Day> readOn{};  // the day the edited text was read
    std::optional<std::string> shownName{};
    std::optional<std::string> shownSecond{};

    bool operator==(const ListingDraft&) const = default;
};

struct TrackTarget {
    std::string text{};
    std::string concept_{};  // the label of its keyword idea ("concept" is a C++ keyword)
    Market market{};

    bool operator==(const TrackTarget&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::TrackTarget> {
    size_t operator()(const quorvel::TrackTarget& target) const noexcept {
        return quorvel::hashFields(target.text, target.concept_, std::hash<quorvel::Market>()(target.market));
    }
};
