#pragma once
// The counter beside a brief being typed: its characters (trimmed, as the user sees them) against
// AppBrief::limit, and whether it differs from the saved brief.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct BriefCount {
    int64_t length = 0;
    std::string count{};  // "42/500"
    bool over = false;
    bool changed = false;
    bool operator==(const BriefCount&) const = default;
};

BriefCount briefCount(std::string_view text, std::string_view saved);

void to_json(JSON& json, const BriefCount& count);
void write(JSONStream& out, const BriefCount& count);

}  // namespace quorvel
