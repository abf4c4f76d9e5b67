/*
 * Tells a cancelled task from a failed one by the error's dynamic type, and for a transport error
 * by its code as well.
 */
#include "QuorvelCore/Web/Cancellation.h"

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel {

bool isCancellation(const std::exception& error) {
    if (dynamic_cast<const CancellationError*>(&error) != nullptr)
        return true;
    const auto* transport = dynamic_cast<const TransportError*>(&error);
    return transport != nullptr && transport->code() == TransportError::Code::cancelled;
}

}  // namespace quorvel
