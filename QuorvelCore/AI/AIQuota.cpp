#include "QuorvelCore/AI/AIQuota.h"

#include "QuorvelCore/Strings/AIService.h"

namespace quorvel {

std::string AIQuota::text() const {
    return Strings::AIService::left(*this);
}

}  // namespace quorvel
