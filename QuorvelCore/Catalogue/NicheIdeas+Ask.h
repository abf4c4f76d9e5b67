#pragma once
// Asking the AI service for app ideas over a niche run's best openings. The answer is untrusted:
// every search that was not sent is dropped, so is every idea left with too few searches and
// everything past the third idea; long titles and reasons are cut at a word boundary, and each search
// is kept in the run's own form, not the answer's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/AI/AIRequest.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/AI/AIUsage.h"
#include "QuorvelCore/Records/Catalogue/NicheIdeas.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {

class ProposalAI;
class QuorvelDatabase;

namespace NicheIdeas {

inline constexpr int64_t maxTokens = 4000;
// Ideas asked for, and the most kept.
inline constexpr int64_t count = 3;
inline constexpr int64_t longestTitle = 70;
// An idea with fewer known searches is dropped; searches past the most are left off.
inline constexpr int64_t fewestPhrases = 2;
inline constexpr int64_t mostPhrases = 4;
inline constexpr int64_t openingsSent = 30;
inline constexpr int64_t longestWhy = 300;

// One idea as the service wrote it, before the checks.
struct Answer {
    std::string title{};
    std::vector<std::string> phrases{};
    std::string why{};
    bool operator==(const Answer&) const = default;
};

struct Outcome {
    std::vector<NicheIdeas::Idea> ideas{};
    int64_t dropped = 0;
    AIUsage usage{};
    std::optional<AIQuota> quota{};
    bool operator==(const Outcome&) const = default;
};

struct Checked {
    std::vector<NicheIdeas::Idea> ideas{};
    int64_t dropped = 0;
    bool operator==(const Checked&) const = default;
};

// Sends the run's openings, checks the answer and stores the kept ideas for the run at `now`,
// replacing the earlier ones (only when one is kept). Fewer than two openings: an empty outcome and
// nothing sent. Throws the service's AIError unchanged, AIError::unreadable for an answer that is
// not the asked JSON, the database's error, or CancellationError.
Outcome ask(const NicheFinder::Result& result, ProposalAI& ai, const QuorvelDatabase& db, Instant now,
            UILanguage explanations);
// The scored, measured phrases that are no app's name, best first, at most openingsSent.
std::vector<NicheFinder::Phrase> openings(const std::vector<NicheFinder::Phrase>& phrases);
AIRequest request(const NicheFinder::Result& result, UILanguage explanations);
std::string system(UILanguage explanations);
std::string schema();
// Throws AIError::unreadable when the text is no JSON object or its "ideas" no list of objects.
std::vector<Answer> decode(std::string_view text);
Checked checked(const std::vector<Answer>& answers, const std::vector<NicheFinder::Phrase>& openings);
// At most `limit` characters, cut back to a word boundary when it falls inside a word.
std::string cut(std::string_view text, int64_t limit);
// Runs of white space made one space, none at either end.
std::string plain(std::string_view text);

}  // namespace NicheIdeas

}  // namespace quorvel
