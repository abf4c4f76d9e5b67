#pragma once
// Where the user stands in the first-run flow, and its stored text: "at:<step>", "skipped:<step>",
// "not-started" or "finished".
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Vocabulary/OnboardingStep.h"

namespace quorvel {

class OnboardingProgress {
  public:
    enum class Kind { at, skipped, notStarted, finished };

    // Open at this step.
    static OnboardingProgress at(OnboardingStep step) { return OnboardingProgress(Kind::at, step); }
    // Left for later while at this step.
    static OnboardingProgress skipped(OnboardingStep step) { return OnboardingProgress(Kind::skipped, step); }
    static OnboardingProgress notStarted() {
        return OnboardingProgress(Kind::notStarted, OnboardingStep::welcome);
    }
    static OnboardingProgress finished() {
        return OnboardingProgress(Kind::finished, OnboardingStep::welcome);
    }

    // Any text gives a progress: only "finished" and "at:"/"skipped:" followed by a step's exact name
    // read as such (the text split once at its first colon, empty pieces dropped); every other text,
    // and an absent one, is notStarted.
    static OnboardingProgress fromStored(const std::optional<std::string>& text);

    Kind kind() const { return kind_; }
    // The step of `at`; none for every other progress, a skipped one included.
    std::optional<OnboardingStep> step() const;
    // The step that `at` and `skipped` carry; none for the other two.
    std::optional<OnboardingStep> carriedStep() const;
    // Skipped or finished.
    bool isDone() const { return kind_ == Kind::skipped || kind_ == Kind::finished; }
    std::string stored() const;

    bool operator==(const OnboardingProgress&) const = default;

  private:
    // The step is held as welcome for the cases without one, so that equality stays by case.
    OnboardingProgress(Kind kind, OnboardingStep step) : kind_(kind), step_(step) {}
    Kind kind_;
    OnboardingStep step_;
};

}  // namespace quorvel
