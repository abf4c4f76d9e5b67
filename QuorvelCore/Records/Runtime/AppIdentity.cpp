/*
 * Supplies the set of names belonging to each build kind. All of them are derived from one stem
 * and one folder name, so two kinds with different stems and folders share no name. The accessors
 * each keep one lazily made identity and hand out a reference to it.
 */
#include "QuorvelCore/Records/Runtime/AppIdentity.h"

namespace quorvel {

namespace {

// Every name of a build follows from its reverse-DNS stem and its folder name.
AppIdentity named(const std::string& stem, const std::string& folder) {
    return AppIdentity{
        .bundleID = stem,
        .agentBundleID = stem + ".agent",
        .launchAgentLabel = stem + ".agent",
        .preferencesDomain = stem,
        .keychainService = stem,
        .supportFolder = "Application Support/" + folder,
        .logsFolder = "Logs/" + folder,
    };
}

}  // namespace

AppIdentity AppIdentity::of(BuildKind kind) {
    switch (kind) {
        case BuildKind::owner:
            return named("app.quorvel", "Quorvel");
        case BuildKind::release:
            // Leaves the switch for the return below, which also gives every path out of the
            // function a value.
            break;
    }
    return named("app.keldra", "Keldra");
}

const AppIdentity& AppIdentity::owner() {
    static const AppIdentity identity = of(BuildKind::owner);
    return identity;
}

const AppIdentity& AppIdentity::release() {
    static const AppIdentity identity = of(BuildKind::release);
    return identity;
}

const AppIdentity& AppIdentity::current() {
    // Initialised on the first call, once even when threads race, so the reference stays valid for
    // callers that keep it.
    static const AppIdentity identity = of(currentBuildKind);
    return identity;
}

}  // namespace quorvel
