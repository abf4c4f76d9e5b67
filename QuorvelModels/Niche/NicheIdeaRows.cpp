/*
 * Turns the kept ideas into display rows and gives each idea phrase the figures measured for the
 * same term. rows() indexes the run's phrases by term once and chip() looks each idea phrase up
 * there, so a term the run does not have still gets a chip, only without figures. byline() and
 * cost() word the lines that go with the rows, and the to_json functions write each row with its
 * chips nested in it.
 */
#include "QuorvelModels/Niche/NicheIdeaRows.h"

#include <map>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::NicheIdeaRows {

namespace {

Chip chip(const std::string& term, const std::map<std::string, const NicheFinder::Phrase*>& byTerm) {
    // The label starts as the bare term and is replaced only when both figures are known. The
    // lookup is exact, so a term in other letter case finds no figures.
    Chip made{term, std::nullopt, std::nullopt, term};
    const auto found = byTerm.find(term);
    if (found == byTerm.end())
        return made;
    const NicheFinder::Phrase& phrase = *found->second;
    if (phrase.popularity)
        made.popularity = std::to_string(*phrase.popularity);
    if (!phrase.facts)
        return made;
    if (const std::optional<int64_t> difficulty = phrase.facts->difficulty()) {
        made.difficulty = std::to_string(*difficulty);
        if (phrase.popularity)
            made.label = Strings::NicheScreen::chipLabel(term, *phrase.popularity, *difficulty);
    }
    return made;
}

}  // namespace

std::vector<Row> rows(const std::optional<NicheIdeas::Kept>& kept,
                      const std::vector<NicheFinder::Phrase>& phrases) {
    if (!kept)
        return {};
    // Holds pointers into phrases, so it must not be kept beyond this call.
    std::map<std::string, const NicheFinder::Phrase*> byTerm;
    for (const NicheFinder::Phrase& phrase : phrases)
        byTerm.emplace(phrase.term, &phrase);  // the first phrase of a term is kept
    std::vector<Row> listed;
    listed.reserve(kept->ideas.size());
    for (const NicheIdeas::Idea& idea : kept->ideas) {
        Row row;
        // The size before the push is the idea's place. No idea is skipped, so the ids run without
        // gaps.
        row.id = static_cast<int64_t>(listed.size());
        row.title = idea.title;
        for (const std::string& term : idea.phrases)
            row.chips.push_back(chip(term, byTerm));
        row.why = idea.why;
        row.phrases = idea.phrases;
        row.label = Strings::NicheScreen::ideaLabel(idea.title, Strings::list(idea.phrases));
        listed.push_back(std::move(row));
    }
    return listed;
}

std::string byline(const NicheIdeas::Kept& kept, bool fresh, const std::optional<AIQuota>& quota,
                   const Calendar& calendar) {
    // Ideas that are not fresh show the day they were asked for, in the given calendar, and no
    // quota even if one is passed.
    if (!fresh)
        return Strings::NicheScreen::writtenOn(Strings::dayName(Day::of(kept.askedAt, calendar)));
    std::string line = Strings::NicheScreen::writtenNow();
    if (quota)
        line += " " + Strings::AIService::left(*quota);
    return line;
}

std::string cost(const std::optional<AIQuota>& quota) {
    return quota ? Strings::NicheScreen::usesOne(*quota) : Strings::NicheScreen::usesOneProposal();
}

void to_json(JSON& json, const Chip& chip) {
    JSONFields(json, 4)
        .add("term", chip.term)
        .optional("popularity", chip.popularity)
        .optional("difficulty", chip.difficulty)
        .add("label", chip.label);
}

void to_json(JSON& json, const Row& row) {
    JSONFields(json, 6)
        .add("id", row.id)
        .add("title", row.title)
        .add("chips", JSON(row.chips))
        .add("why", row.why)
        .add("phrases", JSON(row.phrases))
        .add("label", row.label);
}

}  // namespace quorvel::NicheIdeaRows
