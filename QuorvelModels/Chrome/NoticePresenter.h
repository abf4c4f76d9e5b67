#pragma once
// The strip every screen carries: the failure shown until closed, the short notice, and the problem
// that keeps the shown page from loading, with its retry. Always a record, even an empty one.
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

class AppModel;

struct NoticePresenter {
    struct Notices {
        std::optional<std::string> failure;
        std::optional<std::string> notice;
        std::optional<std::string> problem;
        // What a page that has no view yet shows in its place: the problem that kept it from loading
        // (the database's or its own, never another page's or the daily measurement's), or, with no
        // app on screen to show it for (or none at all), how to choose one.
        std::optional<std::string> pageProblem;
        std::optional<std::string> noApp;
        bool canRetry = false;  // the model has its runtime
        std::string tryAgain;
        std::string close;
        std::string notYet;  // what the page shows in place of a page the server has not chosen
        Ph warningCircle = Ph::warningCircle;
        Ph warning = Ph::warning;
        Ph x = Ph::x;

        bool operator==(const Notices&) const = default;
    };

    static Notices present(const AppModel& model);
};

// The optional texts only when set; glyphs as code points.
void to_json(JSON& json, const NoticePresenter::Notices& notices);

}  // namespace quorvel
