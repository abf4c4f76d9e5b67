#pragma once
// The advisory and list sections of the overview page: the set-up checklist, the next steps, the
// keywords going up and down, the competitors ahead and the countries. Pure functions of the read
// models they are given; nothing here fails.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Competitors/Rival.h"
#include "QuorvelCore/DeveloperAccounts/StoreFigures.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Overview/Line.h"
#include "QuorvelModels/Overview/OverviewPresenter+Cells.h"
#include "QuorvelModels/Overview/Trace.h"
#include "QuorvelModels/Shared/FollowState.h"

namespace quorvel {

struct OverviewModel;
struct TodayModel;

namespace OverviewPresenter {

struct Setup {
    struct Step {
        std::string title;
        std::string detail;
        std::optional<std::string> action{};
        std::optional<std::string> way{};  // the sidebar item the action opens
        bool operator==(const Step&) const = default;
    };
    std::string appKey;
    std::string title;
    std::string progress;
    double fraction = 0;
    std::string hide;
    std::string hideHelp;
    std::vector<std::string> done{};
    std::vector<Step> left{};
    Ph check = Ph::checkCircle;
    Ph circle = Ph::circle;
    bool operator==(const Setup&) const = default;
};

struct Steps {
    struct Row {
        std::string id;
        Ph glyph = Ph::lightbulb;
        std::string legend;
        std::string title;
        bool operator==(const Row&) const = default;
    };
    std::string title;
    std::optional<std::string> detail{};
    std::optional<std::string> seeAll{};
    std::optional<std::string> empty{};
    Ph emptyGlyph = Ph::checkCircle;
    std::vector<Row> rows{};
    bool operator==(const Steps&) const = default;
};

struct MoveRow {
    int64_t phraseID = 0;
    std::string flag;
    std::string phrase;
    std::string country;
    std::optional<Trace> trace{};
    std::string move;
    Change change{};
    bool operator==(const MoveRow&) const = default;
};

struct Moves {
    std::string title;
    std::string detail;
    std::vector<MoveRow> rows{};
    std::optional<std::string> empty{};
    Ph emptyGlyph = Ph::ruler;
    bool operator==(const Moves&) const = default;
};

struct RivalCard {
    std::string storeID;
    std::string store;
    std::string name;
    std::optional<std::string> rating{};
    std::optional<std::string> stars{};
    std::optional<std::string> reviews{};
    std::string ahead;
    std::string aheadLabel;
    std::string help;
    std::string page;
    bool following = false;
    bool adding = false;
    bool waiting = false;
    bool operator==(const RivalCard&) const = default;
};

struct Rivals {
    std::string title;
    std::optional<std::string> detail{};
    std::optional<std::string> showAll{};
    std::string showLess;
    int64_t shown = 3;
    std::vector<RivalCard> cards{};
    std::optional<Line> empty{};
    std::optional<std::string> emptyDetail{};
    std::string follow;
    std::string following;
    std::string adding;
    std::string followingHelp;
    std::vector<std::pair<std::string, std::string>> followHelps{};  // by store id, in card order
    Ph plus = Ph::plus;
    Ph check = Ph::check;
    bool operator==(const Rivals&) const = default;
};

struct CountryRow {
    std::string country;
    std::string flag;
    std::string name;
    std::vector<int64_t> bands{};
    int64_t top10 = 0;
    int64_t total = 0;
    std::string help;
    bool operator==(const CountryRow&) const = default;
};

struct Countries {
    std::string title;
    std::string detail;
    std::vector<CountryRow> rows{};
    bool operator==(const Countries&) const = default;
};

// Absent once every step of the checklist is done.
std::optional<Setup> setup(const OverviewModel& overview, const TodayModel& today, StoreFigures storeFigures);
// The first three steps of those given, in their order. Before the report that gives them is
// computed (`reported` false) an empty list is not "nothing to change": the section has its title alone.
Steps steps(const std::vector<NextStep>& steps, bool reported = true);
Moves moves(const std::string& title, const std::vector<Move>& moves, const std::string& empty,
            const TodayModel& today, const OverviewModel& overview);
Rivals rivals(const TodayModel& today, Store store, const FollowState& followState);
// The competitor's public store page in its most frequent country ("us" without one); the store id
// is percent-encoded, so that no identifier can change the address.
std::string page(const Rival& rival, Store store);
// Absent for an app whose keywords lie in fewer than two countries.
std::optional<Countries> countries(const TodayModel& today);

void to_json(JSON& json, const Setup::Step& step);
void to_json(JSON& json, const Setup& setup);
void to_json(JSON& json, const Steps::Row& row);
void to_json(JSON& json, const Steps& steps);
void to_json(JSON& json, const MoveRow& row);
void to_json(JSON& json, const Moves& moves);
void to_json(JSON& json, const RivalCard& card);
void to_json(JSON& json, const Rivals& rivals);
void to_json(JSON& json, const CountryRow& row);
void to_json(JSON& json, const Countries& countries);

}  // namespace OverviewPresenter

}  // namespace quorvel
