/*
 * Turns a progress into its stored text and back. stored() and fromStored() share the words below
 * and the step names of storedValue, so a text written by one is read by the other as an equal
 * progress.
 */
#include "QuorvelCore/Vocabulary/OnboardingProgress.h"

#include <vector>

namespace quorvel {

namespace {

// Changing one of these words makes texts already saved with it read as notStarted.
constexpr std::string_view finishedText = "finished";
constexpr std::string_view notStartedText = "not-started";
constexpr std::string_view atWord = "at";
constexpr std::string_view skippedWord = "skipped";

}  // namespace

OnboardingProgress OnboardingProgress::fromStored(const std::optional<std::string>& text) {
    const std::string_view whole = text ? std::string_view(*text) : std::string_view();
    std::vector<std::string_view> pieces;
    const size_t colon = whole.find(':');
    if (colon == std::string_view::npos) {
        if (!whole.empty())
            pieces.push_back(whole);
    } else {
        // Dropping empty pieces makes "finished:" read as finished, while "at:" leaves a single
        // piece and reads as notStarted. A second colon stays in the second piece, so "at:app:x"
        // names no step.
        for (std::string_view piece : {whole.substr(0, colon), whole.substr(colon + 1)}) {
            if (!piece.empty())
                pieces.push_back(piece);
        }
    }
    if (pieces.size() == 1 && pieces[0] == finishedText)
        return finished();
    if (pieces.size() == 2) {
        if (const std::optional<OnboardingStep> step = parseOnboardingStep(pieces[1])) {
            if (pieces[0] == atWord)
                return at(*step);
            if (pieces[0] == skippedWord)
                return skipped(*step);
        }
    }
    // The text "not-started" arrives here too, as no branch above looks for it.
    return notStarted();
}

std::optional<OnboardingStep> OnboardingProgress::step() const {
    if (kind_ != Kind::at)
        return std::nullopt;
    return step_;
}

std::optional<OnboardingStep> OnboardingProgress::carriedStep() const {
    if (kind_ != Kind::at && kind_ != Kind::skipped)
        return std::nullopt;
    return step_;
}

std::string OnboardingProgress::stored() const {
    switch (kind_) {
        case Kind::at:
            return std::string(atWord) + ":" + std::string(storedValue(step_));
        case Kind::skipped:
            return std::string(skippedWord) + ":" + std::string(storedValue(step_));
        case Kind::notStarted:
            return std::string(notStartedText);
        case Kind::finished:
            break;
    }
    return std::string(finishedText);
}

}  // namespace quorvel
