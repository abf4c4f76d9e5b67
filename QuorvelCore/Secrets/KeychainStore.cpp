/*
 * Forwards the SecretStore overrides to the Keychain functions; the class has no state of its own,
 * so every instance works on the same secret files.
 */
#include "QuorvelCore/Secrets/KeychainStore.h"

#include "QuorvelCore/Secrets/Keychain.h"

namespace quorvel {

std::vector<std::string> KeychainStore::accounts() const {
    return Keychain::accounts();
}

std::optional<std::string> KeychainStore::get(std::string_view account) const {
    return Keychain::get(account);
}

void KeychainStore::set(std::string_view data, std::string_view account) {
    Keychain::set(data, account);
}

void KeychainStore::remove(std::string_view account) {
    Keychain::remove(account);
}

}  // namespace quorvel
