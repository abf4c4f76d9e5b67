#pragma once
// The listing proposer: asks the AI service for new listing texts of one app in one listing language,
// checks the answer against the store rules and the facts it was given, asks for one repair when the
// answer breaks a rule, and returns the result as an unsaved Proposal. It stores nothing, reads no
// database and keeps no state between calls.
//
// Everything it sends is French, whatever the interface language; only the language of the model's
// explanations follows the pack. What the service answers is outside text: it is checked here, never
// used to build a path, a command or SQL.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "QuorvelCore/AI/AIRequest.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/AI/Proposal.h"
#include "QuorvelCore/Records/AI/ProposalTarget.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Records/Listings/RuleFinding.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {

class ProposalAI;

namespace Proposer {

// The decoded answer of the AI.
struct Answer {
    ListingText text{};
    std::vector<ProposalTarget> targets{};
    std::vector<ProposalTarget> dropped{};
    std::vector<ProposalTarget> removed{};
    std::vector<std::string> why{};
    std::optional<std::string> longDescription{};  // only for an app not yet released

    bool operator==(const Answer&) const = default;
};

inline constexpr int64_t maxTokens = 16000;
// Unicode scalars of the user prompt that run fits the facts into.
inline constexpr int64_t promptBudget = 180000;
// Words that never count as live terms.
const std::set<std::string>& stopWords();

// Fits, asks, decodes, checks and repairs at most once. Throws StorageError::corrupt("app without
// id") before anything is sent, and the first request's errors unchanged (AIError, AINotConnected,
// cancellation); nothing of the repair request ever fails the run.
Proposal run(const FactsPack& pack, const TrackedApp& app, ProposalAI& ai, Instant now);
// Whether a stored proposal still stands for the pack and model: same measures, model, frozen slots
// and explanation language (absent reads "fr").
bool reusable(const Proposal& proposal, const FactsPack& pack, std::string_view model);

AIRequest request(const FactsPack& pack, const std::optional<Answer>& previous,
                  const std::vector<RuleFinding>& findings);
// The pack with the rivals capped and, if needed, the least telling words left out, and how many
// words were left out; always answers, possibly still over the limit.
std::pair<FactsPack, int64_t> fitting(const FactsPack& pack, int64_t limit);
// Throws AIError::unreadable naming what could not be read.
Answer decode(std::string_view text, Store store, bool describes);
std::vector<RuleFinding> check(const Answer& answer, const FactsPack& pack);
// False only when the first reply reported a quota with nothing left.
bool worthRepairing(const std::vector<RuleFinding>& findings, const std::optional<AIQuota>& quota);
// The rivals' names and short forms, each once, in the order met.
std::vector<std::string> competitors(const FactsPack& pack);
// The terms of a listing with the slot that yields each first.
std::vector<std::pair<std::string, ListingSlot>> liveTerms(const ListingText& text);
std::vector<std::pair<std::string, ListingSlot>> removedTerms(const ListingText& live,
                                                              const ListingText& proposed);
bool related(std::string_view term, std::string_view fact);
// Every word of `word` is in the text's slots joined.
bool carries(const ListingText& text, std::string_view word);
// (not in the listing, rank or the largest integer, minus popularity): the fitting's drop order.
std::tuple<int64_t, int64_t, int64_t> weight(const FactWord& word);

// The prompts and the answer schema: exact French texts.
std::string system(Store store, UILanguage explanations, bool notOut);
// Throws the JSON writer's error.
std::string user(const FactsPack& pack, const std::optional<Answer>& previous,
                 const std::vector<RuleFinding>& findings);
// Compact JSON with sorted keys; empty when it cannot be written.
std::string schema(Store store, bool describes);
// The five (from, to) replacements of the system prompt for an app not yet released.
const std::vector<std::pair<std::string, std::string>>& notOutChanges();

}  // namespace Proposer

}  // namespace quorvel
