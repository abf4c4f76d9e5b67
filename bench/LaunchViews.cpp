// The three views of an app not out yet on the power user's database: the keyword ideas page (60
// ideas, measured, estimated and tracked in turn), the launch plan (its 3,000 keyword rows read by
// LaunchPlan::model) and the plan sheet, each presented and written as JSON, against the view's
// own reads: the plan's database read for the launch plan, and for the two views built from the
// model's memory alone, the writing of the same view. Target: each view within one frame, 16 ms.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "PowerUserDatabase.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/ReadModels/LaunchPlan.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Ideas/IdeasPresenter.h"
#include "QuorvelModels/LaunchPlan/LaunchPlanPresenter.h"
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "QuorvelModels/PlanSheet/PlanSheetPresenter.h"
#include "QuorvelModels/Screens/Screens.h"
#include "Ratios.h"
#include "support/ModelHandle.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;

constexpr int ideaCount = 60;

bool line(const char* view, const benchratios::Ratio& ratio, const char* baseline) {
    const double millis = ratio.oursMicros / 1000;
    std::printf("%-12s view + JSON %6.2f ms (%s 16 ms) | %s %6.2f ms | ratio %.2fx\n", view, millis,
                millis < 16 ? "under" : "OVER", baseline, ratio.baselineMicros / 1000, ratio.ratio);
    return millis < 16;
}

}  // namespace

int main() {
    poweruser::Fixture& power = poweruser::fixture();
    const TrackedApp planned = power.made.apps.at(0);
    bool within = true;

    // The launch plan (one row per keyword and country) against its own read.
    const LaunchPlanModel plan = LaunchPlan::model(*power.db, planned, poweruser::today);
    // The view is written into its answer line as it is made, as the server sends it.
    const auto written = [&] {
        JSONStream out;
        write(out, LaunchPlanPresenter::View{LaunchPlanPresenter::plan(plan), std::nullopt});
        return out.text().size();
    };
    within &=
        line("launchPlan",
             benchratios::interleaved([&] { written(); },
                                      [&] { LaunchPlan::model(*power.db, planned, poweruser::today); }, 15),
             "its read");

    // The ideas page and the plan sheet read only the model's memory: against their writing alone.
    // A model over a data folder of its own, showing the planned app's ideas page.
    quorvel::TempFolder folder{"keldra-bench-launch"};
    quorvel::testing::ScopedVariable data{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
    MainQueue queue;
    const std::shared_ptr<AppModel> model = makeAppModel(queue);
    const testing::ModelHandle handle(model);
    const TrackedApp app = handle.runtime()->db->upsert(
        TrackedApp{std::nullopt, Store::appStore, "1000", "Pocket Ledger", true, std::nullopt});
    Product product{"mine|Pocket Ledger", "Pocket Ledger", true};
    product.ios = app;
    handle.products = {product};
    handle.lastProductID = product.id;
    handle.page = Page::ideas();
    queue.runUntilIdle(std::chrono::seconds(10));
    handle.editIdeas(*app.id, [&](IdeasSlot& slot) {
        slot.app = app;
        slot.market = Market::on(Store::appStore, "us", "us");
        slot.foundSeed = "habit";
        slot.state = IdeasState::found;
        for (int i = 0; i < ideaCount; ++i) {
            const std::string text = "habit idea " + std::to_string(i);
            slot.ideas.push_back(WordIdea{text, i % 7 == 0});
            if (i % 3 == 0)
                slot.checks[text] = Ideas::Checked::of(ObservationStatus::measured(1 + i),
                                                       Competition{40 * i, 8, Competition::levelOf(40 * i)});
            else if (i % 3 == 1)
                slot.checks[text] = Ideas::Checked::unavailable();
            if (i % 2 == 0)
                slot.popularity[text] = 20 + i;
        }
        slot.measuringAll = IdeasProgress{ideaCount / 3, ideaCount};
    });
    const JSON ideas = *IdeasPresenter::present(*model);
    within &= line("ideas",
                   benchratios::interleaved([&] { writeJSON(JSON(*IdeasPresenter::present(*model))); },
                                            [&] { writeJSON(ideas); }, 60),
                   "writing");

    handle.planApp(PlanPrefill{"Habit Loop", {"habit tracker", "daily habits"}, Store::appStore, "fr"});
    handle.planSheet.untracked()->brief = std::string(480, 'b');
    const JSON sheet = *PlanSheetPresenter::present(*model);
    within &= line("planSheet",
                   benchratios::interleaved([&] { writeJSON(JSON(*PlanSheetPresenter::present(*model))); },
                                            [&] { writeJSON(sheet); }, 60),
                   "writing");
    return within ? 0 : 1;
}
