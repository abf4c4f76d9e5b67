/*
 * Chooses the legend and title of a step by its kind, and details them from whichever reading
 * belongs to that kind: the placement, correction, wasted characters or verdict. These readings
 * are optional, so the cases that use them here have a fallback for when one is absent. A verdict
 * that helped some keyword changes both legend and title, and both ask the same helper so that
 * they agree.
 */
#include "QuorvelCore/NextSteps/NextStep.h"

#include "QuorvelCore/Strings/BetterKeywords.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Steps.h"

namespace quorvel {

std::optional<NextStep::Kind> NextStep::kindOf(int rawValue) {
    // The range is checked before the cast, so a number that is no kind gives nothing rather than
    // an invalid enum value.
    if (rawValue < 0 || rawValue >= kindCount)
        return std::nullopt;
    return static_cast<Kind>(rawValue);
}

ListingSlot NextStep::Placement::slot() const {
    // Works for a put and a move alike because both carry their slot in `into`.
    return std::visit([](const auto& placement) { return placement.into; }, value);
}

// A put is told apart by slot, words and word order, as "put:", the slot's stored value, ":" and
// "budget planner"; a move by its slot alone.
std::string NextStep::Placement::key() const {
    if (const auto* put = std::get_if<Put>(&value)) {
        std::string key = "put:" + std::string(storedValue(put->into)) + ":";
        for (size_t i = 0; i < put->words.size(); ++i)
            key += (i ? " " : "") + put->words[i];
        return key;
    }
    return "move:" + std::string(storedValue(slot()));
}

namespace {

// An absent verdict counts as not helped, so callers needn't test for it first.
bool helped(const std::optional<VerdictReading>& verdict) {
    return verdict && !verdict->helped.empty();
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i ? " " : "") + words[i];
    return text;
}

}  // namespace

std::string NextStep::legend() const {
    switch (kind) {
        case Kind::undoChange:
            return helped(verdict) ? Strings::Steps::mixedLegend() : Strings::Steps::undoLegend();
        case Kind::lostGround:
            return Strings::Steps::lostLegend();
        case Kind::localWords:
            return Strings::LocalWords::legend();
        case Kind::nearTop10:
            return Strings::Steps::nearLegend();
        case Kind::competitorsAhead:
            return Strings::Steps::aheadLegend();
        case Kind::wastedCharacters:
            return Strings::Steps::wastedLegend();
        case Kind::storeCorrects:
            return Strings::Steps::correctedLegend();
        case Kind::competitorWord:
            return Strings::Steps::wordLegend();
        case Kind::betterKeyword:
            return Strings::BetterKeywords::legend();
        case Kind::verdict:
            return helped(verdict) ? Strings::Steps::helpedLegend() : Strings::Steps::noEffectLegend();
    }
    return {};
}

std::string NextStep::title() const {
    const std::string w = word.value_or("");
    switch (kind) {
        case Kind::lostGround:
        case Kind::nearTop10:
        case Kind::competitorsAhead: {
            if (!placement)
                return Strings::Steps::seeWhoPassed(w);
            const auto* put = std::get_if<Placement::Put>(&placement->value);
            if (!put)
                return Strings::Steps::move(w);
            // Putting exactly the whole keyword has its own wording; a put of only some of its
            // words goes on to the cases below.
            if (put->words == std::vector<std::string>{w})
                return Strings::Steps::put(w, put->into);
            // The keyword field takes separate items, so its words are passed one by one, while a
            // visible line gets them as one phrase joined by spaces.
            if (put->into == ListingSlot::keywords)
                return Strings::Steps::addEach(put->words);
            return Strings::Steps::add(joined(put->words), put->into);
        }
        case Kind::localWords:
            return localWordsTitle();
        case Kind::wastedCharacters:
            return Strings::Steps::free(wasted ? wasted->freed : 0);
        case Kind::storeCorrects:
            if (!correction)
                return w;
            return drafts.empty() ? Strings::Steps::trackTheStoresWord(correction->corrected)
                                  : Strings::Steps::writeInstead(correction->corrected, correction->typed);
        case Kind::competitorWord:
            return Strings::Steps::findOut(w);
        case Kind::betterKeyword:
            return Strings::BetterKeywords::title(w);
        case Kind::undoChange:
            if (!verdict)
                return {};
            // An undo step whose change also helped some keyword leaves the choice open and speaks
            // of the new text; one that helped none asks for the old text back.
            return helped(verdict)
                       ? Strings::Steps::keepOrUndo(Strings::Steps::new_(verdict->field, app.store))
                       : Strings::Steps::putBack(Strings::Steps::old(verdict->field, app.store));
        case Kind::verdict:
            if (!verdict)
                return {};
            return helped(verdict) ? Strings::Steps::keep(Strings::Steps::new_(verdict->field, app.store))
                                   : Strings::Steps::noEffect(verdict->field, app.store);
    }
    return {};
}

}  // namespace quorvel
