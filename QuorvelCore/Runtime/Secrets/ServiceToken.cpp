#include "QuorvelCore/Runtime/Secrets/ServiceToken.h"

#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"

namespace quorvel {

std::optional<std::string> serviceToken() {
    // An unreadable secret store is no token: the clients then say what to connect.
    try {
        return Keychain::get(RuntimeSettings::backupTokenAccount);
    } catch (const Keychain::Failure&) {
        return std::nullopt;
    }
}

void setServiceToken(std::string_view token) {
    Keychain::set(token, RuntimeSettings::backupTokenAccount);
}

}  // namespace quorvel
