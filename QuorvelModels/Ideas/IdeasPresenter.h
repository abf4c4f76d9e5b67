#pragma once
// The view of the keyword ideas page: the shown app's ideas slot turned into the records the web page
// draws. Reads the model only; runs on the main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Search/WordIdea.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Keywords/KeywordsPresenter+Cells.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Chooser.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsPresenter.h"

namespace quorvel {

class AppModel;

namespace IdeasPresenter {

struct MeasureAll {
    std::string title{};
    std::optional<std::string> working{};
    bool enabled = true;
    std::string help{};
    // Stops the run; present while it works.
    std::optional<std::string> stop{};
    bool operator==(const MeasureAll&) const = default;
};

struct Row {
    std::string id{};
    std::string text{};
    std::optional<std::string> tracked{};
    KeywordsPresenter::Popularity popularity{};
    std::optional<std::string> estimating{};
    std::string check{};  // "open", "measuring", "checked" or "unavailable"
    std::optional<std::string> measuring{};
    std::optional<KeywordsPresenter::Cell> rank{};
    std::optional<KeywordsPresenter::Difficulty> difficulty{};
    std::optional<std::string> noDifficulty{};
    std::optional<std::string> words{};
    std::string measure{};
    bool measureEnabled = true;
    std::string measureHelp{};
    std::optional<std::string> trackedTitle{};
    std::string track{};
    bool adding = false;
    std::string help{};
    bool operator==(const Row&) const = default;
};

struct Found {
    std::string title{};
    std::optional<std::string> positionsFor{};
    std::string count{};
    std::optional<MeasureAll> measureAll{};
    std::string keyword{};
    std::string popularity{};
    std::string popularityHelp{};
    std::string position{};
    std::string positionHelp{};
    std::optional<std::string> nothing{};
    std::vector<Row> rows{};
    bool operator==(const Found&) const = default;
};

struct Glyphs {
    Ph magnifyingGlass = Ph::magnifyingGlass;
    Ph wifiX = Ph::wifiX;
    Ph listMagnifyingGlass = Ph::listMagnifyingGlass;
    Ph check = Ph::check;
    Ph plus = Ph::plus;
    Ph chart = Ph::chartBar;
    Ph caretUpDown = Ph::caretUpDown;
    Ph question = Ph::question;
    bool operator==(const Glyphs&) const = default;
};

struct View {
    std::string eyebrow{};
    std::string title{};
    std::string intro{};
    std::string seed{};
    std::string placeholder{};
    std::string country{};
    std::vector<OnboardingPresenter::Country> countries{};
    std::string countryHelp{};
    std::string search{};
    std::string searching{};
    std::string adding{};
    std::string state{};  // "idle", "searching", "unavailable" or "found"
    std::optional<KeywordsPresenter::Hint> hint{};
    std::optional<std::string> answering{};
    std::optional<std::string> noAnswer{};
    std::optional<std::string> tryAgain{};
    std::optional<Found> found{};
    // Opens a followed competitor's keywords sheet; none without one on screen.
    std::optional<TheirKeywordsPresenter::Menu> theirKeywords{};
    Glyphs glyphs{};
    bool operator==(const View&) const = default;
};

// The store's search depth, which only words a rank cell's explanation.
int64_t cap(Store store);

// None when the ideas page is not shown.
std::optional<View> present(const AppModel& model);
Row row(const WordIdea& idea, const AppModel& model, int64_t cap);

void to_json(JSON& json, const MeasureAll& measureAll);
void to_json(JSON& json, const Row& row);
void to_json(JSON& json, const Found& found);
void to_json(JSON& json, const Glyphs& glyphs);
void to_json(JSON& json, const View& view);

}  // namespace IdeasPresenter

}  // namespace quorvel
