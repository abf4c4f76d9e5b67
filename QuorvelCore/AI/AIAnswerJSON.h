#pragma once
// The JSON object an AI answer or the service's reply must be: anything else is unreadable.
#include <string_view>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

// The parsed object of `text`; throws AIError::unreadable ("not JSON") when it is not one.
JSON aiAnswerObject(std::string_view text);

}  // namespace quorvel
