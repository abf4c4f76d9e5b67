#pragma once
// The frame of everything the page draws: the first-run flow or the main window, and whether the
// main window has a page to draw. It lives beside the first-run flow, whose shown state it reads.
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

class AppModel;

struct RootPresenter {
    struct Root {
        std::string mode;    // "onboarding" or "main"
        bool drawn = false;  // a page is shown; always false while onboarding

        bool operator==(const Root&) const = default;
    };

    // The first-run flow while the model's flow is shown (which makes the change watch follow it),
    // else the main window.
    static Root present(const AppModel& model);
    // The root when the first-run flow is, or is not, shown.
    static Root present(const AppModel& model, bool onboardingShown);
};

void to_json(JSON& json, const RootPresenter::Root& root);

}  // namespace quorvel
