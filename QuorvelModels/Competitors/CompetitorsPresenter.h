/*
 * Declares value structs that hold finished texts and flags, the functions that fill them from the
 * model or a reading, and their JSON writers. present builds a whole View, with Actions and
 * Changes nested in it, while history is asked separately for one store id and groups the same
 * Change rows by day. The defaulted comparisons go member by member, so two results are equal only
 * if everything the page would show is equal.
 */
#pragma once
// The competitors page: the apps found in the measured top 10s of the app on screen with their
// follow buttons, the follow-in-a-run block, the listing changes of the followed competitors, and
// one competitor's whole listing history. Keeps no state; runs on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelModels/AppModel/FollowRun.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {
class AppModel;
}  // namespace quorvel

namespace quorvel::CompetitorsPresenter {

// One row of the found list. The store id identifies the app in follow requests.
struct Found {
    std::string storeID;
    std::string store;
    std::string name;
    std::optional<std::string> rating;
    // Set only when a rating trend has a month to compare with, and then together with ratingHue.
    std::optional<std::string> ratingChange;
    std::optional<Hue> ratingHue;
    std::optional<std::string> ratingHelp;
    std::string why;
    std::string best;
    bool following = false;
    bool adding = false;
    // The same in every row of a view, unlike following and adding, which are about this app.
    bool waiting = false;
    std::string followHelp;
    std::string theirKeywordsHelp;
    bool operator==(const Found&) const = default;
};

// While a run goes on only working and stop are set. Otherwise top and topDone exclude each other,
// as do all and allDone; both top fields are absent when there is no close competitor.
struct Actions {
    struct Button {
        std::string title;
        std::string help;
        bool operator==(const Button&) const = default;
    };
    std::optional<std::string> working;
    std::optional<std::string> stop;
    std::optional<Button> top;
    std::optional<std::string> topDone;
    std::optional<Button> all;
    std::optional<std::string> allDone;
    bool operator==(const Actions&) const = default;
};

// One listing change, used both in the page's rows and in the history sheet.
struct Change {
    std::string id;
    std::string storeID;
    std::string store;
    std::string name;
    std::string field;
    // At most five upper-cased codes, matched by index with countryNames; more and moreHelp cover
    // the case of further countries.
    std::vector<std::string> countries;
    std::vector<std::string> countryNames;
    std::optional<std::string> more;
    std::optional<std::string> moreHelp;
    std::string day;
    std::optional<std::string> before;
    std::optional<std::string> after;
    // Takes the place of before and after when the change is not shown as words.
    std::optional<std::string> without;
    std::string help;
    bool operator==(const Change&) const = default;
};

struct History {
    std::string storeID;
    std::string store;
    std::string name;
    std::string count;
    std::string help;
    bool operator==(const History&) const = default;
};

// rows and histories are complete lists; shown and appsShown say how many of each to start with.
// empty and emptyGlyph are set together.
struct Changes {
    std::string title;
    std::optional<std::string> detail;
    std::optional<std::string> showAll;
    std::string showLess;
    // The presenter overwrites this with its own constant, so changing the default alone does not
    // alter the page.
    int64_t shown = 6;
    std::optional<std::string> empty;
    std::optional<Ph> emptyGlyph;
    std::vector<Change> rows;
    std::string byApp;
    std::vector<History> histories;
    std::optional<std::string> historiesShowAll;
    int64_t appsShown = 6;
    bool operator==(const Changes&) const = default;
};

struct View {
    struct Glyphs {
        Ph check = Ph::check;
        Ph plus = Ph::plus;
        Ph binoculars = Ph::binoculars;
        Ph caretRight = Ph::caretRight;
        bool operator==(const Glyphs&) const = default;
    };
    std::string eyebrow;
    std::string title;
    std::string lead;
    // Absent when no app was found.
    std::optional<Actions> actions;
    // Absent when the reading carries no listing changes.
    std::optional<Changes> changes;
    std::optional<std::string> empty;
    std::optional<Ph> emptyGlyph;
    std::optional<std::string> listTitle;
    std::optional<std::string> showAll;
    std::string showLess;
    int64_t shown = 10;
    std::optional<std::string> showMore;
    // Left empty whenever the empty message is set.
    std::vector<Found> found;
    std::string notInTheList;
    std::string addByLink;
    std::string follow;
    std::string following;
    std::string adding;
    std::string followingHelp;
    std::string theirKeywords;
    Glyphs glyphs;
    bool operator==(const View&) const = default;
};

// Always names its app and its reading state, even with no days to list; empty then holds the
// message.
struct HistorySheet {
    // Shares its name with the calendar day type, which it hides inside HistorySheet; here it is a
    // heading with its changes.
    struct Day {
        std::string label;
        std::vector<Change> changes;
        bool operator==(const Day&) const = default;
    };
    std::string storeID;
    std::string store;
    std::string name;
    std::string eyebrow;
    std::string done;
    std::string reading;
    std::optional<std::string> empty;
    Ph emptyGlyph = Ph::clockCounterClockwise;
    std::vector<Day> days;
    bool operator==(const HistorySheet&) const = default;
};

// Nothing unless the competitors page is shown with the reading of the app on screen.
std::optional<View> present(const AppModel& model);
// Nothing if storeID is not among the followed competitors of the loaded reading.
std::optional<HistorySheet> history(const AppModel& model, const std::string& storeID);

// Passing a run gives the progress form and makes the ranking unnecessary; isFollowed is not
// called then.
Actions actions(const MeasuredCompetitors& reading, const std::optional<FollowRun>& run,
                const std::function<bool(const FoundCount&)>& isFollowed);
Changes changes(const RivalChanges& changes);
Change change(const RivalChange& change);

// Overloads in the namespace of the types they write, where argument-dependent lookup finds them.
void to_json(JSON& json, const Found& found);
void to_json(JSON& json, const Actions::Button& button);
void to_json(JSON& json, const Actions& actions);
void to_json(JSON& json, const Change& change);
void to_json(JSON& json, const History& history);
void to_json(JSON& json, const Changes& changes);
void to_json(JSON& json, const View& view);
void to_json(JSON& json, const HistorySheet::Day& day);
void to_json(JSON& json, const HistorySheet& sheet);

}  // namespace quorvel::CompetitorsPresenter
