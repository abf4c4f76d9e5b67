#pragma once
// The lines the server writes: the answer to a request, its done payload, a failure, and the
// unsolicited change event. Each becomes one compact JSON object (QuorvelServer::send).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

// {"id": the request's id, "result": the payload}; an absent payload is written as null.
struct ServerAnswer {
    int64_t id = 0;
    JSON result;
};

// The payload of a request that was accepted and has nothing to return: {"done": true}.
struct ServerDone {
    bool done = true;
};

// {"id": ..., "error": ...}; the id is left out for a line that was not a readable request.
struct ServerFailure {
    std::optional<int64_t> id;
    std::string error;
};

// {"id": ..., "same": the id of an earlier answer}: the answer of a view whose text is the one that
// earlier answer of the same method carried whole, the last such of that method, which the page
// holds (ViewAnswers::heldAnswer) and takes as this answer's result.
struct ServerSame {
    int64_t id = 0;
    int64_t same = 0;
};

// {"event": "changed"}.
struct ServerEvent {
    std::string event = "changed";
};

// The answer of a result that writes itself (a big view) straight into its line: the bytes the tree
// of ServerAnswer{id, result} gives, without the tree.
void writeAnswer(JSONStream& out, int64_t id, const std::function<void(JSONStream&)>& result);

void to_json(JSON& json, const ServerAnswer& answer);
// Moves the result into the line instead of copying a view of many rows.
void to_json(JSON& json, ServerAnswer&& answer);
void to_json(JSON& json, const ServerDone& done);
void to_json(JSON& json, const ServerFailure& failure);
void to_json(JSON& json, const ServerSame& same);
void to_json(JSON& json, const ServerEvent& event);

}  // namespace quorvel
