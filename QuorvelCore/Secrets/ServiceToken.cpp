#include "QuorvelCore/Secrets/ServiceToken.h"

#include "QuorvelCore/Secrets/Keychain.h"

namespace quorvel {

std::optional<std::string> serviceToken() {
    // An unreadable secret store is no token: the clients then say what to connect.
    try {
        return Keychain::get(serviceTokenAccount);
    } catch (const Keychain::Failure&) {
        return std::nullopt;
    }
}

void setServiceToken(std::string_view token) {
    Keychain::set(token, serviceTokenAccount);
}

}  // namespace quorvel
