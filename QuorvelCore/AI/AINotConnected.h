#pragma once
// The AI client's refusal to send anything: this computer has no token for the maker's services, or
// no well-formed machine code. Nothing was sent, so nothing was counted.
#include <string>

#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel {

class AINotConnected : public DescribedError {
  public:
    std::string plainText() const override;

    enum class Kind { noToken, noMachineCode };

    explicit AINotConnected(Kind kind)
        : DescribedError(kind == Kind::noToken ? "AI service: no token" : "AI service: no machine code"),
          kind_(kind) {}

    Kind kind() const { return kind_; }
    // Strings::AIService::notConnected: what to connect.
    std::string message() const;

  private:
    Kind kind_;
};

}  // namespace quorvel
