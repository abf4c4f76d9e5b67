#pragma once
// The AI text service as every user of it holds it. Implementations may be used from several
// threads at once; each send is independent.
#include <string>

#include "QuorvelCore/AI/AIReply.h"
#include "QuorvelCore/AI/AIRequest.h"

namespace quorvel {

class ProposalAI {
  public:
    virtual ~ProposalAI() = default;

    // A short label of the implementation, stored with each proposal as its model.
    virtual std::string source() const = 0;
    // Blocks until the answer is in. Throws AIError, or CancellationError when the calling task is
    // cancelled during a wait.
    virtual AIReply send(const AIRequest& request) = 0;
};

}  // namespace quorvel
