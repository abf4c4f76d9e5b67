#pragma once
// A read run off the main thread whose failure comes back as a value: the models apply either the
// result or its error on the main thread. Cancellation is passed on; an error that is not ours is
// logged under `where` first.
#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"

namespace quorvel {

template <typename T>
using Reading = std::variant<T, std::exception_ptr>;

template <typename Read>
auto readOffMain(std::string_view where, Read read) {
    using T = std::invoke_result_t<Read&>;
    return offMain([where, read = std::move(read)]() -> Reading<T> {
        return orElse(
            where, [&]() -> Reading<T> { return read(); },
            [](std::exception_ptr error) -> Reading<T> { return error; });
    });
}

}  // namespace quorvel
