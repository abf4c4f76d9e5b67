#pragma once
// The small records every block of the first-run flow's view shares: the head of a step, the
// footer's note, one stop of the step scale and the footer itself; and the local-words facts the
// server session hands to the measure step.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel::OnboardingPresenter {

struct Heading {
    std::string eyebrow;
    std::string title;
    std::string lead;
    int64_t leadWidth = 720;
    bool operator==(const Heading&) const = default;
};

struct Note {
    std::string kind;  // "problem", "waiting", "working" or "picked"
    std::string text;
    bool operator==(const Note&) const = default;
};

struct Stop {
    int64_t number = 1;
    std::string title;
    bool passed = false;
    bool current = false;
    bool operator==(const Stop&) const = default;
};

struct Footer {
    std::optional<std::string> setUpLater;
    std::string setUpLaterHelp;
    std::optional<Note> note;
    std::optional<std::string> back;
    std::string primary;
    bool busy = false;
    bool enabled = false;
    bool returnMovesOn = true;
    Ph checkCircle = Ph::checkCircle;
    bool operator==(const Footer&) const = default;
};

// The countries in which some tracked keyword needs local words, sorted, and the remembered AI quota.
struct LocalWordsFacts {
    std::vector<std::string> countries;
    std::optional<AIQuota> quota;
    bool operator==(const LocalWordsFacts&) const = default;
};

// Keys in field order; an absent optional is left out.
void to_json(JSON& json, const Heading& heading);
void to_json(JSON& json, const Note& note);
void to_json(JSON& json, const Stop& stop);
void to_json(JSON& json, const Footer& footer);

}  // namespace quorvel::OnboardingPresenter
