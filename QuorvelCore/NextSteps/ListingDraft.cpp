/*
 * Measures a proposed listing text against its slot's limit and against the live text, counting
 * graphemes rather than bytes.
 */
#include "QuorvelCore/NextSteps/ListingDraft.h"

#include <algorithm>

#include "QuorvelCore/Base/Graphemes.h"

namespace quorvel {

int64_t ListingDraft::Field::limit(ListingSlot slot) {
    return quorvel::limit(slot);
}

int64_t ListingDraft::Field::over() const {
    const int64_t length = text ? Graphemes::count(*text) : 0;
    return std::max<int64_t>(0, length - limit(slot));
}

std::optional<int64_t> ListingDraft::Field::cost() const {
    if (!text || !live)
        return std::nullopt;
    // Negative when the proposal is shorter: 24 characters against a live 28 cost -4.
    return Graphemes::count(*text) - Graphemes::count(*live);
}

std::optional<int64_t> ListingDraft::Field::left() const {
    if (!live)
        return std::nullopt;
    return limit(slot) - Graphemes::count(*live);
}

}  // namespace quorvel
