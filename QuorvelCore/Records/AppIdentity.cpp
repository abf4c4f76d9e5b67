/*
 * Supplies the bundle identifiers, preference and keychain names and folders that belong to a
 * build kind. One function builds the set for either kind, and three accessors each keep their own
 * copy, current() following the kind this build was compiled as. Changing a value makes the
 * program look under another name or folder than before.
 */
#include "QuorvelCore/Records/AppIdentity.h"

namespace quorvel {

AppIdentity AppIdentity::of(BuildKind kind) {
    switch (kind) {
        case BuildKind::owner:
            return AppIdentity{
                .bundleID = "app.quorvel",
                .agentBundleID = "app.quorvel.agent",
                .launchAgentLabel = "app.quorvel.agent",
                .preferencesDomain = "app.quorvel",
                .keychainService = "app.quorvel",
                .supportFolder = "Application Support/Quorvel",
                .logsFolder = "Logs/Quorvel",
            };
        case BuildKind::release:
            // Leaves the switch for the shared return below, so the function returns a value on
            // every path.
            break;
    }
    return AppIdentity{
        .bundleID = "app.keldra",
        .agentBundleID = "app.keldra.agent",
        .launchAgentLabel = "app.keldra.agent",
        .preferencesDomain = "app.keldra",
        .keychainService = "app.keldra",
        .supportFolder = "Application Support/Keldra",
        .logsFolder = "Logs/Keldra",
    };
}

const AppIdentity& AppIdentity::owner() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const AppIdentity identity = of(BuildKind::owner);
    return identity;
}

const AppIdentity& AppIdentity::release() {
    static const AppIdentity identity = of(BuildKind::release);
    return identity;
}

const AppIdentity& AppIdentity::current() {
    static const AppIdentity identity = of(currentBuildKind);
    return identity;
}

}  // namespace quorvel
