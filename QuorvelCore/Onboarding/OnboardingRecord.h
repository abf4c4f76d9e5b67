#pragma once
// The first-run flow's progress as kept in the setting "onboarding", so that the flow survives a
// restart of the program.
#include <memory>
#include <string_view>

#include "QuorvelCore/Vocabulary/OnboardingProgress.h"

namespace quorvel {

class QuorvelDatabase;

struct OnboardingRecord {
    static constexpr std::string_view key = "onboarding";

    std::shared_ptr<QuorvelDatabase> db;

    // The stored progress. A missing row, a text that is no progress and a database that cannot be
    // read all give notStarted: the flow then decides by what is tracked, never stays stuck.
    OnboardingProgress load() const;
    // Writes the progress's text in one write; the database's errors are thrown unchanged.
    void save(const OnboardingProgress& progress) const;
};

}  // namespace quorvel
