#pragma once
// The view of the niche finder page: the niche model and the session's page state turned into the
// records the web page draws (the pickers, the read button and status line, the openings list and
// the glyphs), every text in the interface language. Keeps no state and has no side effects; runs
// on the main thread, reading the model through its observed values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Niche/NicheIdeaRows.h"
#include "QuorvelModels/Niche/NicheList.h"
#include "QuorvelModels/Niche/NicheMap.h"
#include "QuorvelModels/Niche/NichePageState.h"
#include "QuorvelModels/Niche/NicheStatus.h"

namespace quorvel {

class AppModel;
class NicheModel;

struct NichePresenter {
    // One entry of a picker list.
    struct Item {
        std::string id;  // a country code, or a genre id in decimal digits
        std::string text;
        bool indented = false;
        bool operator==(const Item&) const = default;
    };
    struct Country {
        std::string code;
        std::string text;
        bool operator==(const Country&) const = default;
    };
    struct Action {
        std::string title;
        bool enabled = false;
        std::string help;
        bool operator==(const Action&) const = default;
    };
    // The progress of the run under way with its stop button's label.
    struct Progress {
        NicheStatus::Progress base;
        std::string stop;
        bool operator==(const Progress&) const = default;
    };
    struct Ending {
        NicheStatus::Line base;
        bool blocking = false;
        bool operator==(const Ending&) const = default;
    };
    struct Controls {
        std::string label;
        std::string store;
        std::string appStore;
        std::string googlePlay;
        std::string googlePlayReason;
        std::string googlePlayUnavailable;
        std::string findKeywords;
        std::string countryTitle;
        Country country;
        std::string countryHelp;
        std::string searchCountry;
        std::string noCountry;
        std::string categoryTitle;
        std::string category;
        std::optional<int64_t> genre;
        std::string categoryHelp;
        std::string noCategory;
        bool picking = false;
        Action read;
        std::optional<std::string> lastReading;
        std::optional<Progress> progress;
        std::optional<Ending> ending;
        bool operator==(const Controls&) const = default;
    };
    struct Row {
        NicheList::Row base;
        std::string choose;
        bool operator==(const Row&) const = default;
    };
    struct Prefill {
        std::string name;
        std::vector<std::string> phrases;
        std::string store;
        std::optional<std::string> country;
        bool operator==(const Prefill&) const = default;
    };
    struct Openings {
        std::string title;
        std::string note;
        std::vector<Row> rows;
        std::optional<std::string> empty;
        std::string chosen;
        int64_t chosenCount = 0;
        Action plan;
        std::optional<Prefill> prefill;
        bool operator==(const Openings&) const = default;
    };
    struct Legend {
        NicheMap::ZoneLabel base;
        Hue hue = Hue::graphite;
        bool operator==(const Legend&) const = default;
    };
    // A callout with the box that fits its text.
    struct CalloutBox {
        NicheMap::Callout base;
        NicheRect box;
        bool operator==(const CalloutBox&) const = default;
    };
    struct DotView {
        NicheMap::Dot base;
        Hue hue = Hue::graphite;
        std::optional<CalloutBox> callout;
        bool operator==(const DotView&) const = default;
    };
    // A message drawn in the empty plot, at its anchor point and at most that wide.
    struct Empty {
        std::string text;
        double x = 0;
        double y = 0;
        double width = 0;
        bool operator==(const Empty&) const = default;
    };
    struct Map {
        std::string title;
        std::string note;
        double width = 0;
        double height = 0;
        NicheRect plot;
        std::vector<double> gridX;
        std::vector<double> gridY;
        std::vector<NicheMap::Tick> xTicks;
        std::vector<NicheMap::Tick> yTicks;
        NicheRect openGround;
        NicheRect crowded;
        std::vector<Legend> legends;
        std::string difficultyAxis;
        std::string popularityAxis;
        std::vector<DotView> dots;
        std::vector<NicheMap::Label> labels;
        std::vector<double> pending;
        std::optional<int64_t> selected;
        std::optional<Empty> empty;
        std::string summary;
        std::string summaryHint;
        bool running = false;
        double hitSlop = 5;
        std::optional<std::string> openGroundNote;
        bool operator==(const Map&) const = default;
    };
    struct IdeaRow {
        NicheIdeaRows::Row base;
        std::string planHelp;
        std::optional<Prefill> prefill;
        bool operator==(const IdeaRow&) const = default;
    };
    struct Ask {
        std::string title;
        bool primary = false;
        bool enabled = false;
        std::string note;
        bool operator==(const Ask&) const = default;
    };
    struct Ideas {
        std::string title;
        std::optional<std::string> byline;
        bool asking = false;
        int64_t skeletons = 3;
        std::vector<IdeaRow> rows;
        std::optional<std::string> lead;
        int64_t arrival = 0;
        std::optional<Ask> ask;
        std::optional<std::string> waiting;
        std::optional<std::string> problem;
        std::string planThisApp;
        bool operator==(const Ideas&) const = default;
    };
    struct Glyphs {
        Ph info = Ph::info;
        Ph caretDown = Ph::caretDown;
        Ph check = Ph::check;
        Ph warningCircle = Ph::warningCircle;
        Ph listMagnifyingGlass = Ph::listMagnifyingGlass;
        Ph lightbulb = Ph::lightbulb;
        Ph appStore = Ph::appStoreLogo;
        Ph googlePlay = Ph::googlePlayLogo;
        bool operator==(const Glyphs&) const = default;
    };
    struct View {
        std::string title;
        std::string lead;
        Controls controls;
        Map map;
        Openings openings;
        std::optional<Ideas> ideas;
        Glyphs glyphs;
        bool operator==(const View&) const = default;
    };

    // None when the niche page is not shown or there is no niche model.
    static std::optional<View> present(const AppModel& model, const NichePageState& state);
    // `today`: the day of the model's runtime.
    static View present(const NicheModel& niche, const NichePageState& state, const Day& today);
    static Controls controls(const NicheModel& niche, const Day& today);
    static std::string readHelp(const NicheModel& niche);
    // `width`: the page's map width; the height follows it.
    static Map map(const NicheModel& niche, const std::vector<NicheFinder::Phrase>& phrases, double width);
    static std::optional<CalloutBox> callout(const NicheFinder::Phrase& phrase, const NicheMap::Dot& dot,
                                             const NicheMap::Geometry& geometry);
    static Ideas ideas(const NicheModel& niche, const std::vector<NicheFinder::Phrase>& phrases);
    static Openings openings(const NicheModel& niche, const std::vector<NicheFinder::Phrase>& phrases,
                             const std::vector<int64_t>& order);
    // The ordinals of the listed openings, top to bottom, as the view lists them.
    static std::vector<int64_t> order(const NicheModel& niche, const NichePageState& state);
    // The entries of the "country" or "category" picker matching the query; none for another name.
    static std::optional<std::vector<Item>> items(std::string_view which, std::string_view query);
};

void to_json(JSON& json, const NichePresenter::Item& item);
void to_json(JSON& json, const NichePresenter::Country& country);
void to_json(JSON& json, const NichePresenter::Action& action);
void to_json(JSON& json, const NichePresenter::Progress& progress);
void to_json(JSON& json, const NichePresenter::Ending& ending);
void to_json(JSON& json, const NichePresenter::Controls& controls);
void to_json(JSON& json, const NichePresenter::Row& row);
void to_json(JSON& json, const NichePresenter::Prefill& prefill);
void to_json(JSON& json, const NichePresenter::Openings& openings);
void to_json(JSON& json, const NichePresenter::Legend& legend);
void to_json(JSON& json, const NichePresenter::CalloutBox& callout);
void to_json(JSON& json, const NichePresenter::DotView& dot);
void to_json(JSON& json, const NichePresenter::Empty& empty);
void to_json(JSON& json, const NichePresenter::Map& map);
void to_json(JSON& json, const NichePresenter::IdeaRow& row);
void to_json(JSON& json, const NichePresenter::Ask& ask);
void to_json(JSON& json, const NichePresenter::Ideas& ideas);
void to_json(JSON& json, const NichePresenter::Glyphs& glyphs);
void to_json(JSON& json, const NichePresenter::View& view);

}  // namespace quorvel
