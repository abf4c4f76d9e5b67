#pragma once
// The to-do page's view and actions: the page of the app in view, built from the to-do model, and
// the page's controls carried out against the page as it is when the request arrives. Keeps no
// state; runs on the main thread.
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/NextSteps/ToDoPage.h"

namespace quorvel {

class AppModel;
class JSONStream;

struct NextStepsPresenter {
    // The icon-font glyphs the page draws.
    struct Glyphs {
        Ph check = Ph::check;
        Ph caretRight = Ph::caretRight;
        Ph hourglass = Ph::hourglassMedium;
        Ph eyeSlash = Ph::eyeSlash;
        Ph question = Ph::question;
        bool operator==(const Glyphs&) const = default;
    };
    struct View {
        ToDoPage page;
        std::string working;
        Glyphs glyphs;
        bool operator==(const View&) const = default;
    };

    // Nothing unless the to-do page is shown.
    static std::optional<View> present(const AppModel& model);
    // The data mark the to-do model's last reading was made from.
    static std::optional<std::string> readFrom(const AppModel& model);
    // present() written straight into the answer line; null when the page is not shown.
    static void writePresented(JSONStream& out, const AppModel& model);
    // The page of the shown product's app in the shown store.
    static ToDoPage page(const AppModel& model);
    // How an action ended: whether it was known, its card or row on the page and its requirement met,
    // and the failure's text of one that was and did not succeed.
    struct Acted {
        bool known = false;
        std::optional<std::string> failure;
        bool operator==(const Acted&) const = default;
    };
    // Every action of the page, ended once what it did is stored: "notNow" once its dismissal is.
    static MainTask<Acted> perform(AppModel& model, std::string action, std::optional<std::string> id,
                                   std::optional<std::string> country);
    // The actions done at once (all but "notNow"): whether the action was known, its card or row on
    // the page, and its requirement met.
    static bool act(AppModel& model, const std::string& action, const std::optional<std::string>& id,
                    const std::optional<std::string>& country);
    // Shows the store of one of the page's links to the product's other apps.
    static bool switchStore(AppModel& model, Store store);
};

void to_json(JSON& json, const NextStepsPresenter::Glyphs& glyphs);
void to_json(JSON& json, const NextStepsPresenter::View& view);
// The view written straight into an answer line: the expanded page holds hundreds of rows.
void write(JSONStream& out, const NextStepsPresenter::View& view);

}  // namespace quorvel
