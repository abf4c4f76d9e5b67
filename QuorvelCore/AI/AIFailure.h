#pragma once
// How a failed request to the AI service reads: the AI error a failure holds, and the text the user
// reads of a failed ask, the same on every screen that asks.
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "QuorvelCore/AI/AIError.h"

namespace quorvel {

class QuorvelDatabase;

namespace AIFailure {

// The AI error held by `failed`; absent for a failure of any other kind.
std::optional<AIError> error(const std::exception_ptr& failed);

// The text of a failed ask. An AI error reads its own message; when the request may have counted,
// the remembered quota is forgotten (it can no longer be trusted) and the message says so. Any other
// failure reads `otherwise` of its plain text. Touches the database: call it off the main thread.
std::string text(const std::exception_ptr& failed, const QuorvelDatabase& db,
                 const std::function<std::string(const std::string& plain)>& otherwise);

}  // namespace AIFailure

}  // namespace quorvel
