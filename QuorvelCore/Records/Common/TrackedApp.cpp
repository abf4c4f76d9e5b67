/*
 * Names a followed app for display, recognises drafts by their storeID, and converts apps to and
 * from JSON. isDraft and displayName are worked out from the fields on each call and are not
 * written to JSON, so a changed label, name or storeID takes effect at once.
 */
#include "QuorvelCore/Records/Common/TrackedApp.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

namespace {

constexpr std::string_view draftPrefix = "draft-";
// Where a store name's title ends and its subtitle begins; the earliest one found wins.
constexpr std::array<std::string_view, 3> titleSeparators = {":", " - ", " \u2013 "};

}  // namespace

bool TrackedApp::isDraft() const {
    return storeID.starts_with(draftPrefix);
}

std::string TrackedApp::displayName() const {
    if (label)
        return *label;
    size_t cut = std::string::npos;
    // find gives npos, the largest size_t, for an absent separator, so min keeps the earliest real
    // match. In "Foo - Bar: Baz" the hits are 9 for ":" and 3 for " - ", so the cut is 3 and "Foo"
    // is left.
    for (std::string_view separator : titleSeparators)
        cut = std::min(cut, name.find(separator));
    if (cut == std::string::npos)
        return name;
    return std::string(trimmed(std::string_view(name).substr(0, cut), " \t"));
}

void to_json(JSON& json, const TrackedApp& app) {
    json = JSON::object();
    putOptional(json, "id", app.id);
    json["store"] = app.store;
    json["storeID"] = app.storeID;
    json["name"] = app.name;
    json["isMine"] = app.isMine;
    putOptional(json, "label", app.label);
}

// The caller's app is assigned last, so a failed decode leaves it unchanged.
void from_json(const JSON& json, TrackedApp& app) {
    TrackedApp read;
    if (const JSON* id = optionalMember(json, "id"))
        read.id = decodeInt64(*id);
    requiredMember(json, "store").get_to(read.store);
    read.storeID = decodeString(requiredMember(json, "storeID"));
    read.name = decodeString(requiredMember(json, "name"));
    read.isMine = decodeBool(requiredMember(json, "isMine"));
    if (const JSON* label = optionalMember(json, "label"))
        read.label = decodeString(*label);
    app = std::move(read);
}

}  // namespace quorvel

size_t std::hash<quorvel::TrackedApp>::operator()(const quorvel::TrackedApp& app) const noexcept {
    return quorvel::hashFields(app.id, app.store, app.storeID, app.name, app.isMine, app.label);
}
