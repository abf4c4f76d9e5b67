#pragma once
// The launch-plan page of an app not out yet: its view from AppModel::launchPlan, and the step
// buttons that the server carries out. Keeps no state; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/LaunchPlan/LaunchPlanLines.h"
#include "QuorvelModels/Shared/BriefCount.h"

namespace quorvel {

class AppModel;

namespace LaunchPlanPresenter {

struct Columns {
    std::string keyword, country, popularity, difficulty, itsTopTen;
    bool operator==(const Columns&) const = default;
};

struct Editor {
    std::string title{};
    int64_t limit = 500;
    std::string cancel{};
    std::string save{};
    bool operator==(const Editor&) const = default;
};

struct Link {
    std::string note, placeholder, button;
    bool operator==(const Link&) const = default;
};

struct Plan {
    std::string appName{};
    std::string iconStore{};
    std::string iconStoreID{};
    std::string chip{};
    std::string header{};
    std::string eyebrow{};
    std::string done{};
    int64_t doneCount = 0;
    std::vector<LaunchStepLine> steps{};
    std::string brief{};
    BriefCount briefCount{};
    bool linked = false;
    std::string keywordsTitle{};
    std::string keywordsNote{};
    Columns columns{};
    std::vector<LaunchKeywordLine> rows{};
    int64_t shownAtFirst = 6;
    std::string showAll{};
    std::string showLess{};
    std::string empty{};
    std::string notMeasuredYet{};
    Editor editor{};
    Link link{};
    Ph magnifyingGlass = Ph::magnifyingGlass;
    bool operator==(const Plan&) const = default;
};

struct View {
    std::optional<Plan> plan{};
    std::optional<std::string> problem{};
    bool operator==(const View&) const = default;
};

// None when the launch-plan page is not shown.
std::optional<View> present(const AppModel& model);
Plan plan(const LaunchPlanModel& model);
// Carries out a step button; false for an action that is none of the four.
bool perform(std::string_view action, AppModel& model);

void to_json(JSON& json, const Plan& plan);
void to_json(JSON& json, const View& view);
// The view as text, written as it is made: a tree of thousands of rows costs more than the view.
void write(JSONStream& out, const View& view);

}  // namespace LaunchPlanPresenter

}  // namespace quorvel
