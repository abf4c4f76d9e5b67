#pragma once
// The rows of the agent's app ideas kept for a niche reading, with each idea's phrases as chips that
// carry their measured figures, the byline under them and the line that says what asking costs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/Catalogue/NicheIdeas.h"

namespace quorvel::NicheIdeaRows {

// One phrase of an idea; identified by its term.
struct Chip {
    std::string term{};  // as the agent wrote it
    std::optional<std::string> popularity{};
    std::optional<std::string> difficulty{};
    std::string label{};
    bool operator==(const Chip&) const = default;
};

struct Row {
    int64_t id = 0;  // place in the kept list, from 0
    std::string title{};
    std::vector<Chip> chips{};
    std::string why{};
    std::vector<std::string> phrases{};
    std::string label{};
    bool operator==(const Row&) const = default;
};

// Figures come from the run's phrase of the same term (the first one of a repeated term).
std::vector<Row> rows(const std::optional<NicheIdeas::Kept>& kept,
                      const std::vector<NicheFinder::Phrase>& phrases);
// `fresh`: the ideas arrived in this process.
std::string byline(const NicheIdeas::Kept& kept, bool fresh, const std::optional<AIQuota>& quota,
                   const Calendar& calendar);
std::string cost(const std::optional<AIQuota>& quota);

void to_json(JSON& json, const Chip& chip);
void to_json(JSON& json, const Row& row);

}  // namespace quorvel::NicheIdeaRows
