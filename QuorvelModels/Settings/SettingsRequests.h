#pragma once
// The settings page's requests: its view ("settings", which also reloads the connections when the
// page is arrived at), the daily time, the network switch, the language, and the connection forms of
// Apple Search Ads, App Store Connect, Google Play and the webhook, and the connection guide. Each
// answers done; what an action achieved shows in the next view. Key files are named by a path from
// the window's open dialog and read here.
namespace quorvel {
struct ServerTables;
}

namespace quorvel::SettingsRequests {

void add(ServerTables& tables);

}  // namespace quorvel::SettingsRequests
