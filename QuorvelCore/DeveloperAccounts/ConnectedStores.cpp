/*
 * Checks each store's credentials separately, so a failure to read the Connect keys does not keep
 * Google Play out of the set.
 */
#include "QuorvelCore/DeveloperAccounts/ConnectedStores.h"

#include <exception>
#include <memory>

#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Secrets/KeychainStore.h"

namespace quorvel {

std::set<Store> connectedStores() {
    std::set<Store> stores;
    // An exception while listing the names becomes false.
    const bool apple = orElse(
        "reading the App Store Connect keys",
        [] { return !ASCAccounts(std::make_shared<KeychainStore>()).names().empty(); },
        [](std::exception_ptr) { return false; });
    if (apple)
        stores.insert(Store::appStore);
    // Only the presence of the entry counts; its content is not parsed here.
    if (Keychain::contains(PlayServiceAccount::account))
        stores.insert(Store::googlePlay);
    return stores;
}

}  // namespace quorvel
