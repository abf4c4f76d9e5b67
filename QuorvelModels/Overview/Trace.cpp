#include "QuorvelModels/Overview/Trace.h"

#include <nlohmann/json.hpp>

namespace quorvel {

void to_json(JSON& json, const Trace& trace) {
    json = JSON::object();
    JSON ranks = JSON::array();
    for (const std::optional<int64_t>& rank : trace.ranks)
        ranks.push_back(rank ? JSON(*rank) : JSON(nullptr));
    json["ranks"] = std::move(ranks);
    JSON gaps = JSON::array();
    for (bool gap : trace.gaps)
        gaps.push_back(gap);
    json["gaps"] = std::move(gaps);
    json["hue"] = trace.hue;
}

}  // namespace quorvel
