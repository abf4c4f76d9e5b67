#pragma once
// A store of secrets by account name: what the clients of developer accounts are given, so that tests
// can hand them one in memory. KeychainStore is the one the programs use.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class SecretStore {
  public:
    virtual ~SecretStore() = default;

    // The account names that hold a secret.
    virtual std::vector<std::string> accounts() const = 0;
    // The account's bytes, or nothing when it holds none. May throw.
    virtual std::optional<std::string> get(std::string_view account) const = 0;
    // Keeps the bytes under the account, replacing what it held. May throw.
    virtual void set(std::string_view data, std::string_view account) = 0;
    // Forgets the account; one that holds nothing succeeds. May throw.
    virtual void remove(std::string_view account) = 0;
};

}  // namespace quorvel
