#pragma once
// The App Store's search hints: the autocomplete terms the store offers for a typed prefix in one
// storefront. The answer is a property list (XML or binary), not JSON.
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel::AppleHints {

// GET https://<App Store search host>/WebObjects/MZSearchHints.woa/wa/hints
// ?clientApplication=Software&term=<prefix> with the App Store device user agent and
// "X-Apple-Store-Front: <storefront>-1,29" (the iPhone platform whatever the market's store). The
// storefront id is sent only when it is all digits; otherwise, like an empty one, the header is
// "-1,29".
HTTPRequest request(std::string_view prefix, std::string_view storefrontID);

// The suggested terms in the store's order, repeats kept. Throws ParseError: malformed("not a plist")
// when the body is no property list, missing("hints") when its root is no dictionary whose "hints"
// is a list of dictionaries. Hints without a text "term" are skipped.
std::vector<std::string> parse(std::string_view body);

}  // namespace quorvel::AppleHints
