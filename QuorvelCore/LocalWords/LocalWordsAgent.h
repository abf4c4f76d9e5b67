#pragma once
// Asks the AI text service for local words: one request for up to maxPairs pairs, the answer
// filtered against fixed rules, and each answered pair's phrases recorded with their new words, a
// decision to keep the keyword as written, or the fact that nothing usable came back. Keeps no
// state. What the service answers is outside text: it is only filtered and stored, never used to
// build a path, a command or SQL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuorvelCore/AI/AIRequest.h"
#include "QuorvelCore/LocalWords/LocalWordPair.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/AI/AIUsage.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {

class ProposalAI;
class QuorvelDatabase;

namespace LocalWordsAgent {

inline constexpr int64_t maxPairs = 300;     // pairs in one request; later ones are not asked
inline constexpr int64_t perPair = 3;        // words kept per pair
inline constexpr int64_t longest = 60;       // longest word kept, in characters
inline constexpr int64_t maxTokens = 16000;  // the answer's budget

// One decoded answer of the service, its words unfiltered.
struct Answer {
    int64_t id = 0;
    bool keep = false;
    std::string reason{};
    std::vector<std::string> words{};

    bool operator==(const Answer&) const = default;
};

// What one answer yields for its pair after filtering.
struct Proposal {
    struct Words {
        std::vector<std::string> list{};  // one to perPair words, in the service's order
        bool operator==(const Words&) const = default;
    };
    struct Keep {
        std::string reason{};  // trimmed
        bool operator==(const Keep&) const = default;
    };
    struct Nothing {
        bool operator==(const Nothing&) const = default;
    };
    std::variant<Words, Keep, Nothing> value{Nothing{}};

    static Proposal words(std::vector<std::string> list) { return {Words{std::move(list)}}; }
    static Proposal keep(std::string reason) { return {Keep{std::move(reason)}}; }
    static Proposal nothing() { return {}; }

    bool operator==(const Proposal&) const = default;
};

// The result of one call: proposed + kept + nothing + unanswered is the number of pairs sent.
struct Outcome {
    int64_t proposed = 0;    // pairs that got at least one word
    int64_t kept = 0;        // pairs answered keep
    int64_t nothing = 0;     // pairs answered with nothing usable
    int64_t unanswered = 0;  // pairs no answer carried
    AIUsage usage{};
    std::optional<AIQuota> quota{};

    bool operator==(const Outcome&) const = default;
};

// Sends the first maxPairs pairs in one request (nothing for none), decodes and filters the answer,
// then reads every record once and saves the answered pairs' phrases in one write, asked today.
// Blocks while the service answers. Throws the service's AIError (and cancellation) unchanged and
// the decoding's AIError::unreadable with nothing written; a failure to read or save the records is
// thrown after the service was used, with nothing of the call stored.
Outcome ask(const std::vector<LocalWordPair>& pairs, const std::vector<TrackedApp>& apps, ProposalAI& ai,
            const QuorvelDatabase& db, Day today);

// The request for these pairs, the reasons asked in `explanations`.
AIRequest request(const std::vector<LocalWordPair>& pairs, const std::vector<TrackedApp>& apps,
                  UILanguage explanations);
// The system prompt: twelve lines in English.
std::string system(UILanguage explanations);
// The JSON schema of the answer, sorted keys.
std::string schema();
// The answers of the service's text, in order; elements without a numeric id skipped. Throws
// AIError::unreadable when the text is no JSON object or has no "answers" list of objects.
std::vector<Answer> decode(std::string_view text);
// The answer filtered for its pair.
Proposal proposal(const Answer& answer, const LocalWordPair& pair);

}  // namespace LocalWordsAgent

}  // namespace quorvel
