/*
 * Reads the stage text from the environment and turns it into values of the niche model and the
 * page state. The parsed text becomes one alternative of a variant, and apply() acts on it only
 * when the model already shows a reading with a niche. A live stage starts a task that raises
 * state.revealed step by step, and revealing() turns such a count into the phrases to show. Both
 * sides count a phrase as measured when it has a popularity, so the last step uncovers the whole
 * list.
 */
#include "QuorvelModels/Niche/NicheStage.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePageState.h"

namespace quorvel {

namespace {

constexpr int64_t defaultInterval = 400;
const NicheFinder::Progress frozenDefault{NicheFinder::Phase::estimating, 13, 30};

// Decimal, with an optional sign, within 64 bits.
std::optional<int64_t> integer(std::string_view text) {
    // std::from_chars takes a leading minus but no plus, so the plus is removed by hand.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    // Without the second test "+-5" would lose its plus and then read as -5.
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12ms" stops at the "m" and is refused, as is a number
    // beyond 64 bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<NicheFinder::Phase> phaseNamed(std::string_view name) {
    if (name == "readingCharts")
        return NicheFinder::Phase::readingCharts;
    if (name == "searching")
        return NicheFinder::Phase::searching;
    if (name == "estimating")
        return NicheFinder::Phase::estimating;
    return std::nullopt;
}

int64_t difficultyOf(const NicheFinder::Phrase& phrase) {
    // A phrase without facts or without a difficulty counts as 0, so it sorts among the easiest.
    return phrase.facts ? phrase.facts->difficulty().value_or(0) : 0;
}

// A run under way at that progress, with nothing selected or chosen.
void showRunning(NicheModel& model, const NicheFinder::Niche& niche, const NicheFinder::Progress& progress) {
    model.running = niche;
    model.progress = progress;
    model.selected = std::nullopt;
    model.chosen = std::set<int64_t>();
}

// One phrase more at each step, while the page's state lives (`life`, taken while it did).
MainTask<void> reveal(NicheModel& model, NichePageState& state, std::weak_ptr<const bool> life,
                      NicheFinder::Niche niche, int64_t total, int64_t milliseconds) {
    // k is both the number of phrases uncovered and the progress shown: with a total of 3 the page
    // goes through 1, 2 and 3 of 3. The loop leaves the model's run set, so the page stays on the
    // last step.
    for (int64_t k = 1; k <= total; ++k) {
        if (milliseconds > 0)
            co_await sleepOnMain(std::chrono::milliseconds(milliseconds));
        // The page state may have gone during the wait, so this test has to come after the sleep
        // and before the state or the model is touched.
        if (life.expired())
            co_return;
        state.revealed = k;
        showRunning(model, niche, {NicheFinder::Phase::estimating, k, total});
    }
}

}  // namespace

std::optional<NicheStage> NicheStage::fromEnvironment(const std::map<std::string, std::string>& environment) {
    // Tested first, so the variable has no effect outside a copied data folder.
    if (!DataPaths::isCopy(environment))
        return std::nullopt;
    const auto found = environment.find("QUORVEL_NICHE_STAGE");
    if (found == environment.end())
        return std::nullopt;
    return parse(found->second);
}

std::optional<NicheStage> NicheStage::parse(std::string_view text) {
    const std::vector<std::string> pieces = nonEmptyPieces(text, ':');
    if (pieces.empty())
        return std::nullopt;
    const std::string& name = pieces.front();
    if (name == "running") {
        // Any other number of pieces falls back to the frozen default: "running:searching:3" shows
        // estimating at 13 of 30, while "running:searching:3:10" shows searching at 3 of 10.
        if (pieces.size() != 4)
            return NicheStage{Running{frozenDefault}};
        const std::optional<NicheFinder::Phase> phase = phaseNamed(pieces[1]);
        const std::optional<int64_t> done = integer(pieces[2]);
        const std::optional<int64_t> total = integer(pieces[3]);
        // With all four pieces present, one unreadable piece refuses the whole text instead of
        // using the default.
        if (!phase || !done || !total)
            return std::nullopt;
        return NicheStage{Running{{*phase, *done, *total}}};
    }
    if (name == "asking")
        return NicheStage{Asking{}};
    if (name == "live")
        return NicheStage{
            // A missing or unreadable interval becomes 400, so "live:abc" equals "live"; "live:0"
            // keeps its 0, and further pieces are ignored.
            Live{pieces.size() > 1 ? integer(pieces[1]).value_or(defaultInterval) : defaultInterval}};
    return std::nullopt;
}

std::vector<NicheFinder::Phrase> NicheStage::revealing(const std::vector<NicheFinder::Phrase>& phrases,
                                                       std::optional<int64_t> count) {
    // No count and a count of 0 differ: the first leaves the phrases as they are, the second hides
    // every measurement.
    if (!count)
        return phrases;
    std::vector<const NicheFinder::Phrase*> measured;
    for (const NicheFinder::Phrase& phrase : phrases)
        if (phrase.popularity)
            measured.push_back(&phrase);
    // Equal difficulties are ordered by ordinal, so a larger count only adds phrases to those
    // already shown.
    std::ranges::stable_sort(measured, [](const NicheFinder::Phrase* a, const NicheFinder::Phrase* b) {
        const int64_t da = difficultyOf(*a), db = difficultyOf(*b);
        return da != db ? da < db : a->ordinal < b->ordinal;
    });
    // With difficulties 40, 10 and 10 at ordinals 1, 2 and 3, a count of 2 shows ordinals 2 and 3.
    // A count above the number of measured phrases shows them all.
    std::set<int64_t> shown;
    for (size_t i = 0; i < measured.size() && static_cast<int64_t>(i) < *count; ++i)
        shown.insert(measured[i]->ordinal);
    std::vector<NicheFinder::Phrase> out = phrases;
    // The result keeps the order of the input; only the measurements of phrases still hidden are
    // cleared, and their facts stay.
    for (NicheFinder::Phrase& phrase : out)
        if (phrase.popularity && !shown.contains(phrase.ordinal)) {
            phrase.popularity.reset();
            phrase.popularityIsEstimate.reset();
            phrase.score.reset();
        }
    return out;
}

MainTask<void> NicheStage::apply(NicheModel& model, NichePageState& state) const {
    const std::optional<NicheFinder::Result>& shown = model.result.untracked();
    const std::optional<NicheFinder::Niche> niche = shown ? shown->run.niche() : std::nullopt;
    if (!niche)
        co_return;
    if (const auto* running = std::get_if<Running>(&kind)) {
        showRunning(model, *niche, running->progress);
    } else if (std::holds_alternative<Asking>(kind)) {
        model.askingIdeas = true;
    } else if (const auto* live = std::get_if<Live>(&kind)) {
        // The same test as in revealing(), so that reaching the total leaves no phrase hidden.
        const auto total = static_cast<int64_t>(std::ranges::count_if(
            shown->phrases, [](const NicheFinder::Phrase& phrase) { return phrase.popularity.has_value(); }));
        state.revealed = 0;
        showRunning(model, *niche, {NicheFinder::Phase::estimating, 0, total});
        // Without a main queue or a measured phrase the page stays at 0 revealed. The task gets
        // its own copy of the niche, so it does not depend on the result it was read from.
        if (MainQueue* queue = MainQueue::current(); queue && total > 0)
            startOnMain(*queue, reveal(model, state, state.life, *niche, total, live->milliseconds));
    }
}

}  // namespace quorvel
