#pragma once
// The window's sidebar as one view built from the model on each request: the app switcher head with
// its popover, the navigation rows in three groups, the bottom rows, the bug-report row and the
// appearance choices. It keeps no state; the session owns the recent list it is given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Chrome/SidebarLayout.h"
#include "QuorvelModels/Chrome/SwitcherList.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

class AppModel;

struct SidebarPresenter {
    struct Switcher {
        std::optional<std::string> name;
        std::string addApp;
        std::optional<std::string> iconStore;  // stored text of the first app's store
        std::optional<std::string> iconStoreID;
        std::optional<std::string> stage;
        std::string help;
        Ph caret = Ph::caretUpDown;
        bool operator==(const Switcher&) const = default;
    };
    struct Row {
        std::string item;
        std::string title;
        Ph glyph = Ph::question;
        bool chosen = false;
        std::optional<int64_t> count;  // the keywords row only
        std::optional<int64_t> badge;  // the to-do row only
        std::string help;
        bool operator==(const Row&) const = default;
    };
    struct Appearance {
        std::string value;
        std::string label;
        Ph glyph = Ph::circleHalf;
        bool operator==(const Appearance&) const = default;
    };
    struct Choice {
        std::string id;
        std::string name;
        std::string detail;
        bool notOut = false;
        std::optional<int64_t> topTen;
        std::optional<std::string> topTenHelp;
        bool current = false;
        std::optional<std::string> iconStore;
        std::optional<std::string> iconStoreID;
        bool operator==(const Choice&) const = default;
    };
    struct Action {
        std::string title;
        Ph glyph = Ph::plus;
        bool operator==(const Action&) const = default;
    };
    struct Popover {
        std::string yourApps;
        std::vector<Choice> mine;
        std::string recentTitle;
        std::vector<Choice> recent;
        std::optional<std::string> seeAll;
        std::optional<std::string> seeAllHelp;
        std::string searchPrompt;
        std::string clearSearch;
        Ph searchGlyph = Ph::magnifyingGlass;
        Ph clearGlyph = Ph::x;
        Ph seeAllGlyph = Ph::caretRight;
        Action addApp;
        Action planApp;
        std::string help;
        std::string notOutChip;
        std::string inTopTen;
        bool operator==(const Popover&) const = default;
    };
    struct View {
        Switcher switcher;
        Popover popover;
        std::vector<Row> rows;
        std::string improve;
        std::vector<Row> improveRows;
        std::optional<std::string> note;
        std::string newApp;
        std::vector<Row> newAppRows;
        std::vector<Row> bottomRows;
        Row reportBug;
        std::string appearanceLabel;
        std::vector<Appearance> appearance;
        bool operator==(const View&) const = default;
    };
    struct Found {
        std::string query;  // as received
        std::vector<Choice> choices;
        std::optional<std::string> more;
        std::optional<std::string> none;
        bool operator==(const Found&) const = default;
    };

    static View present(const AppModel& model, const std::vector<std::string>& recent);
    static Popover popover(const AppModel& model, const std::vector<std::string>& recent);
    static Found search(const AppModel& model, std::string_view query);
    static SwitcherList::Entry describe(const Product& product, const AppModel& model);
    static Choice choice(const SwitcherList::Entry& entry);
    // The switcher entries of the user's own products, in model order.
    static std::vector<SwitcherList::Entry> mine(const AppModel& model);
    // Shows the page of a sidebar item (the overview and launch plan through selectProduct).
    static void open(AppModel& model, SidebarLayout::Item item);
};

void to_json(JSON& json, const SidebarPresenter::Switcher& switcher);
void to_json(JSON& json, const SidebarPresenter::Row& row);
void to_json(JSON& json, const SidebarPresenter::Appearance& appearance);
void to_json(JSON& json, const SidebarPresenter::Choice& choice);
void to_json(JSON& json, const SidebarPresenter::Action& action);
void to_json(JSON& json, const SidebarPresenter::Popover& popover);
void to_json(JSON& json, const SidebarPresenter::View& view);
void to_json(JSON& json, const SidebarPresenter::Found& found);

}  // namespace quorvel
