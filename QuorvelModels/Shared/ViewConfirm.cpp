/*
 * Writes a confirmation as JSON, either into a tree or straight to a stream, through one shared
 * template so that both carry the same fields.
 */
#include "QuorvelModels/Shared/ViewConfirm.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"

namespace quorvel {

namespace {

template <typename Out>
void put(Out& out, const ViewConfirm& confirm) {
    // The count matches the four fields below and has to change with them.
    out.beginObject(4);
    out.field("question", confirm.question)
        .field("message", confirm.message)
        .field("confirm", confirm.confirm)
        .field("cancel", confirm.cancel);
    out.endObject();
}

}  // namespace

void to_json(JSON& json, const ViewConfirm& confirm) {
    JSONTree tree(json);
    put(tree, confirm);
}

void write(JSONStream& out, const ViewConfirm& confirm) {
    put(out, confirm);
}

}  // namespace quorvel
