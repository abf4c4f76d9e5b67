/*
 * Words the figures already stored with a proposal: a full breakdown, a one-line total, and a note
 * on the kept words. Both cost texts take their number of calls from the same helper.
 */
#include "QuorvelCore/AI/ProposalText.h"

#include "QuorvelCore/Strings/Keep.h"
#include "QuorvelCore/Strings/ProposalText.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::ProposalText {

namespace {

// The number of calls is not stored but derived from the repair flag: one request, plus one when
// the answer was repaired.
int64_t calls(const Proposal& proposal) {
    return proposal.repaired ? 2 : 1;
}

}  // namespace

std::string cost(const Proposal& proposal) {
    const AIUsage& usage = proposal.usage;
    std::string text = Strings::ProposalText::proposedIn(Strings::ProposalText::calls(calls(proposal)));
    if (proposal.servedByFallback)
        text += Strings::ProposalText::otherModel();
    // Tokens sent are the sum of three counters: 1,200 input, 40 written to the cache and 5 read
    // from it give 1,245. The two cache figures are then shown as parts of that sum.
    text += Strings::ProposalText::usage(Strings::grouped(usage.input + usage.cacheWrite + usage.cacheRead),
                                         Strings::grouped(usage.cacheWrite),
                                         Strings::grouped(usage.cacheRead), Strings::grouped(usage.output));
    return text;
}

std::string costLine(const Proposal& proposal) {
    const AIUsage& usage = proposal.usage;
    return Strings::ProposalText::calls(calls(proposal)) + " · " +
           Strings::ProposalText::tokens(
               Strings::grouped(usage.input + usage.cacheWrite + usage.cacheRead + usage.output));
}

std::string customPages(const std::optional<std::vector<std::string>>& words) {
    // An absent list means the words are not known; an empty one means it is known that there are
    // none.
    if (!words)
        return Strings::Keep::unknown();
    if (words->empty())
        return Strings::Keep::noneUsed();
    std::string joined;
    for (const std::string& word : *words)
        joined += (joined.empty() ? "" : ", ") + word;
    return Strings::Keep::kept(joined);
}

}  // namespace quorvel::ProposalText
