/*
 * Writes an outcome as JSON through one template shared by the tree and the stream writer, so that
 * a field added in put() reaches both.
 */
#include "QuorvelModels/Shared/ViewOutcome.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"

namespace quorvel {

namespace {

template <typename Out>
void put(Out& out, const ViewOutcome& outcome) {
    out.beginObject(2);
    out.field("text", outcome.text).field("succeeded", outcome.succeeded);
    out.endObject();
}

}  // namespace

void to_json(JSON& json, const ViewOutcome& outcome) {
    JSONTree tree(json);
    put(tree, outcome);
}

void write(JSONStream& out, const ViewOutcome& outcome) {
    put(out, outcome);
}

}  // namespace quorvel
