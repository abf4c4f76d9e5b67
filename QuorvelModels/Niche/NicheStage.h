#pragma once
// A staging switch of the niche page for a copied data folder: QUORVEL_NICHE_STAGE puts the page in
// one fixed state over the reading already stored there (a run frozen at some progress, a run that
// reveals its measured phrases one by one, or the agent being asked for ideas). Nothing is searched,
// stored or asked: only values of the model and of the page state are set, and the page hides the
// phrases a live stage has not revealed yet.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"

namespace quorvel {

class NicheModel;
struct NichePageState;

struct NicheStage {
    // A run frozen at that progress.
    struct Running {
        NicheFinder::Progress progress;
        bool operator==(const Running&) const = default;
    };
    // A run revealing one measured phrase per interval; no wait for an interval of 0 or less.
    struct Live {
        int64_t milliseconds = 400;
        bool operator==(const Live&) const = default;
    };
    struct Asking {
        bool operator==(const Asking&) const = default;
    };
    using Kind = std::variant<Running, Live, Asking>;

    Kind kind;

    // Only for a copied data folder (QUORVEL_DATA_DIR set and not empty) with QUORVEL_NICHE_STAGE set.
    static std::optional<NicheStage> fromEnvironment(const std::map<std::string, std::string>& environment);
    // "running[:phase:done:total]", "live[:milliseconds]" or "asking", pieces split at colons with
    // empty ones skipped; nothing for any other text.
    static std::optional<NicheStage> parse(std::string_view text);
    // The phrases as the page shows them after `count` measured phrases were revealed, easiest first:
    // the others read as not measured yet. No count: all of them unchanged.
    static std::vector<NicheFinder::Phrase> revealing(const std::vector<NicheFinder::Phrase>& phrases,
                                                      std::optional<int64_t> count);

    // Sets the stage over the model's shown reading; nothing without one. A live stage goes on in a
    // task of its own on the main queue, which holds the model and the state for its whole life.
    MainTask<void> apply(NicheModel& model, NichePageState& state) const;

    bool operator==(const NicheStage&) const = default;
};

}  // namespace quorvel
