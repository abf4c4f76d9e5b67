#include "QuorvelCore/NextSteps/Proposer+Prepared.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <set>

#include "QuorvelCore/AI/NextSteps+Words.h"
#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "QuorvelCore/NextSteps/ListingDraft.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/NextSteps/NextSteps.h"

namespace quorvel::Proposer {

namespace {

std::string foldedKey(std::string_view word) {
    return lowercased(composed(word));
}

// A draft's text made to fit its slot, and what was taken out for it.
struct Fitted {
    std::string text;
    std::vector<std::string> removed;  // the live words or keyword items taken out, in their order
};

bool fits(std::string_view text, ListingSlot slot) {
    return Graphemes::count(text) <= limit(slot);
}

// The text without the marks at its end that are no letter or digit (a comma, a dash, a full stop).
std::string withoutTrailingMarks(std::string_view text) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    int32_t end = u.length();
    while (end > 0) {
        const int32_t before = u.moveIndex32(end, -1);
        if ((U_GET_GC_MASK(u.char32At(before)) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK)) != 0)
            break;
        end = before;
    }
    std::string out;
    u.tempSubString(0, end).toUTF8String(out);
    return out;
}

// The line's first `count` words without what would hang at their end: a separator, or a little word
// that joined the words cut off ("and", "for").
std::string headOf(const std::vector<std::string>& words, size_t count) {
    while (count > 0) {
        const std::vector<std::string> last = Fiche::words(words[count - 1]);
        if (last.size() > 1 || (last.size() == 1 && NextSteps::isSearchWord(last.front())))
            break;
        --count;
    }
    std::string head;
    for (size_t i = 0; i < count; ++i)
        head += (i ? " " : "") + words[i];
    return withoutTrailingMarks(trimmingWhitespace(head));
}

std::optional<Fitted> fittedLine(const ListingDraft::Field& field) {
    const std::string live = trimmingWhitespace(*field.live);
    std::vector<std::string> words;
    for (size_t at = 0; at < live.size();) {
        const size_t end = live.find(' ', at);
        std::string word = live.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!word.empty())
            words.push_back(std::move(word));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    const std::string& added = field.added.front();
    for (size_t count = words.size(); count-- > 0;) {
        const std::string head = headOf(words, count);
        const std::string text = NextSteps::appending(added, head);
        if (!fits(text, field.slot))
            continue;
        const std::set<std::string> kept = NextSteps::wordSet(head);
        Fitted made{text, {}};
        for (std::string& word : Fiche::words(live))
            if (!kept.contains(word) && NextSteps::isSearchWord(word) &&
                std::find(made.removed.begin(), made.removed.end(), word) == made.removed.end())
                made.removed.push_back(std::move(word));
        return made;
    }
    return std::nullopt;
}

std::optional<Fitted> fittedKeywords(const ListingDraft::Field& field, const FactsPack& pack) {
    std::set<std::string> keep;
    for (const std::string& word : pack.keep.value_or(std::vector<std::string>{}))
        keep.insert(foldedKey(word));
    std::vector<std::string> items;
    for (const std::string& item : ListingRules::keywordItems(*field.live))
        if (std::string trimmed = trimmingWhitespace(item); !trimmed.empty())
            items.push_back(std::move(trimmed));
    const std::string& added = field.added.front();
    std::vector<std::string> removed;
    for (size_t at = items.size(); at-- > 0;) {
        if (keep.contains(foldedKey(items[at])))
            continue;  // an item the user keeps stays, whatever it costs
        removed.insert(removed.begin(), items[at]);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
        std::string rest;
        for (const std::string& item : items)
            rest += (rest.empty() ? "" : ",") + item;
        if (std::string text = NextSteps::appendingKeyword(added, rest); fits(text, ListingSlot::keywords))
            return Fitted{std::move(text), std::move(removed)};
    }
    return std::nullopt;
}

// A draft's text that its slot cannot take, made to fit as its edit line advises ("shorten the rest"):
// the added words stay, the live words before them go from the end until the text keeps within the
// slot's limit. Nothing when it fits already, when the draft added no single text, or when even the
// added words alone are too long: the check then says so. The first line, the brand's, is never cut.
std::optional<Fitted> fitted(const ListingDraft::Field& field, const FactsPack& pack) {
    if (!field.text || !field.live || field.over() == 0 || field.added.size() != 1 || isFirstLine(field.slot))
        return std::nullopt;
    if (!fits(NextSteps::upperFirst(field.added.front()), field.slot))
        return std::nullopt;
    return field.slot == ListingSlot::keywords ? fittedKeywords(field, pack) : fittedLine(field);
}

}  // namespace

std::optional<Proposal> prepared(const ListingDraft& draft, const NextStep& step, const FactsPack& pack,
                                 const TrackedApp& app, Instant now) {
    if (!app.id)
        return std::nullopt;
    const std::string title = step.title();
    ListingText text{pack.live.store, pack.live.values};
    std::vector<std::string> cut;
    for (const ListingDraft::Field& field : draft.fields) {
        if (!field.text)
            continue;
        if (std::optional<Fitted> made = fitted(field, pack)) {
            text.values[field.slot] = made->text;
            cut.insert(cut.end(), made->removed.begin(), made->removed.end());
        } else {
            text.values[field.slot] = *field.text;
        }
    }
    std::map<std::string, int64_t> facts;
    for (const FactWord& word : pack.words)
        facts.emplace(foldedKey(word.text), word.id);
    auto target = [&](const std::string& word) {
        const auto found = facts.find(foldedKey(word));
        return ProposalTarget{word, found == facts.end() ? 0 : found->second, title};
    };
    Proposer::Answer answer;
    answer.text = text;
    for (const ListingDraft::Field& field : draft.fields) {
        if (!field.text)
            continue;
        for (const std::string& word : field.added)
            answer.targets.push_back(target(word));
        for (const std::string& word : field.removed)
            answer.removed.push_back(target(word));
    }
    for (const std::string& word : cut)
        answer.removed.push_back(target(word));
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
    for (RuleFinding& finding : Proposer::check(answer, pack)) {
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
