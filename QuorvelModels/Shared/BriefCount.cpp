/*
 * Measures a typed brief against the limit and the saved text, and writes the result as JSON to a
 * tree or a stream through one shared template, so both forms have the same fields.
 */
#include "QuorvelModels/Shared/BriefCount.h"

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"

namespace quorvel {

BriefCount briefCount(std::string_view text, std::string_view saved) {
    const std::string trimmed = trimmingWhitespace(text);
    BriefCount made;
    made.length = Graphemes::count(trimmed);
    made.count = std::to_string(made.length) + "/" + std::to_string(AppBrief::limit);
    // A brief of exactly the limit is not over.
    made.over = made.length > AppBrief::limit;
    // Both sides are trimmed, so typing a trailing space alone is no change.
    made.changed = trimmed != trimmingWhitespace(saved);
    return made;
}

namespace {

template <typename Out>
void put(Out& out, const BriefCount& count) {
    out.beginObject(4);
    out.field("length", count.length)
        .field("count", count.count)
        .field("over", count.over)
        .field("changed", count.changed);
    out.endObject();
}

}  // namespace

void to_json(JSON& json, const BriefCount& count) {
    JSONTree tree(json);
    put(tree, count);
}

void write(JSONStream& out, const BriefCount& count) {
    put(out, count);
}

}  // namespace quorvel
