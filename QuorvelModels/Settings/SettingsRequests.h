#pragma once
// The settings page's requests: its view ("settings", which also reloads the connections when the
// page is arrived at), the daily time, the network switch, the language, and the connection forms of
// Apple Search Ads, App Store Connect, Google Play and the webhook, and the connection guide. Each
// answers done; what an action achieved shows in the next view. Key files are named by a path from
// the window's open dialog and read here.
#include <cstdint>

namespace quorvel {
class ServerSession;
class SettingsKeys;
struct ServerTables;
}  // namespace quorvel

namespace quorvel::SettingsRequests {

void add(ServerTables& tables);

// The settings page's window state in the session.
struct State {
    // Set by the first "settings" request while the settings page is shown.
    bool shown = false;
    // The model's count of outside changes when the page last read what is stored.
    int64_t outsideRead = 0;
};
State& state(ServerSession& session);
// The page's connection and schedule state: the session's settingsKeys, which add() has the
// session make as it starts.
SettingsKeys& settingsKeys(ServerSession& session);

}  // namespace quorvel::SettingsRequests
