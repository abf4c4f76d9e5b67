#pragma once
// The moves of the first-run flow over its progress. Whether the user has an app or keywords is the
// caller's to pass: the flow keeps nothing else. Every move leaves the progress alone where it does
// not apply.
#include <optional>

#include "QuorvelCore/Vocabulary/OnboardingProgress.h"
#include "QuorvelCore/Vocabulary/OnboardingStep.h"

namespace quorvel {

struct OnboardingFlow {
    OnboardingProgress progress = OnboardingProgress::notStarted();

    std::optional<OnboardingStep> step() const { return progress.step(); }
    bool isDone() const { return progress.isDone(); }

    // The step an open flow may really stand at: never past the app step without an app, never past
    // the keywords step without keywords.
    static OnboardingStep resume(OnboardingStep step, bool hasApp, bool hasKeywords);

    // A never-started flow opens at welcome; an open one goes back to what is set up (never forward);
    // a skipped or finished flow stays closed.
    void begin(bool hasApp, bool hasKeywords);
    // To the next step; past measure the flow is finished.
    void advance();
    // To the previous step; nothing before welcome.
    void back();
    // An open flow is left at its step; a never-started one at welcome.
    void skip();
    // An open flow ends.
    void finish();
    // Open at welcome, from any progress.
    void restart();

    bool operator==(const OnboardingFlow&) const = default;
};

}  // namespace quorvel
