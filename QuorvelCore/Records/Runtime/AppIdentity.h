#pragma once
// The names that identify an installation: its folders, preferences domain, secret-store service
// and systemd unit stem. Every path and unit name that must differ between an owner build and the
// release build comes from here, so none is written anywhere else.
#include <string>

#include "QuorvelCore/Records/Runtime/BuildKind.h"

namespace quorvel {

struct AppIdentity {
    std::string bundleID;           // the application's folder inside the user's data home
    std::string agentBundleID;      // the agent's bundle name in the Apple form
    std::string launchAgentLabel;   // the stem of the agent's systemd unit names
    std::string preferencesDomain;  // the folder of preferences.json inside the configuration home
    std::string keychainService;    // the secret store's folder inside "Secrets"
    std::string supportFolder;      // the Apple form of the data folder; no path here is built from it
    std::string logsFolder;         // the Apple form of the logs folder; likewise unused here

    // The names of a build kind.
    static AppIdentity of(BuildKind kind);
    static const AppIdentity& owner();
    static const AppIdentity& release();
    // of(currentBuildKind), made once; the same for the life of the process.
    static const AppIdentity& current();

    bool operator==(const AppIdentity&) const = default;
};

}  // namespace quorvel
