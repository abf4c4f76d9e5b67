/*
 * Describes the reviews page as a tree of plain values with View at its root, built from models
 * that are passed in by const reference and so only read. Parts that may be missing are optionals
 * or empty vectors, and the rest always have a value. Equality is member by member through the
 * whole tree, so one changed text in one row makes two views unequal. A finished view leaves
 * either through the to_json overloads or through write. Nested types come before the types that
 * hold them, because members held by value need a complete type.
 */
#pragma once
// The view of the reviews page: the reviews of the own app on screen (Apple apps of one store id
// share the App Store entry's page), with its refresh block, notes, filter menus and one row per
// shown review carrying its composer, reply or answer button. Keeps no state; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

// Forward declarations are enough here because both models appear only as reference parameters;
// this keeps their headers out of every includer.
class AppModel;
class ReviewsModel;

struct ReviewsPresenter {
    // The idle and the working text travel together with busy, so the reader of the view picks one
    // without another request. A default value is idle and enabled.
    struct Refresh {
        std::string title;
        std::string working;
        bool busy = false;
        bool enabled = true;
        std::string help;
        std::optional<std::string> read;
        bool operator==(const Refresh&) const = default;
    };
    struct Empty {
        Ph glyph = Ph::chatCircle;
        std::string text;
        std::optional<std::string> action;
        bool operator==(const Empty&) const = default;
    };
    struct Note {
        std::string text;
        std::optional<std::string> action;
        bool operator==(const Note&) const = default;
    };
    // The value is text in the star menu too, although the reviewsFilter request declares its
    // stars parameter as an integer.
    struct Item {
        std::string value;
        std::string label;
        bool operator==(const Item&) const = default;
    };
    struct Menu {
        Ph glyph = Ph::star;
        std::string title;
        std::string all;
        std::vector<Item> items;
        // Unset and an empty string are different states here, and the comparison tells them
        // apart.
        std::optional<std::string> chosen;
        bool operator==(const Menu&) const = default;
    };
    // The star menu is always present, while the places menu can be missing. Here unansweredOnly
    // is a definite yes or no; in the filter request it may be left out, which is a third state.
    struct Controls {
        std::string all;
        std::string unanswered;
        bool unansweredOnly = false;
        std::optional<Menu> places;
        Menu stars;
        bool operator==(const Controls&) const = default;
    };
    struct Composer {
        std::string draft;
        std::string placeholder;
        std::string publicOn;
        std::string counter;
        bool over = false;
        std::string cancel;
        std::string send;
        std::string sending;
        bool busy = false;
        // Starts as false, unlike the enabled flags of the other controls, so a composer whose
        // builder sets nothing cannot be sent.
        bool canSend = false;
        std::string help;
        std::string question;
        std::string message;
        bool operator==(const Composer&) const = default;
    };
    struct Delete {
        std::string title;
        std::string working;
        bool busy = false;
        bool enabled = true;
        std::string question;
        std::string message;
        std::string cancel;
        bool operator==(const Delete&) const = default;
    };
    struct Reply {
        std::string label;
        std::optional<std::string> date;
        std::optional<std::string> pending;
        std::string edit;
        bool editEnabled = true;
        // The underscore is needed because delete is a C++ keyword and cannot name a member. Unset
        // means the reply carries no delete control, which differs from one that is present with
        // enabled false.
        std::optional<Delete> delete_;  // "delete"
        std::string help;
        std::string body;
        bool operator==(const Reply&) const = default;
    };
    struct Button {
        std::string title;
        bool enabled = true;
        std::string help;
        bool operator==(const Button&) const = default;
    };
    // The type does not make composer, reply and answer exclude one another, so whoever fills a
    // row has to keep the combination sensible. The error is a separate optional and can stand
    // beside any of them.
    struct Row {
        std::string id;
        int64_t rating = 0;
        std::string outOf;
        std::optional<std::string> title;
        std::string meta;
        std::optional<std::string> body;
        std::string author;
        std::optional<Composer> composer;
        std::optional<Reply> reply;
        std::optional<Button> answer;
        std::optional<std::string> error;
        bool operator==(const Row&) const = default;
    };
    struct List {
        std::string title;
        std::string showAll;
        std::string showLess;
        std::optional<std::string> showMore;
        // Separate from rows, since an empty vector alone carries no text to show in its place.
        std::optional<std::string> noneInFilter;
        std::vector<Row> rows;
        bool operator==(const List&) const = default;
    };
    // Every member has a default, so a View carries the full set without anyone filling it in.
    struct Glyphs {
        Ph arrowsClockwise = Ph::arrowsClockwise;
        Ph warning = Ph::warning;
        Ph info = Ph::info;
        Ph star = Ph::star;
        Ph caretDown = Ph::caretDown;
        Ph funnel = Ph::funnel;
        Ph arrowBendUpLeft = Ph::arrowBendUpLeft;
        // The member name is shorter than the icon's own name here and for the hourglass, so look
        // icons up by the Ph value.
        Ph globe = Ph::globeHemisphereWest;
        Ph hourglass = Ph::hourglassMedium;
        Ph paperPlaneTilt = Ph::paperPlaneTilt;
        Ph warningCircle = Ph::warningCircle;
        bool operator==(const Glyphs&) const = default;
    };
    // A default View has app id 0, empty texts, the glyphs and no optional part.
    struct View {
        int64_t appID = 0;
        std::string eyebrow;
        std::string title;
        std::string lead;
        std::optional<Refresh> refresh;
        std::optional<Empty> empty;
        std::vector<Note> notes;
        std::optional<std::string> playWeek;
        std::optional<Controls> controls;
        std::optional<List> list;
        Glyphs glyphs;
        bool operator==(const View&) const = default;
    };

    // Nothing unless the reviews page is shown and the model holds the shown app's holder.
    static std::optional<View> present(const AppModel& model);
    // The view of the loaded holder app, at `now` in the calendar.
    static View view(const ReviewsModel& reviews, const TrackedApp& holder, Instant now,
                     const Calendar& calendar);
    // The label of a place: a language name on Google Play, flag and country name on the Apple stores.
    static std::string placeName(const std::string& place, Store store);
    // The time and calendar come in as arguments, as they do for view; passing one now to all rows
    // keeps their dates relative to the same moment.
    static Row row(const StoreReview& review, const ReviewsModel& reviews, Store store, Instant now,
                   const Calendar& calendar);
};

// These overloads sit in the namespace that encloses ReviewsPresenter, so argument-dependent
// lookup finds them for its nested types.
void to_json(JSON& json, const ReviewsPresenter::Refresh& refresh);
void to_json(JSON& json, const ReviewsPresenter::Empty& empty);
void to_json(JSON& json, const ReviewsPresenter::Note& note);
void to_json(JSON& json, const ReviewsPresenter::Item& item);
void to_json(JSON& json, const ReviewsPresenter::Menu& menu);
void to_json(JSON& json, const ReviewsPresenter::Controls& controls);
void to_json(JSON& json, const ReviewsPresenter::Composer& composer);
void to_json(JSON& json, const ReviewsPresenter::Delete& remove);
void to_json(JSON& json, const ReviewsPresenter::Reply& reply);
void to_json(JSON& json, const ReviewsPresenter::Button& button);
void to_json(JSON& json, const ReviewsPresenter::Row& row);
void to_json(JSON& json, const ReviewsPresenter::List& list);
void to_json(JSON& json, const ReviewsPresenter::Glyphs& glyphs);
// A field added to any of the structs concerns this path and write alike, since both put out the
// same view.
void to_json(JSON& json, const ReviewsPresenter::View& view);
// The view as the answer's text, without a value tree.
void write(JSONStream& out, const ReviewsPresenter::View& view);

}  // namespace quorvel
