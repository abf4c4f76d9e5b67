/*
 * Makes a measuring run on request, in the background service where that can run and otherwise in
 * this process, and tells the user how it went. measureNow() raises the measuring flag and starts
 * startMeasuring(), which probes the connection and picks the path. watchRun() then polls the
 * systemd service, or measureHere() runs the job off the main thread. The flag blocks a second
 * start, so each way out of these tasks has to lower it.
 */
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Measurement/NotificationSink.h"
#include "QuorvelCore/Records/Measurement/MeasuringProblem.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/AgentJob.h"
#include "QuorvelCore/Runtime/Connectivity.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Toolbar.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

// Problems under which the background agent cannot measure, so the run is made here.
bool measuresHere(const std::optional<MeasuringProblem>& problem) {
    if (!problem)
        return false;
    using Name = MeasuringProblem::Kind::Name;
    // A keychain refusal counts only when it is blocking; a problem not listed here leaves the run
    // to the agent.
    switch (problem->kind.name()) {
        case Name::keychain:
            return problem->kind.keychainRefusal()->blocking;
        case Name::backgroundOff:
        case Name::notInstalled:
        case Name::programMissing:
        case Name::notLoaded:
            return true;
        default:
            return false;
    }
}

// systemd counts no runs: a start time that moved on tells that the service ran since `before`.
bool ranSince(const std::optional<LaunchAgent::Status>& before, const LaunchAgent::Status& after) {
    // A missing time counts as 0: going from none to 500 is a run, from 500 to 500 or to none is
    // not.
    const int64_t earlier = before ? before->startedAt.value_or(0) : 0;
    return after.startedAt.value_or(0) > earlier;
}

}  // namespace

void AppModel::measureNow() {
    if (!runtime_ || measuring.untracked())
        return;
    // Raised before the task starts, so that a second call meanwhile returns at the check above.
    measuring = true;
    startOnMain(main_, startMeasuring(shared_from_this()));
}

MainTask<void> AppModel::startMeasuring(std::shared_ptr<AppModel> model) {
    // Offline, every search of the run would fail in turn after its retries: the probe tells at once.
    auto probing =
        offMain([transports = model->runtime_->transports] { return Connectivity::online(transports); });
    const bool online = co_await probing;
    if (!online) {
        model->fail(Strings::Toolbar::measuredOffline());
        model->measuring = false;
        co_return;
    }
    bool here =
        DataPaths::isCopy(Linux::environment()) || measuresHere(model->measuringProblem().untracked());
    // The installed schedule is asked for only when the checks above have not settled it; without
    // one there is no agent to start.
    if (!here) {
        const std::optional<LaunchAgent::Schedule> schedule =
            co_await offMain([] { return LaunchAgent::installedSchedule(); });
        here = !schedule;
    }
    if (here) {
        startOnMain(model->main_, measureHere(model));
        co_return;
    }

    // Taken before the start, as watchRun() compares the service's start time with it. Without a
    // status no start is tried.
    const std::optional<LaunchAgent::Status> before = co_await offMain([] { return LaunchAgent::status(); });
    bool started = false;
    if (before) {
        // A service that cannot be started: measured here instead, not shown.
        started = co_await offMain([] {
            return orElse(
                "starting the agent's service",
                [] {
                    LaunchAgent::kickstart();
                    return true;
                },
                [](std::exception_ptr) { return false; });
        });
    }
    // The flag stays up on this path: measureHere() lowers it when its run ends.
    if (!started) {
        startOnMain(model->main_, checkAlone(model, true));
        startOnMain(model->main_, measureHere(model));
        co_return;
    }
    model->show(Strings::Toolbar::measuringInBackground());
    co_await watchRun(model, before);
}

MainTask<void> AppModel::watchRun(std::shared_ptr<AppModel> model,
                                  std::optional<LaunchAgent::Status> before) {
    int64_t elapsed = 0;
    std::optional<LaunchAgent::Status> last;
    while (true) {
        co_await sleepOnMain(watchPause);
        // Depends on the size of watchPause: steps of 5 would refresh at 10, 25 and 40, while
        // steps of 3 would never leave a remainder of 10.
        if (elapsed % 15 == 10)
            co_await model->refresh();  // shows what the agent has written so far
        last = co_await offMain([] { return LaunchAgent::status(); });
        // The watch also ends when the status cannot be read or the limit is reached, so the
        // service may still be running after the loop.
        if (!last || !last->running || elapsed >= watchLimit)
            break;
        elapsed += watchPause.count();
    }
    model->measuring = false;
    co_await model->refresh();
    co_await model->checkBackground(true);
    // The exit code alone may stem from an earlier run, so the failure is shown only if the start
    // time has moved on since `before`.
    if (last && last->lastExit && *last->lastExit != 0 && ranSince(before, *last))
        model->fail(Strings::Notice::backgroundFailed());
}

MainTask<void> AppModel::measureHere(std::shared_ptr<AppModel> model) {
    const Runtime& runtime = *model->runtime_;
    std::optional<std::string> failed;
    // The job refers to locals of this coroutine. They live in its frame, which stays suspended
    // until the job is done, and the `model` parameter keeps the model alive; `failed` is read
    // only after the wait.
    const std::optional<AgentOutcome> outcome = co_await offMain([&runtime, &failed] {
        return orElse(
            "measuring in the server",
            [&runtime] {
                AgentJob job = runtime.agentJob(std::make_shared<LogSink>());
                // The server lives on: its e-mail passes finish on their own.
                job.waitsForMail = false;
                return std::optional(job.run(RunTrigger::manual));
            },
            [&failed](std::exception_ptr error) {
                failed = Strings::Toolbar::measureFailed(Strings::Errors::plain(error));
                return std::optional<AgentOutcome>();
            });
    });
    // The outcome is empty only when the job threw, and then `failed` holds the text. A run that
    // ends normally shows no message, just the refreshed data.
    if (outcome && outcome->lockHeld)
        model->show(Strings::Toolbar::alreadyMeasuring());
    else if (outcome && outcome->stoppedOffline)
        model->fail(Strings::Toolbar::measuredOffline());
    else if (failed)
        model->fail(*failed);
    model->measuring = false;
    co_await model->refresh();
}

}  // namespace quorvel
