#pragma once
// The names that identify this installation: its folders, preferences domain, secret-store service
// and systemd unit stem. Every path and unit name that must differ between installations comes from
// here, so none is written anywhere else.
#include <string>

namespace quorvel {

struct AppIdentity {
    std::string bundleID;           // the application's folder inside the user's data home
    std::string launchAgentLabel;   // the stem of the agent's systemd unit names
    std::string preferencesDomain;  // the folder of preferences.json inside the configuration home
    std::string keychainService;    // the secret store's folder inside "Secrets"

    // The identity of the shipped build; the same for the life of the process.
    static const AppIdentity& current();

    bool operator==(const AppIdentity&) const = default;
};

}  // namespace quorvel
