#pragma once
// Whether the desktop lets the background agent run. Linux asks no approval of a user's systemd
// units, so what is read here is always `unknown`; the diagnosis still knows the other answers.
namespace quorvel {

enum class BackgroundApproval { enabled, requiresApproval, unknown };

}  // namespace quorvel
