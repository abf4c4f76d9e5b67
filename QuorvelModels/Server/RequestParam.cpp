/*
 * Builds the readers a request row runs, each joining a failure text, a function over the request
 * and the fields that function looks at. The row calls them in order and tests only whether the
 * outer optional holds a value; an empty one ends the request with the failure text. So a required
 * reader passes on an empty result, while one with a default or an optional value fills the outer
 * optional every time and leaves its text empty. None uses the session object it is handed.
 */
#include "QuorvelModels/Server/RequestParam.h"

#include <algorithm>

#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"

namespace quorvel::Params {

RequestParam<std::string> text(std::string name, std::string which) {
    // Made before the return because the capture below moves name away, and a braced list is
    // evaluated left to right: a field built after the lambda would get a moved-from name.
    std::vector<ParamField> reads{ParamField::text(name)};
    return {std::move(which),
            [name = std::move(name)](ServerSession&, const ServerRequest& request) {
                return request.string(name);
            },
            std::move(reads)};
}

RequestParam<std::string> textOr(std::string name, std::string fallback) {
    std::vector<ParamField> reads{ParamField::maybeText(name)};
    return {{},
            [name = std::move(name), fallback = std::move(fallback)](ServerSession&,
                                                                     const ServerRequest& request) {
                return std::optional(request.string(name).value_or(fallback));
            },
            std::move(reads)};
}

RequestParam<std::optional<std::string>> maybeText(std::string name) {
    std::vector<ParamField> reads{ParamField::maybeText(name)};
    return {{},
            [name = std::move(name)](ServerSession&, const ServerRequest& request) {
                // Wrapping an optional this way copies it rather than nesting it; the outer layer
                // comes from the conversion to Read's return type, and it is filled even when the
                // inner one is empty, so a missing text does not fail the row.
                return std::optional(request.string(name));
            },
            std::move(reads)};
}

RequestParam<int64_t> integer(std::string name, std::string which) {
    std::vector<ParamField> reads{ParamField::integer(name)};
    return {std::move(which),
            [name = std::move(name)](ServerSession&, const ServerRequest& request) {
                return request.integer(name);
            },
            std::move(reads)};
}

RequestParam<int64_t> integerIn(std::string name, int64_t lowest, int64_t highest, std::string which) {
    std::vector<ParamField> reads{ParamField::integer(name)};
    return {std::move(which),
            [name = std::move(name), lowest, highest](ServerSession&, const ServerRequest& request) {
                return request.integerIn(name, lowest, highest);
            },
            std::move(reads)};
}

RequestParam<std::optional<int64_t>> maybeInteger(std::string name) {
    std::vector<ParamField> reads{ParamField::maybeInteger(name)};
    return {{},
            [name = std::move(name)](ServerSession&, const ServerRequest& request) {
                return std::optional(request.integer(name));
            },
            std::move(reads)};
}

RequestParam<bool> flagOr(std::string name, bool fallback) {
    std::vector<ParamField> reads{ParamField::maybeFlag(name)};
    return {{},
            [name = std::move(name), fallback](ServerSession&, const ServerRequest& request) {
                // A false that was sent stays false even with a fallback of true, as value_or
                // looks at presence and not at the value.
                return std::optional(request.flag(name).value_or(fallback));
            },
            std::move(reads)};
}

RequestParam<std::optional<bool>> maybeFlag(std::string name) {
    std::vector<ParamField> reads{ParamField::maybeFlag(name)};
    return {{},
            [name = std::move(name)](ServerSession&, const ServerRequest& request) {
                return std::optional(request.flag(name));
            },
            std::move(reads)};
}

RequestParam<Store> store(std::string which) {
    return {std::move(which),
            [](ServerSession&, const ServerRequest& request) -> std::optional<Store> {
                const std::optional<std::string> code = request.string("store");
                // A missing code and one that names no store both end as nothing, so they share
                // one failure text.
                return code ? ServerSession::store(*code) : std::nullopt;
            },
            {ParamField::text("store")}};
}

RequestParam<std::string> storefront(std::string which) {
    return {std::move(which),
            [](ServerSession&, const ServerRequest& request) -> std::optional<std::string> {
                std::optional<std::string> code = request.string("country");
                const std::vector<std::string>& all = OnboardingCountries::all();
                // The test of code comes first so that an empty optional is never dereferenced;
                // the match is exact, case included.
                if (!code || std::find(all.begin(), all.end(), *code) == all.end())
                    return std::nullopt;
                return code;
            },
            {ParamField::text("country")}};
}

}  // namespace quorvel::Params
