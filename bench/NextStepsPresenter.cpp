// The to-do page of a power user's own app, built from the advice the engine computes on the power
// user's database and written straight into the server's answer line, against the advice's own
// computation: the figure says what drawing the page costs next to reading it. The line must be the
// same bytes as through the value tree. Target: the page built and written within one frame, 16 ms.
// Then the advice's own cost against one read of every tracking row; its target is 300 ms.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "PowerUserDatabase.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/NextSteps/NextStepsPresenter.h"
#include "QuorvelModels/NextSteps/ToDoPageBuilder.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "Ratios.h"

int main(int argc, char** argv) {
    using namespace quorvel;
    benchmark::Initialize(&argc, argv);
    poweruser::Fixture& f = poweruser::fixture();
    const std::shared_ptr<const QuorvelDatabase> db = f.db;
    const NextStepsReport report = NextSteps::compute(db, poweruser::today);
    NextStepsModel model(report, NextStepDismissals{}, DismissalStore::memory());
    const TrackedApp own = f.made.apps.at(0);
    const std::vector<TrackedApp> others = {f.made.apps.at(1)};

    JSONStyle lineStyle = JSONStyle::compact();
    lineStyle.refuseNonFinite = true;
    std::string written;
    const auto presented = [&] {
        const NextStepsPresenter::View view{
            ToDoPageBuilder::page(model, own, others, {}), Strings::Work::working(), {}};
        JSONStream out(lineStyle);
        writeAnswer(out, 1, [&](JSONStream& result) { write(result, view); });
        written = out.take();
        benchmark::DoNotOptimize(written);
    };
    // The same line through the value tree.
    const auto sameBytes = [&] {
        const NextStepsPresenter::View view{
            ToDoPageBuilder::page(model, own, others, {}), Strings::Work::working(), {}};
        return written == writeJSON(JSON(ServerAnswer{1, JSON(view)}), lineStyle) ? "same bytes as the tree"
                                                                                  : "BYTES DIFFER";
    };
    const auto computed = [&] { benchmark::DoNotOptimize(NextSteps::compute(db, poweruser::today)); };
    presented();
    const ToDoPage page = ToDoPageBuilder::page(model, own, others, {});
    const double frame = 16000;
    const benchratios::Ratio ratio = benchratios::interleaved(presented, computed, 20);
    std::printf(
        "to-do page of a power user's app: %zu steps in the report, %zu rows shown, answer of %zu bytes, "
        "%s\n",
        report.steps.size(), page.changes.rows.size(), written.size(), sameBytes());
    std::printf(
        "page built + written %8.0f us | the advice computed %8.0f us | ratio %5.3fx | %s the 16 ms frame\n",
        ratio.oursMicros, ratio.baselineMicros, ratio.ratio, ratio.oursMicros <= frame ? "within" : "OVER");
    // After "showMore": every row listed, the largest page the view can be.
    model.showsAll = true;
    presented();
    const benchratios::Ratio all = benchratios::interleaved(presented, computed, 10);
    std::printf(
        "with every row shown (answer of %zu bytes, %s): %8.0f us | ratio %5.3fx | %s the 16 ms frame\n",
        written.size(), sameBytes(), all.oursMicros, all.ratio, all.oursMicros <= frame ? "within" : "OVER");
    // The advice itself against one read of every tracking row, the least the report reads: a server
    // start computes it after its first page read, so it must be done within the start.
    // The day after the database's last measured day, as the server's model takes it.
    const Day adviceDay = db->lastMeasuredDay().value_or(poweruser::today.adding(-1)).adding(1);
    const auto advised = [&] { benchmark::DoNotOptimize(NextSteps::compute(db, adviceDay)); };
    const auto everyTracking = [&] { benchmark::DoNotOptimize(db->trackings()); };
    const benchratios::Ratio advice = benchratios::interleaved(advised, everyTracking, 10);
    const double start = 300000;
    std::printf(
        "the advice of %s computed %8.0f us | every tracking read %8.0f us | ratio %5.2fx | %s the 300 ms "
        "start\n",
        adviceDay.string().c_str(), advice.oursMicros, advice.baselineMicros, advice.ratio,
        advice.oursMicros <= start ? "within" : "OVER");
    return ratio.oursMicros <= frame && all.oursMicros <= frame ? 0 : 1;
}
