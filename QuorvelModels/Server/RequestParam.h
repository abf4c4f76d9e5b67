#pragma once
// One parameter of a request row (RequestTable): how its value is read from the request, and the
// failure text when it cannot be. The readers below cover the protocol's kinds; a group writes a
// check of its own (an id that must name a loaded row) with Params::checked.
//
// A required parameter fails with "<method>: <which>" when it is missing, null, of another kind or
// fails its check; a parameter with a default, or an optional one, never fails.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Store.h"

namespace quorvel {

class ServerSession;
struct ServerRequest;

template <class T>
struct RequestParam {
    using Value = T;
    using Read = std::function<std::optional<T>(ServerSession&, const ServerRequest&)>;

    // The text after "<method>: ", such as "which?"; unused by a reader that always gives a value.
    std::string which;
    Read read;
};

namespace Params {

// A JSON string.
RequestParam<std::string> text(std::string name, std::string which);
// A JSON string, or `fallback` when there is none.
RequestParam<std::string> textOr(std::string name, std::string fallback);
RequestParam<std::optional<std::string>> maybeText(std::string name);

// A JSON number truncated toward zero (ServerRequest::integer).
RequestParam<int64_t> integer(std::string name, std::string which);
RequestParam<std::optional<int64_t>> maybeInteger(std::string name);

// JSON true or false; a text "true" is no flag.
RequestParam<bool> flagOr(std::string name, bool fallback);
RequestParam<std::optional<bool>> maybeFlag(std::string name);

// The "store" parameter naming a store (ServerSession::store).
RequestParam<Store> store(std::string which);
// The "country" parameter naming one of the offered storefronts (OnboardingCountries::all).
RequestParam<std::string> storefront(std::string which);

// A check of the group's own: `read` gives the value, or nothing for the failure `which`.
template <class T>
RequestParam<T> checked(std::string which, typename RequestParam<T>::Read read) {
    return {std::move(which), std::move(read)};
}

}  // namespace Params

}  // namespace quorvel
