#include "QuorvelCore/NextSteps/ListingDraft.h"

#include <algorithm>

#include "QuorvelCore/Base/Graphemes.h"

namespace quorvel {

int64_t ListingDraft::Field::limit(ListingSlot slot) {
    switch (slot) {
        case ListingSlot::keywords:
            return 100;
        case ListingSlot::shortDescription:
            return 80;
        case ListingSlot::name:
        case ListingSlot::subtitle:
        case ListingSlot::title:
            break;
    }
    return 30;
}

int64_t ListingDraft::Field::over() const {
    const int64_t length = text ? Graphemes::count(*text) : 0;
    return std::max<int64_t>(0, length - limit(slot));
}

std::optional<int64_t> ListingDraft::Field::cost() const {
    if (!text || !live)
        return std::nullopt;
    return Graphemes::count(*text) - Graphemes::count(*live);
}

std::optional<int64_t> ListingDraft::Field::left() const {
    if (!live)
        return std::nullopt;
    return limit(slot) - Graphemes::count(*live);
}

}  // namespace quorvel
