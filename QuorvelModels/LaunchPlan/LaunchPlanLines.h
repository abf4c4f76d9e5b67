/*
 * Declares the display types of the launch-plan page and the functions that fill them from the
 * plan model. A step line combines a LaunchStep with the Words chosen for it, and a keyword line
 * holds up to two gauges. The types own their texts and compare field by field, so a line can
 * outlive its model.
 */
#pragma once
// The display lines of the launch-plan page: the numbered steps, the keyword rows with their
// popularity and difficulty gauges, and the header sentence. Pure functions of the plan.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/ReadModels/LaunchPlanModel.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

struct LaunchStepLine {
    // In this order; the raw values are the texts.
    enum class Action { edit, findMore, writeListing, linkIt };

    LaunchStep::Kind kind = LaunchStep::Kind::whatItDoes;
    // Counts from 1 in the order of the plan's steps.
    int64_t number = 0;
    std::string title{};
    std::string detail{};
    LaunchStep::State state = LaunchStep::State::toDo;
    std::string stateWord{};
    Action action = Action::edit;
    std::string actionTitle{};
    // True for the first step not done, so at most one line of a plan has it, and none once all
    // are done.
    bool primary = false;

    bool operator==(const LaunchStepLine&) const = default;
};

std::string_view rawValue(LaunchStepLine::Action action);
// None for any other text.
std::optional<LaunchStepLine::Action> launchStepAction(std::string_view text);

struct LaunchGauge {
    int64_t value = 0;
    // The value divided by 100, so between 0 and 1.
    double fraction = 0;
    std::string figure{};
    // Set by difficulty(), left unset by popularity().
    std::optional<std::string> word{};
    std::string help{};
    Hue hue = Hue::signal;

    bool operator==(const LaunchGauge&) const = default;
};

struct LaunchKeywordLine {
    int64_t id = 0;
    std::string keyword{};
    std::string country{};
    std::optional<LaunchGauge> popularity{};
    std::optional<LaunchGauge> difficulty{};
    std::string small{};
    std::optional<std::string> smallHelp{};
    // The first three ids at most, even when the small apps counted are more.
    std::vector<std::string> smallIDs{};
    // Tells whether the text in small states a count or says that there are no ratings yet.
    bool smallKnown = false;

    bool operator==(const LaunchKeywordLine&) const = default;
};

namespace LaunchPlanLines {

// The part of a step line that depends on the kind of step; steps() moves its texts into the line.
struct Words {
    std::string title;
    std::string detail;
    LaunchStepLine::Action action;
    std::string actionTitle;
};

std::vector<LaunchStepLine> steps(const LaunchPlanModel& model);
std::vector<LaunchKeywordLine> keywords(const LaunchPlanModel& model);
std::string header(const LaunchPlanModel& model);
Words words(const LaunchStep& step, const LaunchPlanModel& model);
LaunchGauge popularity(const PopularityFigure& figure);
LaunchGauge difficulty(const Competition& competition);

}  // namespace LaunchPlanLines

void to_json(JSON& json, const LaunchStepLine& line);
void to_json(JSON& json, const LaunchGauge& gauge);
void to_json(JSON& json, const LaunchKeywordLine& line);
void write(JSONStream& out, const LaunchStepLine& line);
void write(JSONStream& out, const LaunchGauge& gauge);
void write(JSONStream& out, const LaunchKeywordLine& line);

}  // namespace quorvel
