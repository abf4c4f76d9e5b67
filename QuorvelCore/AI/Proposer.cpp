/*
 * Turns a facts pack into one listing proposal by way of an AI service. run drives the rest:
 * fitting trims the pack to the prompt budget, request builds the call, decode turns the reply
 * into an Answer and check lists what breaks the rules. Findings graver than advice can lead to
 * one second round through the same three steps: request, decode, check. Prompts are built from
 * the trimmed pack, while the checks, the stored facts and the hash use the whole one. The term
 * helpers further down all split text with Fiche::words, so their results can be compared.
 */
#include "QuorvelCore/AI/Proposer.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

#include <unicode/uchar.h>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "QuorvelCore/Strings/AI.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Web/Cancellation.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel::Proposer {

namespace {

// Highest rival rank kept at each attempt in fitting. The attempts trim one and the same pack
// further, so the values have to decrease: a rival erased under a cap of 3 would not come back for
// a later 5.
constexpr int64_t rivalCaps[] = {5, 3, 1};

// Measures the user prompt alone, with no earlier answer and no findings. The limit in fitting
// therefore says nothing about the system prompt, the schema or what a repair request adds.
int64_t promptSize(const FactsPack& pack) {
    return scalarCount(user(pack, std::nullopt, {}));
}

// Composing first makes a letter stored as base plus accent equal to its single-character form.
// check folds the model's words this way to match the keyword terms that liveTerms folded.
std::string fold(std::string_view text) {
    return lowercased(composed(text));
}

// The words of a CJK, kana or Hangul range count from 2 to 6 characters as live terms.
bool inLiveSpacelessRange(std::string_view word) {
    static constexpr std::pair<UChar32, UChar32> ranges[] = {
        {0x1100, 0x11FF}, {0x3040, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
        {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFF65, 0xFF9F},
    };
    // One character inside a range is enough for the whole word, so a Latin word holding a single
    // kana is held to the 2 to 6 limit too.
    for (UChar32 c : codePoints(word)) {
        for (const auto& [low, high] : ranges) {
            if (c >= low && c <= high)
                return true;
        }
    }
    return false;
}

// The proposed values of the store's slots joined with single spaces.
std::string joined(const ListingText& text) {
    std::string all;
    bool first = true;
    for (ListingSlot slot : slotsFor(text.store)) {
        // The space depends on the slot's position, not its content: an empty slot still gets one,
        // and the words of neighbouring slots cannot run together into a false match.
        if (!first)
            all += ' ';
        first = false;
        all += text.text(slot);
    }
    return all;
}

std::vector<ProposalTarget> targetList(const JSON& object, const char* key) {
    auto found = object.find(key);
    // An absent key is an empty list, but a key that is present with any other type, null
    // included, makes the whole answer unreadable.
    if (found == object.end())
        return {};
    if (!found->is_array())
        throw AIError::unreadable(Strings::AI::listUnreadable(key));
    std::vector<ProposalTarget> list;
    try {
        for (const JSON& item : *found) {
            if (!item.is_object())
                throw AIError::unreadable(Strings::AI::listUnreadable(key));
            list.push_back(item.get<ProposalTarget>());
        }
    } catch (const DecodingError&) {
        throw AIError::unreadable(Strings::AI::listUnreadable(key));
    }
    return list;
}

std::string errorText(const std::exception& error) {
    if (const auto* ai = dynamic_cast<const AIError*>(&error))
        return ai->message();
    return Strings::Errors::plain(error);
}

}  // namespace

// Words under 3 characters need no entry, because liveTerms drops them by length before it looks
// here.
const std::set<std::string>& stopWords() {
    static const std::set<std::string> words = {
        "and",  "the", "for",   "with", "your", "you",   "from", "app", "des",  "les", "pour",
        "avec", "vos", "votre", "dans", "par",  "sur",   "aux",  "une", "los",  "las", "una",
        "para", "con", "del",   "por",  "tus",  "sus",   "que",  "uma", "com",  "dos", "das",
        "seu",  "sua", "gli",   "per",  "dei",  "delle", "der",  "die", "und",  "mit", "für",
        "von",  "den", "dem",   "ein",  "eine", "zum",   "zur",  "ihr", "ihre",
    };
    return words;
}

// An error from the first send or decode leaves the run, since there is no answer yet to fall back
// on. From then on the first answer is kept until a repaired one has been decoded.
Proposal run(const FactsPack& pack, const TrackedApp& app, ProposalAI& ai, Instant now) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    const auto [fitted, leftOut] = fitting(pack, promptBudget);
    const AIRequest first = request(fitted, std::nullopt, {});
    const AIReply reply = ai.send(first);
    const bool describes = pack.brief.has_value();
    Answer answer = decode(reply.text, pack.store, describes);
    // Checked against the whole pack, so a rival or word that fitting trimmed from the prompt
    // still counts here.
    std::vector<RuleFinding> findings = check(answer, pack);
    bool repaired = false;
    AIUsage usage = reply.usage;
    bool servedByFallback = reply.servedByFallback;
    const ListingSlot firstLine = firstLineSlot(pack.store);

    // Advice alone does not cost a second request; it is simply stored with the proposal.
    const bool needsRepair = std::any_of(findings.begin(), findings.end(),
                                         [](const RuleFinding& f) { return f.severity != Severity::advice; });
    if (needsRepair && worthRepairing(findings, reply.quota)) {
        std::optional<AIReply> second;
        try {
            second = ai.send(request(fitted, answer, findings));
        } catch (const std::exception& error) {
            // A cancellation ends the run even here. Any other failure keeps the first answer and
            // its findings and adds one finding that says why the repair failed.
            if (isCancellation(error))
                throw;
            logUnexpected("listing proposer repair");
            findings.push_back(RuleFinding::make(firstLine, FindingKind::repairFailed(errorText(error))));
        }
        if (second) {
            // Added before the reply is decoded: the second request was spent, and counts as a
            // repair, even when its text turns out to be unreadable.
            usage = usage + second->usage;
            servedByFallback = servedByFallback || second->servedByFallback;
            repaired = true;
            try {
                // When decode throws, the assignment has not happened, so the first answer and its
                // findings both survive. On success the old findings are replaced, not extended,
                // because they describe a text that is gone.
                answer = decode(second->text, pack.store, describes);
                findings = check(answer, pack);
            } catch (const AIError& error) {
                findings.push_back(RuleFinding::make(firstLine, FindingKind::repairFailed(error.message())));
            }
        }
    }
    // Has to come after the repair round, which would otherwise send this finding to the model as
    // something to mend or lose it when the findings are replaced.
    if (leftOut > 0) {
        const ListingSlot slot =
            pack.store == Store::googlePlay ? ListingSlot::shortDescription : ListingSlot::keywords;
        findings.push_back(RuleFinding::make(
            slot, FindingKind::wordsLeftOut(leftOut, static_cast<int64_t>(pack.words.size()))));
    }

    Proposal proposal;
    proposal.appID = *app.id;
    proposal.store = pack.store;
    proposal.country = pack.country;
    proposal.locale = pack.locale;
    proposal.createdAt = now;
    proposal.model = ai.source();
    proposal.factsHash = pack.hash();
    proposal.facts = pack;
    proposal.text = std::move(answer.text);
    proposal.targets = std::move(answer.targets);
    proposal.dropped = std::move(answer.dropped);
    proposal.removed = std::move(answer.removed);
    proposal.why = std::move(answer.why);
    proposal.longDescription = std::move(answer.longDescription);
    proposal.findings = std::move(findings);
    proposal.repaired = repaired;
    proposal.usage = usage;
    proposal.servedByFallback = servedByFallback;
    return proposal;
}

// Slots are compared as lists, so the same frozen slots in another order do not match, while an
// absent list equals an empty one.
bool reusable(const Proposal& proposal, const FactsPack& pack, std::string_view model) {
    const auto frozen = [](const FactsPack& p) { return p.frozen.value_or(std::vector<ListingSlot>{}); };
    return proposal.facts.measuresHash() == pack.measuresHash() && proposal.model == model &&
           frozen(proposal.facts) == frozen(pack) &&
           proposal.facts.explanations.value_or("fr") == pack.explanations.value_or("fr");
}

AIRequest request(const FactsPack& pack, const std::optional<Answer>& previous,
                  const std::vector<RuleFinding>& findings) {
    const UILanguage language =
        pack.explanations == std::optional<std::string>("en") ? UILanguage::en : UILanguage::fr;
    // The same condition as in run, where it makes decode demand a description: the prompt, the
    // schema and the decoding have to agree on it.
    const bool notOut = pack.brief.has_value();
    return AIRequest{system(pack.store, language, notOut), user(pack, previous, findings),
                     schema(pack.store, notOut), maxTokens};
}

std::pair<FactsPack, int64_t> fitting(const FactsPack& pack, int64_t limit) {
    if (promptSize(pack) <= limit)
        return {pack, 0};
    FactsPack capped = pack;
    for (int64_t cap : rivalCaps) {
        for (FactWord& word : capped.words) {
            // The app's own entry stays whatever its rank.
            std::erase_if(word.top,
                          [cap](const FactRival& rival) { return !rival.isYou && rival.rank > cap; });
        }
        if (promptSize(capped) <= limit)
            return {capped, 0};
    }
    const std::vector<FactWord> words = capped.words;
    const int64_t total = static_cast<int64_t>(words.size());
    std::vector<size_t> ranked(words.size());
    std::iota(ranked.begin(), ranked.end(), 0);
    // Lightest weight first, so the words to lose are at the tail. The stable sort keeps words of
    // equal weight in pack order, which makes the choice repeatable.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](size_t a, size_t b) { return weight(words[a]) < weight(words[b]); });
    int64_t basis = total;
    while (true) {
        // Each pass keeps nine tenths, rounded down: 100 words become 90, then 81, then 72. The
        // floor of 1 stops the count from reaching zero, and the min below covers a pack without
        // words.
        const int64_t keep = std::max<int64_t>(basis * 9 / 10, 1);
        std::vector<size_t> chosen(ranked.begin(), ranked.begin() + std::min(keep, total));
        // Back to pack order, so that the prompt lists the remaining words as the full pack would.
        std::sort(chosen.begin(), chosen.end());
        FactsPack fitted = capped;
        fitted.words.clear();
        for (size_t index : chosen)
            fitted.words.push_back(words[index]);
        // A basis of 2 has just been cut to 1 word and a smaller one cannot shrink, so the loop
        // has to end here even when the prompt is still too long.
        if (promptSize(fitted) <= limit || basis <= 2)
            return {fitted, total - static_cast<int64_t>(fitted.words.size())};
        basis = keep;
    }
}

// Each slot of the store must be there as a string, though it may be empty; other keys are
// ignored. Only the list of reasons is lenient: a malformed one is left empty and does not fail
// the answer.
Answer decode(std::string_view text, Store store, bool describes) {
    JSON json;
    try {
        json = parseJSON(text);
    } catch (const JSONError&) {
        throw AIError::unreadable(Strings::AI::proposalNotJSON());
    }
    if (!json.is_object())
        throw AIError::unreadable(Strings::AI::proposalNotJSON());
    Answer answer;
    answer.text.store = store;
    for (ListingSlot slot : slotsFor(store)) {
        const std::string key(storedValue(slot));
        auto found = json.find(key);
        if (found == json.end() || !found->is_string())
            throw AIError::unreadable(Strings::AI::fieldMissing(key));
        answer.text.values[slot] = found->get<std::string>();
    }
    if (describes) {
        auto found = json.find("description");
        if (found == json.end() || !found->is_string())
            throw AIError::unreadable(Strings::AI::fieldMissing("description"));
        answer.longDescription = found->get<std::string>();
    }
    answer.targets = targetList(json, "targets");
    answer.dropped = targetList(json, "dropped");
    answer.removed = targetList(json, "removed");
    if (auto why = json.find("why"); why != json.end() && why->is_array()) {
        // A list of texts, or nothing: a list holding anything else is no list of reasons.
        if (std::all_of(why->begin(), why->end(), [](const JSON& each) { return each.is_string(); })) {
            for (const JSON& each : *why)
                answer.why.push_back(each.get<std::string>());
        }
    }
    return answer;
}

std::vector<RuleFinding> check(const Answer& answer, const FactsPack& pack) {
    const ListingSlot firstLine = firstLineSlot(pack.store);
    std::vector<std::string> tracked;
    for (const FactWord& word : pack.words)
        tracked.push_back(word.text);
    // With a brief in the pack, no brand is handed to the rules.
    const std::optional<std::string> brand = pack.brief ? std::nullopt : std::optional(pack.app);
    const auto liveKeywords = pack.live.values.find(ListingSlot::keywords);
    const std::optional<std::string> live =
        liveKeywords == pack.live.values.end() ? std::nullopt : std::optional(liveKeywords->second);
    std::vector<RuleFinding> findings = ListingRules::check(
        answer.text, brand, competitors(pack), tracked, pack.keep.value_or(std::vector<std::string>{}), live);
    for (RuleFinding& finding : ListingRules::fill(answer.text))
        findings.push_back(std::move(finding));

    // The pointers refer to the caller's pack and are used only during this call. When two words
    // share an id, emplace keeps the first.
    std::map<int64_t, const FactWord*> facts;
    for (const FactWord& word : pack.words)
        facts.emplace(word.id, &word);

    for (const auto& [term, slot] : removedTerms(pack.live, answer.text)) {
        bool justified = false;
        for (const ProposalTarget& entry : answer.removed) {
            const std::vector<std::string> runs = Fiche::words(entry.word);
            // The folded comparison catches a keyword item of several words, which never equals a
            // single run. The runs catch one word inside a longer entry: "photo editor" names the
            // term "photo".
            const bool names =
                fold(entry.word) == term || std::find(runs.begin(), runs.end(), term) != runs.end();
            if (!names)
                continue;
            auto fact = facts.find(entry.factID);
            justified = fact != facts.end() && related(term, fact->second->text);
            // The first entry that names the term decides, even when its fact does not fit and a
            // later entry's would.
            break;
        }
        if (!justified)
            findings.push_back(RuleFinding::make(slot, FindingKind::removedWithoutReason(term)));
    }

    for (ListingSlot slot : pack.frozen.value_or(std::vector<ListingSlot>{})) {
        auto live = pack.live.values.find(slot);
        // Compared exactly, so a changed space or capital counts. A frozen slot without a live
        // value has nothing to be compared with and is passed over.
        if (live != pack.live.values.end() && answer.text.text(slot) != live->second)
            findings.push_back(RuleFinding::make(slot, FindingKind::frozenChanged()));
    }
    auto unknown = [&](const ProposalTarget& entry) {
        // An id of 0 stands for no fact and is accepted. Removed entries do not pass through here,
        // as the loop over removed terms has already judged their facts.
        if (entry.factID != 0 && !facts.contains(entry.factID))
            findings.push_back(RuleFinding::make(firstLine, FindingKind::unknownFact(entry.factID)));
    };
    for (const ProposalTarget& entry : answer.dropped)
        unknown(entry);
    for (const ProposalTarget& entry : answer.targets) {
        unknown(entry);
        if (!carries(answer.text, entry.word))
            findings.push_back(RuleFinding::make(firstLine, FindingKind::targetMissing(entry.word)));
    }
    return findings;
}

// The findings are not read: run has tested their severity before calling. A reply without a quota
// allows the repair.
bool worthRepairing(const std::vector<RuleFinding>&, const std::optional<AIQuota>& quota) {
    return !quota || quota->remaining > 0;
}

std::vector<std::string> competitors(const FactsPack& pack) {
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const FactWord& word : pack.words) {
        for (const FactRival& rival : word.top) {
            if (rival.isYou || rival.name.empty())
                continue;
            add(rival.name);
            // A throwaway record, built only to have displayName derive the short form. When that
            // equals the full name, add drops it.
            TrackedApp named;
            named.name = rival.name;
            add(named.displayName());
        }
    }
    return names;
}

std::vector<std::pair<std::string, ListingSlot>> liveTerms(const ListingText& text) {
    std::vector<std::pair<std::string, ListingSlot>> terms;
    std::set<std::string> seen;
    auto add = [&](std::string term, ListingSlot slot) {
        // The first slot in store order keeps a term that several slots hold.
        if (!term.empty() && seen.insert(term).second)
            terms.emplace_back(std::move(term), slot);
    };
    for (ListingSlot slot : slotsFor(text.store)) {
        auto value = text.values.find(slot);
        if (value == text.values.end())
            continue;
        if (slot == ListingSlot::keywords) {
            // Keyword items are kept whole, even when they hold several words, and escape the
            // length and stop word tests applied to the other slots.
            for (const std::string& item : ListingRules::keywordItems(value->second))
                add(fold(trimmed(item, " ")), slot);
            continue;
        }
        for (std::string& word : Fiche::words(value->second)) {
            const int64_t characters = Graphemes::count(word);
            const bool counts = inLiveSpacelessRange(word) ? characters >= 2 && characters <= 6
                                                           : characters >= 3 && !stopWords().contains(word);
            if (counts)
                add(std::move(word), slot);
        }
    }
    return terms;
}

std::vector<std::pair<std::string, ListingSlot>> removedTerms(const ListingText& live,
                                                              const ListingText& proposed) {
    // All proposed slots are searched together, so a term that only moved from one slot to another
    // is not reported as removed.
    const std::string all = joined(proposed);
    std::vector<std::pair<std::string, ListingSlot>> removed;
    for (auto& [term, slot] : liveTerms(live)) {
        for (const std::string& word : Fiche::words(term)) {
            // A final "s" is ignored both ways: "photos" is met by "photo" and "photo" by
            // "photos".
            const bool present =
                Fiche::contains(all, word) ||
                (word.back() == 's' && Fiche::contains(all, word.substr(0, word.size() - 1))) ||
                Fiche::contains(all, word + "s");
            if (!present) {
                // One missing word loses the whole term: "photo editor" is reported when only
                // "photo" remains. Leaving the loop keeps it from being reported twice.
                removed.emplace_back(term, slot);
                break;
            }
        }
    }
    return removed;
}

bool related(std::string_view term, std::string_view fact) {
    auto squeezed = [](std::string_view text) {
        const icu::UnicodeString lower = unicode(lowercased(text));
        icu::UnicodeString kept;
        // Steps by whole code points, so a character stored as a surrogate pair is not split.
        for (int32_t i = 0; i < lower.length(); i = lower.moveIndex32(i, 1)) {
            const UChar32 c = lower.char32At(i);
            if (!u_isUWhiteSpace(c))
                kept.append(c);
        }
        return utf8(kept);
    };
    const std::string a = squeezed(term);
    const std::string b = squeezed(fact);
    if (a.find(b) != std::string::npos || b.find(a) != std::string::npos)
        return true;
    const std::vector<std::string> factWords = Fiche::words(fact);
    for (const std::string& word : Fiche::words(term)) {
        if (Graphemes::count(word) >= 3 &&
            std::find(factWords.begin(), factWords.end(), word) != factWords.end())
            return true;
    }
    return false;
}

bool carries(const ListingText& text, std::string_view word) {
    const std::vector<std::string> words = Fiche::words(word);
    // Needed because all_of is true for an empty list, which would let a target without words pass
    // as present.
    if (words.empty())
        return false;
    const std::string all = joined(text);
    // The words may stand apart, in any order and in different slots.
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& w) { return Fiche::contains(all, w); });
}

// Smaller sorts first and is kept longer by fitting. A listed word with rank 4 and popularity 60
// gives (0, 4, -60), ahead of (0, 4, -20). A missing rank comes after known ones within its group,
// and a missing popularity counts as 0.
std::tuple<int64_t, int64_t, int64_t> weight(const FactWord& word) {
    const int64_t outside = word.place == "inconnu" || word.place == "absent" ? 1 : 0;
    return {outside, word.rank.value_or(std::numeric_limits<int64_t>::max()), -word.popularity.value_or(0)};
}

}  // namespace quorvel::Proposer
