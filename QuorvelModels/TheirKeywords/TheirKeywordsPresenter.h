#pragma once
// The competitor keywords sheet: the terms a competitor shows for in one country of the own app,
// beside the own app's place, with the country chooser, the run's progress and its ending. Keeps no
// state; main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Keywords/KeywordsPresenter+Cells.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Chooser.h"
#include "QuorvelModels/Shared/ViewOutcome.h"

namespace quorvel {

class AppModel;
class TheirKeywordsModel;

namespace TheirKeywordsPresenter {

struct Start {
    std::string title;
    bool enabled = false;
    std::string help;
    bool operator==(const Start&) const = default;
};

struct Note {
    std::string text;
    std::string help;
    bool operator==(const Note&) const = default;
};

struct Column {
    std::string title;
    std::optional<std::string> help;
    bool operator==(const Column&) const = default;
};

struct Row {
    std::string id;
    std::string term;
    std::string source;
    KeywordsPresenter::Position their;
    KeywordsPresenter::Position yours;
    KeywordsPresenter::Popularity popularity;
    std::optional<KeywordsPresenter::Difficulty> difficulty;
    std::string difficultyUnknown;
    std::optional<std::string> tracked;
    std::string track;
    bool adding = false;
    std::string addingWord;
    std::string help;
    bool operator==(const Row&) const = default;
};

struct List {
    std::string title;
    std::string detail;
    std::string showAll;
    std::string showLess;
    std::optional<std::string> empty;
    std::vector<Column> columns;
    std::vector<Row> rows;
    bool operator==(const List&) const = default;
};

struct View {
    struct Glyphs {
        Ph magnifyingGlass = Ph::magnifyingGlass;
        Ph listMagnifyingGlass = Ph::listMagnifyingGlass;
        Ph check = Ph::check;
        Ph checkCircle = Ph::checkCircle;
        Ph plus = Ph::plus;
        Ph warningCircle = Ph::warningCircle;
        Ph caretUpDown = Ph::caretUpDown;
        Ph question = Ph::question;
        bool operator==(const Glyphs&) const = default;
    };
    std::string eyebrow;
    std::string store;
    std::string storeID;
    std::string name;
    std::string done;
    std::string lead;
    std::string country;
    std::vector<OnboardingPresenter::Country> countries;
    bool countryEnabled = true;
    std::string countryHelp;
    std::optional<std::string> working;
    std::optional<Start> start;
    std::optional<Note> searchedToday;
    std::optional<std::string> stop;
    std::optional<std::string> ending;
    std::optional<ViewOutcome> notice;
    std::optional<List> list;
    std::optional<std::string> nothingYet;
    bool loading = false;
    Glyphs glyphs;
    bool operator==(const View&) const = default;
};

// The ideas page's menu of the followed competitors on screen, which opens one's sheet.
struct Menu {
    struct Item {
        std::string storeID;
        std::string name;
        bool operator==(const Item&) const = default;
    };
    std::string title;
    std::string help;
    std::vector<Item> items;
    Ph binoculars = Ph::binoculars;
    Ph caretDown = Ph::caretDown;
    bool operator==(const Menu&) const = default;
};

// Nothing without a sheet or while the model names no competitor.
std::optional<View> present(const std::shared_ptr<TheirKeywordsModel>& sheet, const AppModel& owner);
// Nothing when no followed competitor is on screen.
std::optional<Menu> menu(const AppModel& model);

void to_json(JSON& json, const Start& start);
void to_json(JSON& json, const Note& note);
void to_json(JSON& json, const Column& column);
void to_json(JSON& json, const Row& row);
void to_json(JSON& json, const List& list);
void to_json(JSON& json, const View& view);
void to_json(JSON& json, const Menu::Item& item);
void to_json(JSON& json, const Menu& menu);

}  // namespace TheirKeywordsPresenter

}  // namespace quorvel
