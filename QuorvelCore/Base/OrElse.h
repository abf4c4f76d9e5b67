#pragma once
// The one way of going on after a failed step: the step's answer, or what `fallback` makes
// of the error it threw. A cancellation is passed on, never taken for a failure; an error that is
// not a quorvel::Error is logged under `where` first.
#include <exception>
#include <string_view>
#include <type_traits>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"

namespace quorvel {

template <typename Work, typename Fallback>
auto orElse(std::string_view where, Work&& work, Fallback&& fallback) -> std::invoke_result_t<Work&> {
    try {
        return work();
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        logUnexpected(where);
        return fallback(std::current_exception());
    }
}

}  // namespace quorvel
