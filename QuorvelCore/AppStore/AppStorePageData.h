#pragma once
// The data an App Store web page carries: one JSON document in its serialized-server-data script,
// whose data[0].data is the page object the product page and web search readers walk from.
#include <string_view>

#include "QuorvelCore/Base/AnswerJSON.h"

namespace quorvel::AppStorePageData {

// The page object, data[0].data, of the page's data script. Bytes that are not UTF-8 are repaired
// first.
//
// Throws ParseError: missing("serialized-server-data") when the script is absent or unclosed or its
// document is not an object; malformed("not JSON") when the script is no JSON; then missing("data"),
// missing("data[0]"), missing("data[0].data") at the first step of the path that fails.
AnswerJSON::Value pageObject(std::string_view body);

}  // namespace quorvel::AppStorePageData
