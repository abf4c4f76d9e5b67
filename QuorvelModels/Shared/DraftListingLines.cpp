/*
 * Prepares the draft editor's rows from records handed in: language tabs, ranked keyword targets,
 * the proposal's fields with their counts, and a footnote. The four functions are independent of
 * one another and keep no state. Numbers are turned into display text here, while counts and
 * limits also stay available as numbers.
 */
#include "QuorvelModels/Shared/DraftListingLines.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>

#include "QuorvelCore/AI/PlanChecks.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace {

// The distinct lower-cased runs of letters and digits of the targets' words, in the order first met.
std::vector<std::string> markedWords(const std::vector<ProposalTarget>& targets) {
    // "Photo-Editor 2" gives "photo", "editor" and "2"; a later target "photo frame" then adds
    // only "frame".
    std::vector<std::string> words;
    for (const ProposalTarget& target : targets) {
        // The empty locale is ICU's root locale, so lower-casing does not vary with the user's
        // language, as it would for the Turkish i.
        const std::string lower = utf8(unicode(target.word).toLower(""));
        const std::vector<UTF8Scalar> scalars = utf8Scalars(lower);
        for (size_t index = 0; index < scalars.size();) {
            if (!u_isalnum(scalars[index].value)) {
                ++index;
                continue;
            }
            size_t end = index;
            while (end < scalars.size() && u_isalnum(scalars[end].value))
                ++end;
            // index and end count scalars, while start and end of a scalar are offsets into lower,
            // so the cut never splits a character. At least one scalar matched, so end - 1 is
            // valid.
            std::string word =
                lower.substr(scalars[index].start, scalars[end - 1].end - scalars[index].start);
            if (std::find(words.begin(), words.end(), word) == words.end())
                words.push_back(std::move(word));
            index = end;
        }
    }
    return words;
}

}  // namespace

void to_json(JSON& json, const DraftTarget& target) {
    json = JSON::object();
    json["id"] = target.id;
    json["keyword"] = target.keyword;
    putOptional(json, "popularity", target.popularity);
    putOptional(json, "difficulty", target.difficulty);
}

std::vector<DraftListingTab> DraftListingLines::tabs(const std::vector<ProposalLanguage>& languages,
                                                     const std::optional<ProposalLanguage>& selected,
                                                     const std::set<std::string>& written) {
    std::vector<DraftListingTab> out;
    for (const ProposalLanguage& language : languages) {
        std::vector<std::string> names;
        for (const std::string& country : language.countries)
            names.push_back(Strings::countryName(country));
        std::string code = language.locale;
        // The lambda takes unsigned char because toupper is undefined for negative values other
        // than EOF. Only this copy is changed; the written set is looked up with the locale as
        // stored.
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        // An empty selection equals no language, so then no tab is selected.
        out.push_back(DraftListingTab{language, joined(names, " + "), std::move(code),
                                      written.contains(language.locale), selected == language});
    }
    return out;
}

std::vector<DraftTarget> DraftListingLines::targets(const FactsPack& pack, size_t limit) {
    std::vector<std::pair<int64_t, DraftTarget>> keyed;
    for (const FactWord& word : pack.words) {
        DraftTarget target{word.id, word.text, std::nullopt, std::nullopt};
        // Stays -1 for a word without any popularity, which places it behind a word measured at 0.
        int64_t key = -1;
        // The first source present wins: the measured value, then the reading's estimate, then the
        // word's own. Ranking ignores which it was, so an estimate shown as "~55" stands above a
        // measured "40".
        if (word.popularity) {
            key = *word.popularity;
            target.popularity = std::to_string(key);
        } else if (word.reading && word.reading->estimate) {
            key = word.reading->estimate->value;
            target.popularity = "~" + std::to_string(key);
        } else if (word.estimate) {
            key = word.estimate->value;
            target.popularity = "~" + std::to_string(key);
        }
        // Independent of popularity: a word can have a difficulty without a popularity, and the
        // reverse.
        if (word.reading && word.reading->medianReviews)
            target.difficulty = std::to_string(Competition::difficulty(*word.reading->medianReviews));
        keyed.emplace_back(key, std::move(target));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<DraftTarget> out;
    // The cut comes after sorting, so it drops the least popular words. A limit of 0 gives an
    // empty list, and one beyond the pack's size gives all words.
    for (size_t i = 0; i < keyed.size() && i < limit; ++i)
        out.push_back(std::move(keyed[i].second));
    return out;
}

std::vector<DraftField> DraftListingLines::fields(const Proposal& proposal) {
    // Worked out once, since every field marks the same words; each receives its own copy.
    const std::vector<std::string> marked = markedWords(proposal.targets);
    std::vector<DraftField> out;
    for (ListingSlot slot : slotsFor(proposal.store)) {
        DraftField field;
        field.id = std::string(storedValue(slot));
        field.label = label(slot);
        field.text = proposal.text.text(slot);
        // Counting graphemes makes a letter with a combining accent one character, although it is
        // several bytes.
        field.count = Graphemes::count(field.text);
        field.limit = limit(slot);
        field.countText = std::to_string(field.count) + "/" + std::to_string(field.limit);
        field.marked = marked;
        out.push_back(std::move(field));
    }
    // The description is not among the slots, so its id, label and limit are set by hand. An
    // absent one adds no row, while one that is present but empty still does.
    if (proposal.longDescription) {
        DraftField field;
        field.id = "description";
        field.label = Strings::Plan::description();
        field.text = *proposal.longDescription;
        field.count = Graphemes::count(field.text);
        field.limit = PlanChecks::descriptionLimit;
        field.countText = Strings::grouped(field.count) + "/" + Strings::grouped(field.limit);
        field.marked = marked;
        field.isDescription = true;
        out.push_back(std::move(field));
    }
    return out;
}

std::string DraftListingLines::footnote(const std::optional<AIQuota>& quota, const TrackedApp& app) {
    std::string text = quota ? Strings::AIService::left(*quota) : std::string();
    // The space is added only after an existing quota text, so a draft without one starts directly
    // with the sentence about Prepare.
    if (app.isDraft())
        text += (text.empty() ? "" : " ") + Strings::Plan::prepareLater(app.store);
    return text;
}

}  // namespace quorvel
