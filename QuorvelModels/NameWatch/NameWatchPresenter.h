#pragma once
// The view of the name watch page: the stored page content turned into the records the web page
// draws, with the texts only the view needs, the glyphs and the state of the follow control. Keeps
// no state; runs on the main thread, reading the model synchronously.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/AppModel/NameWatchPage.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Shared/FollowState.h"

namespace quorvel {

class AppModel;

struct NameWatchPresenter {
    // A half-open range of day indexes, written [first, end].
    using Pair = NameWatchPage::Range;

    struct Follow {
        std::string title;
        std::string help;
        std::string following;
        std::string followingHelp;
        bool followed = false;
        bool adding = false;
        bool waiting = false;
        Ph plus = Ph::plus;
        Ph check = Ph::check;
        bool operator==(const Follow&) const = default;
    };
    struct Link {
        std::string url;
        std::string title;
        std::string help;
        Ph glyph = Ph::arrowSquareOut;
        bool operator==(const Link&) const = default;
    };
    struct Action {
        std::string title;
        std::string help;
        bool operator==(const Action&) const = default;
    };
    struct Told {
        std::string text;
        std::string settings;
        Ph glyph = Ph::bell;
        bool operator==(const Told&) const = default;
    };
    using Card = NameWatchPage::Card;
    struct Strip {
        std::string id;
        std::string countryName;
        std::string note;
        std::string term;
        std::vector<Card> cards;
        std::optional<std::string> absent;
        bool operator==(const Strip&) const = default;
    };
    struct Lane {
        std::string name;
        bool isYou = false;
        std::vector<Pair> out;
        bool operator==(const Lane&) const = default;
    };
    using FirstSeen = NameWatchPage::FirstSeen;
    struct Chart {
        std::string id;
        std::string countryName;
        std::string start;
        std::string end;
        // Per shown day: the rank; 0 when not in the top; none when not searched.
        std::vector<std::optional<int64_t>> yours;
        std::vector<std::optional<int64_t>> theirs;
        std::vector<Pair> yourRuns;
        std::vector<Pair> theirRuns;
        std::optional<FirstSeen> firstSeen;
        std::vector<Lane> lanes;
        bool unsearched = false;
        std::string summary;
        bool operator==(const Chart&) const = default;
    };
    struct ChartPanel {
        std::string title;
        std::string yourName;
        std::string theirName;
        std::string notInTopFive;
        std::string notSearched;
        std::vector<Chart> charts;
        bool operator==(const ChartPanel&) const = default;
    };
    struct Content {
        std::optional<int64_t> appID;
        std::string store;  // the stored text of the user's app's store
        std::string storeID;
        std::string title;
        std::string lead;
        Follow follow;
        std::optional<Link> listing;
        std::optional<Action> dismiss;
        std::vector<Strip> strips;
        std::optional<ChartPanel> chart;
        std::optional<Told> told;
        std::optional<std::string> empty;
        Ph emptyGlyph = Ph::binoculars;
        std::string new_;  // "new"
        Ph magnifier = Ph::magnifyingGlass;
        bool operator==(const Content&) const = default;
    };
    struct View {
        std::string back;
        Ph backGlyph = Ph::caretLeft;
        std::optional<Content> page;  // none while the page is still loading
        bool operator==(const View&) const = default;
    };

    // Nothing unless the name watch page is shown, and nothing while it is not loaded and the model
    // reports a problem.
    static std::optional<View> present(const AppModel& model);
    // The page's two actions, as the model does them (AppModel's followNameWatch() and
    // dismissNameWatch()).
    static void followNameWatch(AppModel& model);
    static void dismissNameWatch(AppModel& model);
    static Content content(const NameWatchPage& page, const FollowState& followState);
    static Chart chart(const NameWatchPage::Chart& chart);
};

void to_json(JSON& json, const NameWatchPresenter::Pair& pair);
void to_json(JSON& json, const NameWatchPresenter::Follow& follow);
void to_json(JSON& json, const NameWatchPresenter::Link& link);
void to_json(JSON& json, const NameWatchPresenter::Action& action);
void to_json(JSON& json, const NameWatchPresenter::Told& told);
void to_json(JSON& json, const NameWatchPresenter::Card& card);
void to_json(JSON& json, const NameWatchPresenter::Strip& strip);
void to_json(JSON& json, const NameWatchPresenter::Lane& lane);
void to_json(JSON& json, const NameWatchPresenter::FirstSeen& firstSeen);
void to_json(JSON& json, const NameWatchPresenter::Chart& chart);
void to_json(JSON& json, const NameWatchPresenter::ChartPanel& panel);
void to_json(JSON& json, const NameWatchPresenter::Content& content);
void to_json(JSON& json, const NameWatchPresenter::View& view);

}  // namespace quorvel
