/*
 * Turns each kind of reply into a JSON object, either as a tree or, in writeAnswer, straight into
 * a stream.
 */
#include "QuorvelModels/Server/ServerAnswer.h"

#include <utility>

namespace quorvel {

void to_json(JSON& json, const ServerAnswer& answer) {
    json = JSON::object();
    json["id"] = answer.id;
    json["result"] = answer.result;
}

// Leaves answer.result moved-from, so an answer can be written this way once.
void to_json(JSON& json, ServerAnswer&& answer) {
    JSONFields(json, 2).add("id", answer.id).add("result", std::move(answer.result));
}

// `result` is called right after the key, so it has to write exactly one JSON value for the object
// to stay well formed.
void writeAnswer(JSONStream& out, int64_t id, const std::function<void(JSONStream&)>& result) {
    out.beginObject(2);
    out.field("id", id).key("result");
    result(out);
    out.endObject();
}

void to_json(JSON& json, const ServerDone& done) {
    json = JSON::object();
    json["done"] = done.done;
}

void to_json(JSON& json, const ServerFailure& failure) {
    json = JSON::object();
    putOptional(json, "id", failure.id);
    json["error"] = failure.error;
}

void to_json(JSON& json, const ServerSame& same) {
    json = JSON::object();
    json["id"] = same.id;
    json["same"] = same.same;
}

void to_json(JSON& json, const ServerEvent& event) {
    json = JSON::object();
    json["event"] = event.event;
}

}  // namespace quorvel
