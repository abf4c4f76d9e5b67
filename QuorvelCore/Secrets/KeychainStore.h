#pragma once
// The secret store of the programs: each operation is the Keychain operation of the same meaning,
// with its results and its Keychain::Failure errors unchanged.
#include "QuorvelCore/Secrets/SecretStore.h"

namespace quorvel {

class KeychainStore final : public SecretStore {
  public:
    std::vector<std::string> accounts() const override;
    std::optional<std::string> get(std::string_view account) const override;
    void set(std::string_view data, std::string_view account) override;
    void remove(std::string_view account) override;
};

}  // namespace quorvel
