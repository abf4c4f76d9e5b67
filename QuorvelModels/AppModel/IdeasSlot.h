#pragma once
// The state of the keyword-ideas page for one app: its seed and country, the last search's ideas, and
// the store checks and popularity estimates of those ideas. Every map and set is keyed by the idea key
// (Ideas::key). Nothing of it is saved.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelCore/Search/WordIdea.h"

namespace quorvel {

// The state of an ideas search.
enum class IdeasState { idle, searching, unavailable, found };

// Progress of measuring all ideas.
struct IdeasProgress {
    int64_t done = 0;
    int64_t total = 0;
    // The 1-based place of the idea being measured, never past the total.
    int64_t current() const { return std::min(done + 1, total); }
    bool operator==(const IdeasProgress&) const = default;
};

// The popularity estimate of one idea: known, being made, or none came of the last attempt.
struct IdeaEstimate {
    struct Done {
        PopularityEstimate estimate;
        bool operator==(const Done&) const = default;
    };
    struct Estimating {
        bool operator==(const Estimating&) const = default;
    };
    struct Unanswered {
        bool operator==(const Unanswered&) const = default;
    };
    std::variant<Done, Estimating, Unanswered> value;

    static IdeaEstimate done(PopularityEstimate estimate) { return {Done{std::move(estimate)}}; }
    static IdeaEstimate estimating() { return {Estimating{}}; }
    static IdeaEstimate unanswered() { return {Unanswered{}}; }
    // The estimate when known, else null.
    const PopularityEstimate* known() const {
        const Done* made = std::get_if<Done>(&value);
        return made ? &made->estimate : nullptr;
    }
    bool operator==(const IdeaEstimate&) const = default;
};

struct IdeasSlot {
    std::string seed{};               // as typed
    std::string country{};            // chosen for the search; empty: not chosen
    std::optional<TrackedApp> app{};  // the app the shown ideas were found for
    std::optional<Market> market{};   // where they were found
    std::string foundSeed{};          // the trimmed seed they were found for
    std::vector<WordIdea> ideas{};    // in the order the search gave them
    std::map<std::string, Ideas::Checked> checks{};
    std::map<std::string, int64_t> popularity{};  // the stored popularity figure of an idea
    std::map<std::string, IdeaEstimate> estimates{};
    IdeasState state = IdeasState::idle;
    bool offline = false;                         // unavailable: the machine was not connected
    std::set<std::string> checking{};             // store checks under way
    std::optional<IdeasProgress> measuringAll{};  // a measure-all under way
    std::set<std::string> tracking{};             // ideas being added as tracked keywords
    int64_t run = 0;  // the search generation: raised when a search starts; results of older ones are dropped

    bool operator==(const IdeasSlot&) const = default;
};

}  // namespace quorvel
