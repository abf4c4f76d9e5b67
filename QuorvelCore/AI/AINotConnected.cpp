/*
 * Chooses the user's text by kind: one for a missing token, the other for the machine code.
 */
#include "QuorvelCore/AI/AINotConnected.h"

#include "QuorvelCore/Strings/AIService.h"

namespace quorvel {

std::string AINotConnected::message() const {
    return kind_ == Kind::noToken ? Strings::AIService::notConnected() : Strings::AIService::noMachineCode();
}

std::string AINotConnected::plainText() const {
    return message();
}

}  // namespace quorvel
