#pragma once

namespace quorvel {

// Why a typed webhook address is refused.
enum class WebhookProblem { notAnAddress, notHTTPS, noChat };

}  // namespace quorvel
