#pragma once
// The webhook host the name watch page names, for the page's load, which needs no more of the model.
#include <optional>
#include <string>

namespace quorvel {

// AppModel::webhookHost(): the host of the saved chat webhook; none when none is saved.
std::optional<std::string> savedWebhookHost();

}  // namespace quorvel
