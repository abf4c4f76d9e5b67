#pragma once
// The welcome step's block: what the system does in five features, a worked example of one day's
// measurement, and the small sign. It depends on the interface language only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Onboarding/MarkPaths.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

// The keyword "habit tracker" on the App Store in the United States: three searches in one day, the
// day's rank their middle value, a week with one day unmeasured, and the dial at that rank.
struct Example {
    struct Search {
        std::string label;
        std::string time;  // "09:07"
        int64_t rank = 0;
        std::string suffix;
        bool operator==(const Search&) const = default;
    };
    struct Day {
        std::string letter;
        std::optional<int64_t> rank;  // none on the day without a rank
        bool operator==(const Day&) const = default;
    };
    std::string legend;
    std::string keyword;  // between the language's quotation marks
    int64_t rank = 0;
    std::string suffix;
    int64_t cap = 0;      // the store results read
    double fraction = 0;  // where rank lies on 1 to cap
    std::string middle;
    std::vector<Search> searches;
    std::string weekTitle;
    std::vector<Day> week;  // Monday first
    std::string off;
    std::string spoken;
    MarkPaths::Mark dial;
    bool operator==(const Example&) const = default;
};

struct Welcome {
    struct Feature {
        std::string glyph;                  // "mark", "hatch" or "icon"
        std::optional<uint32_t> codepoint;  // only with "icon"
        std::string title;
        std::string detail;
        bool operator==(const Feature&) const = default;
    };
    Heading heading;
    std::vector<Feature> features;
    Example example;
    MarkPaths::Mark sign;
    bool operator==(const Welcome&) const = default;
};

Welcome welcome();
Example example();

void to_json(JSON& json, const Example::Search& search);
void to_json(JSON& json, const Example::Day& day);
void to_json(JSON& json, const Example& example);
void to_json(JSON& json, const Welcome::Feature& feature);
void to_json(JSON& json, const Welcome& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
