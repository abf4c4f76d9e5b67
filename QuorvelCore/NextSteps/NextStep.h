#pragma once
// One piece of advice for one of the user's own apps, with the readings that justify it, the listing
// edits it proposes and the keywords it proposes to track. A plain value, kept only in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/BetterKeywords/BetterKeywordReading.h"
#include "QuorvelCore/LocalWords/LocalWordsReading.h"
#include "QuorvelCore/NextSteps/ListingDraft.h"
#include "QuorvelCore/NextSteps/MarketReading.h"
#include "QuorvelCore/NextSteps/StepLine.h"
#include "QuorvelCore/NextSteps/StepReadings.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

struct NextStep {
    // Declaration order is the order of precedence of the kinds (smaller first).
    enum class Kind {
        undoChange,
        lostGround,
        localWords,
        nearTop10,
        competitorsAhead,
        wastedCharacters,
        storeCorrects,
        competitorWord,
        betterKeyword,
        verdict
    };
    static constexpr int kindCount = 10;
    static std::optional<Kind> kindOf(int rawValue);
    static int rawValue(Kind kind) { return static_cast<int>(kind); }

    // Where a step puts something in the listing: some words into a slot, or its word moved into one.
    struct Placement {
        struct Put {
            std::vector<std::string> words{};
            ListingSlot into = ListingSlot::subtitle;
            bool operator==(const Put&) const = default;
        };
        struct Move {
            ListingSlot into = ListingSlot::subtitle;
            bool operator==(const Move&) const = default;
        };
        std::variant<Put, Move> value{Put{}};

        static Placement put(std::vector<std::string> words, ListingSlot into) {
            return {Put{std::move(words), into}};
        }
        static Placement move(ListingSlot into) { return {Move{into}}; }
        ListingSlot slot() const;
        // "put:" slot ":" the words joined by spaces, or "move:" slot: the placement's part of step ids.
        std::string key() const;

        bool operator==(const Placement&) const = default;
    };

    std::string id{};  // the same advice on a later day has the same id
    Kind kind = Kind::nearTop10;
    TrackedApp app{};
    std::optional<std::string> word{};
    std::vector<std::string> countries{};
    std::vector<MarketReading> markets{};  // in the order of countries
    std::optional<Placement> placement{};
    std::optional<int64_t> popularity{};
    // The rule's ranking within a kind, compared element by element, smaller first.
    std::vector<double> order{};
    std::vector<ListingDraft> drafts{};
    std::vector<TrackTarget> track{};
    std::optional<CorrectionReading> correction{};
    std::optional<WordUsage> usage{};
    std::optional<WastedReading> wasted{};
    std::optional<VerdictReading> verdict{};
    std::optional<LocalWordsReading> localWords{};  // of a localWords step only
    std::optional<BetterKeywordReading> better{};

    NextStep() = default;
    NextStep(std::string id, Kind kind, TrackedApp app, std::optional<std::string> word,
             std::vector<std::string> countries)
        : id(std::move(id)),
          kind(kind),
          app(std::move(app)),
          word(std::move(word)),
          countries(std::move(countries)) {}

    // The kind of advice in a few words, in the interface language.
    std::string legend() const;
    // The action, in the interface language.
    std::string title() const;
    // Why: the lines of the step's readings, judged on `today`, then its popularity.
    std::vector<StepLine> evidence(Day today) const;
    // What to change, lines saying the same thing in several countries merged.
    std::vector<StepLine> edit() const;
    // The title and evidence of a localWords step: its keywords quoted, one line per keyword saying
    // why it needs its local word.
    std::string localWordsTitle() const;
    std::vector<StepLine> localWordsEvidence() const;
    // A better keyword's lines: one per market of its reading, then the latest day searched.
    std::vector<StepLine> betterKeywordEvidence() const;
    // A market's explanation of a better keyword, in the interface language.
    static std::string whyBetter(const BetterKeywordReading::Market& market);
    // The nearest whole number, halves away from zero, in plain decimal.
    static std::string whole(double value);
    // A mean rank: a whole number as an integer, anything else with one decimal.
    static std::string mean(double rank);

    bool operator==(const NextStep&) const = default;
};

// The steps of one app.
struct NextStepGroup {
    TrackedApp app{};
    std::vector<NextStep> steps{};

    bool operator==(const NextStepGroup&) const = default;
};

}  // namespace quorvel
