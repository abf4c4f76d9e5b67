/*
 * Builds the one identity of the shipped build on the first call and returns the same object
 * afterwards.
 */
#include "QuorvelCore/AppIdentity.h"

namespace quorvel {

const AppIdentity& AppIdentity::current() {
    static const AppIdentity shipped{
        .bundleID = "app.keldra",
        .launchAgentLabel = "app.keldra.agent",
        .preferencesDomain = "app.keldra",
        .keychainService = "app.keldra",
    };
    return shipped;
}

}  // namespace quorvel
