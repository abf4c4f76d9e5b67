#include "QuorvelModels/Shared/BriefCount.h"

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Catalogue/AppBrief.h"

namespace quorvel {

BriefCount briefCount(std::string_view text, std::string_view saved) {
    const std::string trimmed = trimmingWhitespace(text);
    BriefCount made;
    made.length = Graphemes::count(trimmed);
    made.count = std::to_string(made.length) + "/" + std::to_string(AppBrief::limit);
    made.over = made.length > AppBrief::limit;
    made.changed = trimmed != trimmingWhitespace(saved);
    return made;
}

void to_json(JSON& json, const BriefCount& count) {
    json = JSON::object();
    json["length"] = count.length;
    json["count"] = count.count;
    json["over"] = count.over;
    json["changed"] = count.changed;
}

}  // namespace quorvel
