#pragma once
// Whether a caught error is the calling task's cancellation rather than a failure: a
// CancellationError, or a transfer the transport aborted because its task was cancelled.
#include <exception>

namespace quorvel {

bool isCancellation(const std::exception& error);

}  // namespace quorvel
