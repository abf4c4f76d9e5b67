#pragma once
// The stores' limits for replies to reviews.
#include <cstdint>
#include <string_view>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::ReviewLimits {

// 5970 for the three Apple stores, 350 for Google Play.
int64_t replyLength(Store store);
// True for the Apple stores; Google Play keeps a reply once posted.
bool canDelete(Store store);
// User-perceived characters (grapheme clusters) once white space and line breaks are trimmed from
// both ends.
int64_t length(std::string_view text);

}  // namespace quorvel::ReviewLimits
