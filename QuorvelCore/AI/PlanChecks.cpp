/*
 * Turns a proposal's findings into checklist lines, and its texts into one block to copy. Each
 * rule's line carries the message of the first matching finding, or a passing text when there is
 * none. A last line tells where the word chosen by mostSearched stands, as placeOf finds it. Apart
 * from that place and the description's length, the checks rest on the findings already in the
 * proposal.
 */
#include "QuorvelCore/AI/PlanChecks.h"

#include <initializer_list>

#include "QuorvelCore/AI/Proposer.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::PlanChecks {

namespace {

using Case = FindingKind::Case;

// The message of the first finding of one of the kinds, in list order.
std::optional<std::string> firstOf(const Proposal& proposal, std::initializer_list<Case> kinds) {
    // The order of the findings decides, not that of kinds: findings allCaps then claim, asked for
    // {claim, allCaps}, give the allCaps message.
    for (const RuleFinding& finding : proposal.findings) {
        for (Case kind : kinds) {
            if (finding.kind.kind == kind)
                return finding.message();
        }
    }
    return std::nullopt;
}

PlanCheck failedOr(std::optional<std::string> failure, std::string passed) {
    return failure ? PlanCheck{false, std::move(*failure)} : PlanCheck{true, std::move(passed)};
}

// The copy labels are fixed words, not the listing labels of the interface.
std::string copyLabel(ListingSlot slot) {
    switch (slot) {
        case ListingSlot::name:
            return Strings::pick("Name", "Nom");
        case ListingSlot::subtitle:
            return Strings::pick("Subtitle", "Sous-titre");
        case ListingSlot::keywords:
            return Strings::pick("Keywords", "Mots-clés");
        case ListingSlot::title:
            return Strings::pick("Title", "Titre");
        case ListingSlot::shortDescription:
            return Strings::pick("Short Description", "Description courte");
    }
    return {};
}

bool holdsWhole(const std::vector<std::string>& words, const std::string& text) {
    // Without this test, a text that splits into no words would pass the loop and count as held by
    // the first slot.
    if (words.empty())
        return false;
    for (const std::string& word : words) {
        if (!Fiche::contains(text, word))
            return false;
    }
    return true;
}

}  // namespace

std::vector<PlanCheck> lines(const Proposal& proposal) {
    std::vector<PlanCheck> checks;
    // The description is measured here and comes before any tooLong finding: 4001 characters fail
    // with the description's own message, while 4000 leave the line to the findings.
    const int64_t length = proposal.longDescription ? Graphemes::count(*proposal.longDescription) : 0;
    if (proposal.longDescription && length > descriptionLimit)
        checks.push_back({false, Strings::Plan::descriptionTooLong(length, descriptionLimit)});
    else
        checks.push_back(failedOr(firstOf(proposal, {Case::tooLong}), Strings::Plan::checkFits()));
    checks.push_back(failedOr(firstOf(proposal, {Case::duplicateWord, Case::alsoIn}),
                              Strings::Plan::checkOnce(proposal.store)));
    // Either branch adds exactly one line, so the result has four lines plus the optional one at
    // the end.
    if (proposal.store == Store::googlePlay)
        checks.push_back(failedOr(firstOf(proposal, {Case::claim, Case::allCaps, Case::emoji}),
                                  Strings::Plan::checkPlayRules()));
    else
        checks.push_back(failedOr(
            firstOf(proposal, {Case::plural, Case::spaceAroundComma, Case::emptyKeyword, Case::wordApp}),
            Strings::Plan::checkCommas()));
    checks.push_back(failedOr(firstOf(proposal, {Case::competitorName, Case::competitorWord}),
                              Strings::Plan::checkNoRival()));
    // When no word has a score the line is left out, not failed.
    if (const std::optional<std::string> top = mostSearched(proposal.facts.words))
        checks.push_back(placeOf(*top, proposal.text));
    return checks;
}

std::string copyText(const Proposal& proposal) {
    std::string text;
    for (ListingSlot slot : slotsFor(proposal.store)) {
        // The separator goes before a block, never after it. A slot with an empty text still gets
        // its label, so this is empty only before the first block.
        if (!text.empty())
            text += "\n\n";
        text += copyLabel(slot) + "\n" + proposal.text.text(slot);
    }
    if (proposal.longDescription && !proposal.longDescription->empty())
        text += "\n\n" + Strings::Plan::description() + "\n" + *proposal.longDescription;
    return text;
}

std::optional<std::string> mostSearched(const std::vector<FactWord>& words) {
    std::optional<std::string> best;
    int64_t bestScore = 0;
    for (const FactWord& word : words) {
        // Popularity hides the estimate even when it is lower: popularity 30 with estimate 80
        // scores 30. Both kinds of score are then compared directly, so an estimate of 55 beats
        // another word's popularity of 40.
        std::optional<int64_t> score = word.popularity;
        if (!score && word.estimate)
            score = word.estimate->value;
        // Testing best lets the first scored word in even at 0, and the strict comparison keeps
        // the earlier word on a tie.
        if (score && (!best || *score > bestScore)) {
            best = word.text;
            bestScore = *score;
        }
    }
    return best;
}

PlanCheck placeOf(std::string_view word, const ListingText& text) {
    const std::vector<std::string> words = Fiche::words(word);
    std::optional<std::string> place;
    const bool play = text.store == Store::googlePlay;
    // The order of these pairs decides which place is named when several slots hold the word.
    const std::vector<std::pair<ListingSlot, std::string>> slots =
        play ? std::vector<std::pair<ListingSlot, std::string>>{{ListingSlot::title,
                                                                 Strings::Plan::inTheTitle()},
                                                                {ListingSlot::shortDescription,
                                                                 Strings::Plan::inTheShortDescription()}}
             : std::vector<std::pair<ListingSlot, std::string>>{
                   {ListingSlot::name, Strings::Plan::inTheName()},
                   {ListingSlot::subtitle, Strings::Plan::inTheSubtitle()},
                   {ListingSlot::keywords, Strings::Plan::inTheKeywordField()}};
    for (const auto& [slot, label] : slots) {
        // One slot must hold all the words: "photo editor" with "photo" in the name and "editor"
        // in the subtitle matches no slot, and is left to Proposer::carries below.
        if (holdsWhole(words, text.text(slot))) {
            place = label;
            break;
        }
    }
    if (!place && Proposer::carries(text, word))
        place = Strings::Plan::acrossTheFields();
    if (place)
        return {true, Strings::Plan::topIsIn(word, *place)};
    return {false, Strings::Plan::topIsMissing(word)};
}

}  // namespace quorvel::PlanChecks
