#pragma once
// The texts of the chat webhook: why a typed address is refused, and why the last delivery failed.
#include <string>

#include "QuorvelCore/Alerts/WebhookAddress.h"
#include "QuorvelCore/Alerts/WebhookSettings.h"

namespace quorvel::Strings::Webhook {

// A whole sentence for the settings page.
std::string problem(WebhookAddress::Problem problem);
// Lower-case and without a full stop: it goes inside the "Not sent" and "last try failed" sentences.
std::string failure(const WebhookFailure& failure);

}  // namespace quorvel::Strings::Webhook
