#pragma once
// An app that an App Store Connect key can see: what the key's app list says of it, before the public
// store is asked. The developer catalogue turns these into the apps offered for choice; the client
// names it AppStoreConnectClient::SeenApp.
#include <string>

namespace quorvel {

struct AppStoreConnectSeenApp {
    std::string id;    // the App Store app id, decimal
    std::string name;  // as the account names it; the id when it has no name

    bool operator==(const AppStoreConnectSeenApp&) const = default;
};

}  // namespace quorvel
