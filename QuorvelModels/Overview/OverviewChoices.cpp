/*
 * Tells whether a span is offered by searching the short fixed list.
 */
#include "QuorvelModels/Overview/OverviewChoices.h"

#include <algorithm>

namespace quorvel {

bool OverviewChoices::offers(int64_t span) {
    return std::find(spans.begin(), spans.end(), span) != spans.end();
}

}  // namespace quorvel
