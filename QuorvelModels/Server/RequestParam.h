#pragma once
// One parameter of a request row (RequestTable): how its value is read from the request, and the
// failure text when it cannot be. The readers below cover the protocol's kinds; a group writes a
// check of its own (an id that must name a loaded row) with Params::checked.
//
// A required parameter fails with "<method>: <which>" when it is missing, null, of another kind or
// fails its check; a parameter with a default, or an optional one, never fails. Each reader names
// the request's parameters it reads (`reads`), so that the tables can list what every method takes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Server/RequestShape.h"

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
    // The request's parameters `read` looks at (none for a value the session alone gives).
    std::vector<ParamField> reads;
};

namespace Params {

// A JSON string.
RequestParam<std::string> text(std::string name, std::string which);
// A JSON string, or `fallback` when there is none.
RequestParam<std::string> textOr(std::string name, std::string fallback);
RequestParam<std::optional<std::string>> maybeText(std::string name);

// A JSON number truncated toward zero (ServerRequest::integer).
RequestParam<int64_t> integer(std::string name, std::string which);
// A whole number within [lowest, highest]: a number that sizes work is held to what the page offers.
RequestParam<int64_t> integerIn(std::string name, int64_t lowest, int64_t highest, std::string which);
RequestParam<std::optional<int64_t>> maybeInteger(std::string name);

// JSON true or false; a text "true" is no flag.
RequestParam<bool> flagOr(std::string name, bool fallback);
RequestParam<std::optional<bool>> maybeFlag(std::string name);

// The "store" parameter naming a store (ServerSession::store).
RequestParam<Store> store(std::string which);
// The "country" parameter naming one of the offered storefronts (OnboardingCountries::all).
RequestParam<std::string> storefront(std::string which);

// A check of the group's own: `read` gives the value, or nothing for the failure `which`; it reads
// the request's parameters `reads` and no other (the test rigs hold it to that).
template <class T>
RequestParam<T> checked(std::string which, std::vector<ParamField> reads,
                        typename RequestParam<T>::Read read) {
    return {std::move(which), std::move(read), std::move(reads)};
}

}  // namespace Params

}  // namespace quorvel
