#pragma once
// The measure step's block: the summary, the start of the first measurement, its progress and first results.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Keywords/KeywordsPresenter+Cells.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct MeasureStep {
    struct StoreMark {
        std::string title;
        Ph glyph = Ph::appStoreLogo;
        bool operator==(const StoreMark&) const = default;
    };

    // The app whose icon the summary shows.
    struct Icon {
        std::string store;
        std::string storeID;
        bool operator==(const Icon&) const = default;
    };

    // One line of the summary.
    struct Row {
        std::string label;
        std::string kind;  // "app", "text" or "figure"
        std::string text;
        // The app line only.
        std::optional<std::string> stores;
        std::optional<std::vector<StoreMark>> storeMarks;
        std::optional<Icon> icon;
        bool operator==(const Row&) const = default;
    };

    struct WhatHappens {
        std::string title;
        std::vector<std::string> lines;
        bool operator==(const WhatHappens&) const = default;
    };

    // One first result of the measurement.
    struct Result {
        std::string id;
        std::string phrase;
        std::string flag;
        std::string store;
        std::string place;
        KeywordsPresenter::Cell cell;
        bool operator==(const Result&) const = default;
    };

    // The first pass under way.
    struct Measuring {
        std::string title;
        std::string phase;
        double fraction = 0;  // not clamped
        std::optional<std::string> firstSearches;
        std::vector<Result> results;
        std::optional<std::string> firstPassDone;
        std::optional<std::string> stalled;
        bool operator==(const Measuring&) const = default;
    };

    struct Connect {
        std::string title;
        std::string note;
        bool operator==(const Connect&) const = default;
    };

    // The offer to find local words before the first measurement.
    struct LocalWords {
        std::string title;
        std::string note;
        std::string cost;
        std::string find;
        Ph translate = Ph::translate;
        bool operator==(const LocalWords&) const = default;
    };

    struct Glyphs {
        Ph pauseCircle = Ph::pauseCircle;
        Ph wifiX = Ph::wifiX;
        Ph link = Ph::link;
        bool operator==(const Glyphs&) const = default;
    };

    Heading heading;
    std::string summaryTitle;
    std::vector<Row> rows;  // always six
    // Before the start only.
    std::optional<WhatHappens> whatHappens;
    // While the first pass runs or stalls.
    std::optional<Measuring> measuring;
    // Before the start only.
    std::optional<Connect> connect;
    std::optional<LocalWords> localWords;
    Glyphs glyphs;
    bool operator==(const MeasureStep&) const = default;
};

MeasureStep measureStep(const OnboardingModel& model, const std::optional<LocalWordsFacts>& localWords);

// A result's identity: its time as seconds since 1970 (shortest form, always with a fraction), the
// market's key and the phrase, joined by "|".
std::string resultID(Instant at, const std::string& marketKey, const std::string& phrase);

// Keys in field order; an absent optional is left out.
void to_json(JSON& json, const MeasureStep::StoreMark& mark);
void to_json(JSON& json, const MeasureStep::Icon& icon);
void to_json(JSON& json, const MeasureStep::Row& row);
void to_json(JSON& json, const MeasureStep::WhatHappens& what);
void to_json(JSON& json, const MeasureStep::Result& result);
void to_json(JSON& json, const MeasureStep::Measuring& measuring);
void to_json(JSON& json, const MeasureStep::Connect& connect);
void to_json(JSON& json, const MeasureStep::LocalWords& offer);
void to_json(JSON& json, const MeasureStep::Glyphs& glyphs);
void to_json(JSON& json, const MeasureStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
