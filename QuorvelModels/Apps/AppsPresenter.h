#pragma once
// The apps page's view: the model's followed apps and the page's working state (AppsState) turned
// into the records the page draws, with every text, state and glyph worked out here. Keeps no state
// and changes nothing: the actions' results reach the view only through the state it reads. Main
// thread only; reading the observed properties lets the server's change watch follow them.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Catalogue/StoreAnswer.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/Apps/AppsPresenter+Blocks.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Chooser.h"
#include "QuorvelModels/Shared/ViewConfirm.h"
#include "QuorvelModels/Shared/ViewOutcome.h"

namespace quorvel {

class AppModel;
class AppsState;

namespace AppsPresenter {

// One option of a choice list.
struct Choice {
    std::string value;  // what the page sends back
    std::string label;
    std::optional<Ph> glyph;
    bool operator==(const Choice&) const = default;
};

// The name search in both stores.
struct Results {
    struct Row {
        std::string id;  // FoundApp::id()
        std::string store;
        std::string storeID;
        std::string name;
        std::string detail;  // the subtitle, else the rating, else the store id
        bool here = false;   // followed already
        bool adding = false;
        bool enabled = false;  // no add from the results runs
        bool operator==(const Row&) const = default;
    };
    struct Column {
        std::string store;
        std::string title;
        std::optional<std::string> answering;
        std::optional<std::string> note;
        std::optional<std::string> noteGlyph;  // the View::Glyphs field drawn beside the note
        std::vector<Row> rows;                 // at most maxRows
        std::optional<std::string> corrected;
        bool operator==(const Column&) const = default;
    };

    std::string searchedIn;
    OnboardingPresenter::Country country;
    OnboardingPresenter::Chooser chooser;
    std::vector<Column> columns;  // the App Store, then Google Play
    std::string add;
    std::string tracked;
    std::string adding;
    bool operator==(const Results&) const = default;
};

// The found apps a column shows at most.
inline constexpr size_t maxRows = 6;

struct Add {
    std::string title;
    std::string placeholder;
    std::string shortName;
    std::string itsMine;
    std::string button;  // add for a store reference, else search
    std::optional<std::string> working;
    std::optional<ViewOutcome> message;
    std::optional<Results> results;
    bool operator==(const Add&) const = default;
};

// Adding an app that is not out yet.
struct NotOut {
    std::string title;
    std::string note;
    std::string name;
    std::string storeLabel;
    std::vector<Choice> stores;
    std::string storeID;
    std::string storeIDHelp;
    std::string itsMine;
    std::string add;
    bool busy = false;
    std::optional<ViewOutcome> message;
    bool operator==(const NotOut&) const = default;
};

struct Tracked {
    // Links a placeholder app to its store entry once it is out.
    struct Link {
        std::string placeholder;
        std::string title;
        bool busy = false;     // this row's link runs
        bool enabled = false;  // no link runs on the page
        std::string help;
        bool operator==(const Link&) const = default;
    };
    // Measures the same own app on another Apple store as well.
    struct Twin {
        std::string store;
        std::string title;
        bool busy = false;     // this very offer runs
        bool enabled = false;  // no offer runs on the page
        bool operator==(const Twin&) const = default;
    };
    struct Row {
        int64_t id = 0;
        std::string store;  // the store's display name
        Ph storeGlyph = Ph::appStoreLogo;
        std::string name;  // the stored name, not the display name
        std::optional<std::string> notOut;
        std::string detail;
        std::optional<ViewOutcome> message;
        std::optional<Link> link;
        std::vector<Twin> twins;
        std::string remove;
        std::optional<std::string> removing;
        bool operator==(const Row&) const = default;
    };

    std::string title;
    std::vector<Row> rows;  // the followed apps that have an id
    std::optional<ViewConfirm> removing;
    bool operator==(const Tracked&) const = default;
};

// Tracking one phrase for one app.
struct Track {
    std::string title;
    std::string choose;
    std::vector<Choice> apps;
    std::string meaning;
    std::string country;
    std::string language;
    std::string word;
    std::string button;
    bool busy = false;
    std::optional<ViewOutcome> message;
    std::string note;
    bool operator==(const Track&) const = default;
};

struct View {
    struct Glyphs {
        Ph appStore = Ph::appStoreLogo;
        Ph googlePlay = Ph::googlePlayLogo;
        Ph wifiX = Ph::wifiX;
        Ph magnifyingGlass = Ph::magnifyingGlass;
        Ph caretDown = Ph::caretDown;
        Ph checkCircle = Ph::checkCircle;
        Ph warningCircle = Ph::warningCircle;
        Ph stack = Ph::stack;
        Ph check = Ph::check;
        bool operator==(const Glyphs&) const = default;
    };

    std::string title;
    std::string catalogueOpen;
    std::string catalogueHelp;
    std::optional<Catalogue> catalogue;
    Add add;
    Astro astro;
    NotOut notOut;
    Tracked tracked;
    Track track;
    Glyphs glyphs;
    bool operator==(const View&) const = default;
};

// Nothing unless the apps page is shown.
std::optional<View> present(const AppModel& model, const AppsState& state);

// One store's column of the name search; `here` holds the keys (store code ":" store id) of the
// followed apps.
Results::Column column(Store store, const AppsState& state, const std::string& country,
                       const std::set<std::string>& here);
// The stores an app not out yet may be placed in: all four, in store order.
std::vector<Choice> draftStores();
// The other Apple stores an own App Store app may be measured on as well, offered on one row of its
// Apple entries only (the one holding its figures): iPad, then Mac, each unless followed there.
std::vector<Store> twins(const TrackedApp& app, const std::vector<TrackedApp>& among);

// Keys in field order; an absent optional is left out, lists and Booleans always written.
void to_json(JSON& json, const Choice& choice);
void to_json(JSON& json, const Results::Row& row);
void to_json(JSON& json, const Results::Column& column);
void to_json(JSON& json, const Results& results);
void to_json(JSON& json, const Add& add);
void to_json(JSON& json, const NotOut& notOut);
void to_json(JSON& json, const Tracked::Link& link);
void to_json(JSON& json, const Tracked::Twin& twin);
void to_json(JSON& json, const Tracked::Row& row);
void to_json(JSON& json, const Tracked& tracked);
void to_json(JSON& json, const Track& track);
void to_json(JSON& json, const View::Glyphs& glyphs);
void to_json(JSON& json, const View& view);

}  // namespace AppsPresenter

}  // namespace quorvel
