#pragma once
// The App Store Connect keys the user stored, one per team. Unanswered: no key is known to see an
// app and at least one key could not be asked; the reason "offline" marks a missing connection.
#include <string>

#include "QuorvelCore/Base/Error.h"

namespace quorvel::ASCAccounts {

class Unanswered : public Error {
  public:
    explicit Unanswered(std::string reason) : Error("ASCAccounts.Unanswered"), reason_(std::move(reason)) {}

    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

}  // namespace quorvel::ASCAccounts
