#pragma once
// An app that an App Store Connect key can see: what the key's app list says of it, before the public
// store is asked. The developer catalogue turns these into the apps offered for choice.
#include <string>

namespace quorvel {

struct AppStoreConnectSeenApp {
    std::string id;    // the App Store app id, decimal
    std::string name;  // as the account names it

    bool operator==(const AppStoreConnectSeenApp&) const = default;
};

// Only the record for now, so that callers already write AppStoreConnectClient::SeenApp; the client
// itself takes this name over, keeping the alias.
struct AppStoreConnectClient {
    using SeenApp = AppStoreConnectSeenApp;
};

}  // namespace quorvel
