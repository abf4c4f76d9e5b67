#pragma once
// The competitors step's block: the apps found ahead of the user's, by store, and the rival search.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct CompetitorsStep {
    // How the user's app shows when its own name is searched in a store.
    struct NameLine {
        std::string text;
        bool found = false;  // ranked 3rd or better
        bool operator==(const NameLine&) const = default;
    };

    struct Figure {
        std::string value;  // plain digits, no grouping
        std::string label;
        bool operator==(const Figure&) const = default;
    };

    // The user's app in one keyword.
    struct PlaceRow {
        std::string keyword;
        std::string kind;  // "ranked", "corrected" or "other"
        std::string text;
        std::optional<std::string> flag;  // ranked only
        bool top = false;                 // ranked 10th or better
        bool operator==(const PlaceRow&) const = default;
    };

    // The user's app in one store.
    struct Standing {
        std::string store;
        std::string title;
        Ph logo = Ph::appStoreLogo;
        std::string searched;
        std::optional<NameLine> name;
        std::vector<Figure> figures;  // top 10, further down, not found
        std::vector<PlaceRow> places;
        bool operator==(const Standing&) const = default;
    };

    // The user's place today, per store.
    struct Place {
        std::string title;
        std::string detail;
        std::string showAll;
        std::string showLess;
        int64_t longest = 0;
        std::vector<Standing> stores;
        std::optional<std::string> corrected;
        std::string note;
        bool operator==(const Place&) const = default;
    };

    struct Toggle {
        std::string way;  // "more" or "less"
        std::string title;
        std::optional<std::string> help;
        bool operator==(const Toggle&) const = default;
    };

    // One competitor found by discovery or followed by hand.
    struct Row {
        std::string id;
        std::string store;
        std::string storeID;
        std::string name;
        std::optional<std::string> rating;
        bool following = false;
        bool enabled = true;
        std::string why;
        std::optional<std::string> lead;
        bool operator==(const Row&) const = default;
    };

    // One store's competitors.
    struct Column {
        std::string store;
        std::string title;
        std::string detail;
        std::optional<Toggle> toggle;
        std::string state;  // "rows", "searching", "nobody" or "noAnswer"
        std::vector<Row> rows;
        std::optional<std::string> message;
        std::optional<std::string> messageTitle;
        std::optional<std::string> stillSearching;
        std::optional<std::string> cap;
        bool operator==(const Column&) const = default;
    };

    // One store's answer to the rival search.
    struct Found {
        struct FoundApp {
            std::string id;
            std::string store;
            std::string storeID;
            std::string name;
            std::string second;  // subtitle, else rating, else store id
            bool following = false;
            bool enabled = true;
            bool operator==(const FoundApp&) const = default;
        };
        std::string store;
        std::string title;
        std::optional<std::string> noAnswer;
        std::optional<std::string> tryAgain;
        std::optional<std::string> message;
        std::vector<FoundApp> apps;
        bool operator==(const Found&) const = default;
    };

    struct Glyphs {
        Ph corrected = Ph::arrowUUpRight;
        Ph checkCircle = Ph::checkCircle;
        Ph warning = Ph::warning;
        Ph wifiX = Ph::wifiX;
        Ph magnifyingGlass = Ph::magnifyingGlass;
        Ph check = Ph::check;
        bool operator==(const Glyphs&) const = default;
    };

    Heading heading;
    std::optional<Place> place;
    std::vector<Column> columns;
    std::string notListed;
    std::string rivalQuery;
    std::string rivalPlaceholder;
    std::string search;
    bool busy = false;
    std::optional<std::string> rivalMessage;
    std::optional<std::string> rivalAnswering;
    std::optional<std::vector<Found>> found;
    std::string follow;
    std::string following;
    std::string followHelp;
    Glyphs glyphs;
    bool operator==(const CompetitorsStep&) const = default;
};

CompetitorsStep competitorsStep(const OnboardingModel& model);
// One store's competitor rows, or why it has none.
CompetitorsStep::Column competitorColumn(Store store, const OnboardingModel& model);
// One store's block of the rival search's answer.
CompetitorsStep::Found rivalFound(Store store, const OnboardingModel& model);

// Keys in field order; an absent optional is left out.
void to_json(JSON& json, const CompetitorsStep::NameLine& line);
void to_json(JSON& json, const CompetitorsStep::Figure& figure);
void to_json(JSON& json, const CompetitorsStep::PlaceRow& row);
void to_json(JSON& json, const CompetitorsStep::Standing& standing);
void to_json(JSON& json, const CompetitorsStep::Place& place);
void to_json(JSON& json, const CompetitorsStep::Toggle& toggle);
void to_json(JSON& json, const CompetitorsStep::Row& row);
void to_json(JSON& json, const CompetitorsStep::Column& column);
void to_json(JSON& json, const CompetitorsStep::Found::FoundApp& app);
void to_json(JSON& json, const CompetitorsStep::Found& found);
void to_json(JSON& json, const CompetitorsStep::Glyphs& glyphs);
void to_json(JSON& json, const CompetitorsStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
