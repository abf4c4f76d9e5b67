#include "QuorvelCore/NextSteps/Proposer+Prepared.h"

#include <map>
#include <set>

#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/NextSteps/ListingDraft.h"
#include "QuorvelCore/NextSteps/NextStep.h"

namespace quorvel::Proposer {

namespace {

std::string foldedKey(std::string_view word) {
    return lowercased(composed(word));
}

}  // namespace

std::optional<Proposal> prepared(const ListingDraft& draft, const NextStep& step, const FactsPack& pack,
                                 const TrackedApp& app, Instant now) {
    if (!app.id)
        return std::nullopt;
    const std::string title = step.title();
    ListingText text{pack.live.store, pack.live.values};
    for (const ListingDraft::Field& field : draft.fields) {
        if (field.text)
            text.values[field.slot] = *field.text;
    }
    std::map<std::string, int64_t> facts;
    for (const FactWord& word : pack.words)
        facts.emplace(foldedKey(word.text), word.id);
    auto target = [&](const std::string& word) {
        const auto found = facts.find(foldedKey(word));
        return ProposalTarget{word, found == facts.end() ? 0 : found->second, title};
    };
    Answer answer;
    answer.text = text;
    for (const ListingDraft::Field& field : draft.fields) {
        if (!field.text)
            continue;
        for (const std::string& word : field.added)
            answer.targets.push_back(target(word));
        for (const std::string& word : field.removed)
            answer.removed.push_back(target(word));
    }
    answer.why = {title};

    std::set<std::string> removedWords;
    for (const ProposalTarget& removed : answer.removed) {
        removedWords.insert(foldedKey(removed.word));
        for (std::string& word : Fiche::words(removed.word))
            removedWords.insert(std::move(word));
    }
    const bool noKeywordField = isApple(pack.store) && !pack.live.values.contains(ListingSlot::keywords) &&
                                !text.values.contains(ListingSlot::keywords);
    std::vector<RuleFinding> findings;
    for (RuleFinding& finding : check(answer, pack)) {
        if (noKeywordField && finding.slot == ListingSlot::keywords)
            continue;
        if (finding.kind.kind == FindingKind::Case::removedWithoutReason &&
            removedWords.contains(finding.kind.text))
            continue;
        findings.push_back(std::move(finding));
    }

    Proposal proposal;
    proposal.appID = *app.id;
    proposal.store = pack.store;
    proposal.country = pack.country;
    proposal.locale = pack.locale;
    proposal.createdAt = now;
    proposal.model = std::string(nextStepsSource);
    proposal.factsHash = pack.hash();
    proposal.facts = pack;
    proposal.text = std::move(text);
    proposal.targets = std::move(answer.targets);
    proposal.removed = std::move(answer.removed);
    proposal.why = std::move(answer.why);
    proposal.findings = std::move(findings);
    return proposal;
}

}  // namespace quorvel::Proposer
