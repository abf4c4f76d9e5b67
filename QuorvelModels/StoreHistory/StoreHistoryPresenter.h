#pragma once
// The view of the store history page: the traffic the store itself reports for the app on screen,
// by day and by month with its search terms, and what the web archive kept of its store page with
// the state of reading it. Keeps no state; main thread only.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/HistorySource.h"
#include "QuorvelCore/Records/Listings/HistoryStatus.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

class AppModel;

struct StoreHistoryPresenter {
    struct State {
        std::string sentence;
        std::string tone;  // "gain", "amber" or "graphite"
        bool operator==(const State&) const = default;
    };
    struct Point {
        std::string day;
        int64_t value = 0;
        bool operator==(const Point&) const = default;
    };
    struct Month {
        std::string month;
        std::vector<std::string> values;
        bool operator==(const Month&) const = default;
    };
    struct Term {
        std::string term;
        std::string visitors;
        std::string acquisitions;
        bool operator==(const Term&) const = default;
    };
    struct Traffic {
        std::string title;
        std::string detail;
        std::optional<State> state;
        std::string label;
        std::vector<Point> days;
        std::string monthTitle;
        std::vector<std::string> columns;
        std::vector<Month> months;
        std::optional<std::string> note;
        std::optional<std::string> termsTitle;
        std::optional<std::string> termsEmpty;
        std::optional<std::vector<Term>> terms;
        std::string termTitle;
        bool operator==(const Traffic&) const = default;
    };
    struct Button {
        std::string title;
        std::string help;
        bool enabled = true;
        bool operator==(const Button&) const = default;
    };
    struct Outcome {
        std::string message;
        bool succeeded = false;
        Ph glyph = Ph::checkCircle;
        bool operator==(const Outcome&) const = default;
    };
    struct Change {
        std::string day;
        std::string field;
        std::optional<std::string> old;
        std::string new_;  // "new"
        bool operator==(const Change&) const = default;
    };
    struct Archive {
        std::string title;
        std::optional<std::string> detail;
        std::optional<State> state;
        std::optional<std::string> reading;
        std::string stop;
        std::optional<std::string> left;
        std::optional<Button> readTheRest;
        std::optional<Outcome> outcome;
        std::optional<std::string> noChange;
        std::vector<Change> changes;
        std::string added;
        bool operator==(const Archive&) const = default;
    };
    struct View {
        std::string eyebrow;
        std::string title;
        std::string lead;
        std::optional<Traffic> traffic;
        Archive archive;
        bool operator==(const View&) const = default;
    };
    // A read of the web archive under way, or the end of the last one, for one app.
    struct Reading {
        int64_t done = 0;
        int64_t total = 0;
        bool operator==(const Reading&) const = default;
    };

    // Nothing unless the store history page is shown with the model of the app on screen.
    static std::optional<View> present(const AppModel& model);
    // The model's reading of the web archive for the page's app: started, or stopped (AppModel's
    // readArchiveNow() and stopArchive()).
    static void readArchiveNow(AppModel& model);
    static void stopArchive(AppModel& model);
    // The view of a loaded model. `accounts` are the stores with a developer account; a source that
    // never recorded a state reads as not connected when its store has none.
    static View view(const StoreHistoryModel& model, const std::set<Store>& accounts,
                     const std::optional<Reading>& reading, const std::optional<Outcome>& outcome);
    static std::optional<State> state(const std::optional<HistoryStatus>& status, HistorySource source);
};

void to_json(JSON& json, const StoreHistoryPresenter::State& state);
void to_json(JSON& json, const StoreHistoryPresenter::Point& point);
void to_json(JSON& json, const StoreHistoryPresenter::Month& month);
void to_json(JSON& json, const StoreHistoryPresenter::Term& term);
void to_json(JSON& json, const StoreHistoryPresenter::Traffic& traffic);
void to_json(JSON& json, const StoreHistoryPresenter::Button& button);
void to_json(JSON& json, const StoreHistoryPresenter::Outcome& outcome);
void to_json(JSON& json, const StoreHistoryPresenter::Change& change);
void to_json(JSON& json, const StoreHistoryPresenter::Archive& archive);
void to_json(JSON& json, const StoreHistoryPresenter::View& view);

}  // namespace quorvel
