#pragma once
// The app step's block: the search field with its country chooser and one column of results per store.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Chooser.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct AppStep {
    // One found app.
    struct Row {
        std::string id;  // store raw value, ":" and the store id
        std::string store;
        std::string storeID;
        std::string name;
        // The subtitle, else the rating, else the store id.
        std::string second;
        bool mine = false;
        bool operator==(const Row&) const = default;
    };

    // One store's results.
    struct Column {
        std::string store;
        std::string title;
        std::string detail;
        std::string state;  // "searching", "ghosts", "rows" or "noAnswer"
        std::optional<std::string> answering;
        std::optional<std::string> problemTitle;
        std::optional<std::string> problemDetail;
        std::vector<Row> rows;
        std::optional<std::string> nothing;
        std::optional<std::string> corrected;
        bool operator==(const Column&) const = default;
    };

    struct Glyphs {
        Ph magnifyingGlass = Ph::magnifyingGlass;
        Ph caretUpDown = Ph::caretUpDown;
        Ph wifiX = Ph::wifiX;
        Ph corrected = Ph::arrowUUpRight;
        Ph check = Ph::check;
        bool operator==(const Glyphs&) const = default;
    };

    Heading heading;
    std::string query;
    std::string placeholder;
    std::string country;
    std::string countryLabel;
    std::string countryHelp;
    Chooser chooser;
    std::string search;
    bool busy = false;
    std::vector<Column> columns;  // App Store, then Google Play
    std::optional<std::string> notListed;
    std::string myApp;
    std::string myAppHelp;
    Glyphs glyphs;
    bool operator==(const AppStep&) const = default;
};

AppStep appStep(const OnboardingModel& model);
// One store's column of the app search.
AppStep::Column column(Store store, const OnboardingModel& model);

// Keys in field order; an absent optional is left out.
void to_json(JSON& json, const AppStep::Row& row);
void to_json(JSON& json, const AppStep::Column& column);
void to_json(JSON& json, const AppStep::Glyphs& glyphs);
void to_json(JSON& json, const AppStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
