#pragma once
// The keyword table page: every keyword the shown app tracks in the current store, one row per
// keyword and country, with filter tabs and their counts, a country menu, a tag filter, a text query,
// sortable headings and, with the day's read model, the grid of concepts by country.
//
// Pure functions on the main actor. The only state they change is the table choices they are given:
// a chosen tag that no note of the app's keywords carries any more is cleared there.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Search/KeywordNotes.h"
#include "QuorvelModels/Keywords/KeywordsPresenter+Cells.h"
#include "QuorvelModels/Keywords/KeywordsTable.h"
#include "QuorvelModels/Overview/OverviewPresenter+Cells.h"
#include "QuorvelModels/Shared/KeywordFilter.h"

namespace quorvel {

class AppModel;

namespace KeywordsPresenter {

struct Tab {
    std::string filter{};  // the word "keywordsChoose" takes back
    std::string title{};
    bool chosen = false;
    bool operator==(const Tab&) const = default;
};

struct CountryMenu {
    struct Item {
        std::string code{};
        std::string label{};
        bool operator==(const Item&) const = default;
    };
    std::string label{};
    std::string all{};
    std::vector<Item> items{};
    std::optional<std::string> chosen{};
    bool operator==(const CountryMenu&) const = default;
};

struct Tags {
    std::string all{};
    std::string allHelp{};
    std::string filterHelp{};
    std::vector<std::string> items{};
    std::optional<std::string> chosen{};
    int64_t folded = 10;
    std::string showAll{};
    std::string showLess{};
    bool operator==(const Tags&) const = default;
};

struct Heading {
    std::string column{};
    std::string title{};
    std::optional<std::string> help{};
    bool sorted = false;
    bool ascending = true;
    std::string sortHelp{};
    bool operator==(const Heading&) const = default;
};

struct Row {
    int64_t phraseID = 0;
    std::string keyword{};
    std::optional<std::string> note{};
    std::string flag{};
    std::string country{};
    Position position{};
    OverviewPresenter::Change change{};
    std::string best{};
    std::optional<Difficulty> difficulty{};
    Popularity popularity{};
    bool operator==(const Row&) const = default;
};

struct Grid {
    struct Column {
        std::string code{};  // upper case
        std::string name{};
        bool operator==(const Column&) const = default;
    };
    struct Row {
        int64_t conceptID = 0;
        std::string concept_{};  // sent as "concept"
        std::optional<std::string> locals{};
        std::vector<std::optional<Cell>> cells{};  // one per column; null where not tracked
        bool operator==(const Row&) const = default;
    };
    struct Legend {
        std::string notTracked, notInFirst, cap, corrects, provisional, noMeasure, notTrackedHelp;
        bool operator==(const Legend&) const = default;
    };
    std::string title{};
    std::string detail{};
    std::string keyword{};
    std::vector<Column> columns{};
    std::vector<Row> rows{};
    Legend legend{};
    bool operator==(const Grid&) const = default;
};

struct View {
    std::string eyebrow{};
    std::string title{};
    std::string lead{};
    std::string findAndAdd{};
    std::optional<std::string> empty{};
    std::vector<Tab> tabs{};
    std::optional<CountryMenu> countries{};
    std::string query{};
    std::string searchPrompt{};
    bool layouts = false;
    std::string asList{};
    std::string byCountry{};
    std::optional<Tags> tags{};
    std::optional<Hint> hint{};
    std::vector<Heading> headings{};
    std::vector<Row> rows{};
    std::optional<Grid> grid{};
    std::optional<std::string> noneInFilter{};
    std::string measuredHow{};
    std::string difficultyUnknown{};
    bool operator==(const View&) const = default;
};

// What the page is built from, once the page, the app and the reads have been checked.
struct Reads {
    const OverviewModel& overview;
    const TodayModel* today;  // only the overview's app's
    const KeywordNotes& notes;
    std::optional<std::string> country;  // the remembered country
    KeywordFilter filter;
};

// None unless the keyword table is the page shown for the current app and its overview is loaded.
std::optional<View> present(AppModel& model, KeywordsTable& choices);
// The view of checked reads; may clear choices.tag.
View view(const Reads& reads, KeywordsTable& choices);

Row row(const KeywordRow& row, Store store, const KeywordNotes& notes);
Grid grid(const TodayModel& today, Store store);
// "all", "topTen", "ranked", "notRanked" or "segment:<raw value>", and back; any other word is all.
KeywordFilter filter(std::string_view word);
std::string key(KeywordFilter filter);
// Sets the model's keyword filter to `word`'s (filter()) and its keyword country (an empty one: every
// country), each only when given, the filter first.
void choose(AppModel& model, const std::optional<std::string>& word,
            const std::optional<std::string>& country);

// The rows the page draws of a long table or grid: those from `from` up to (not including) `to`.
struct RowSpan {
    size_t from = 0;
    size_t to = 0;
    bool operator==(const RowSpan&) const = default;
};
// The spans asked of the table's rows and the grid's, each where asked. A list written with a span
// holds only the rows in it, and says how many rows there are in all ("rowCount") and where its
// first one stands ("rowsFrom"); a list asked without one is written whole, as always.
struct RowSpans {
    std::optional<RowSpan> rows{};
    std::optional<RowSpan> grid{};
    bool operator==(const RowSpans&) const = default;
};

// The view as a tree, or written straight as text: the same bytes either way.
void to_json(JSON& json, const View& view);
void write(JSONStream& out, const View& view);
// view(reads, choices) written straight into `out`, each row written as it is made instead of kept:
// the same text as write(out, view(reads, choices)), and the same change to choices.
void write(JSONStream& out, const Reads& reads, KeywordsTable& choices, const RowSpans& spans = {});
// present() written the same way: null when there is no view.
void writePresented(JSONStream& out, AppModel& model, KeywordsTable& choices, const RowSpans& spans = {});

}  // namespace KeywordsPresenter

}  // namespace quorvel
