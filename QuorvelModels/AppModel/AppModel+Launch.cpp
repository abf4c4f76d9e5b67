#include <fmt/format.h>

#include <utility>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/FileStamps.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Records/Runtime/AppMove.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/AgentSetup.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"
#include "QuorvelModels/AppModel/AppModel+Launch.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/ProblemTexts.h"
#include "QuorvelModels/AppModel/ScreenModel.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel {

namespace {

const std::string scheduleKey = "schedule";
constexpr std::string_view moveOfferedKey = "move.offered";

std::string clockTime(int64_t hour, int64_t minute) {
    return fmt::format("{:02}:{:02}", hour, minute);
}

}  // namespace

AppModel::AppModel(MainQueue& main, const RuntimeOpener& open, AgentSite site) : AppModel(main, open) {
    site_ = std::move(site);
}

void AppModel::launch() {
    setUpAtLaunch();
    startOnMain(main_, launchRefresh(shared_from_this()));
}

MainTask<void> AppModel::launchRefresh(std::shared_ptr<AppModel> model) {
    co_await model->refreshAtStart();
    model->fetchIcons();
}

MainTask<void> AppModel::refreshAtStart() {
    auto self = shared_from_this();  // the model outlives the reads begun here
    // All counted before the first begins, which may end at once.
    startReads_ += static_cast<int64_t>(screens_->driven.size());
    startStrands_ += screens_->driven.empty() ? 1 : 2;
    startReadsWaiting_ = screens_->driven;
    // Begun once the refresh has read the page (refreshPage), or here when it ended before.
    co_await refresh();
    beginStartReads();
    co_await startStrandEnded();
}

void AppModel::beginStartReads() {
    if (startReadsWaiting_.empty())
        return;
    auto self = shared_from_this();
    for (const std::shared_ptr<ScreenModel>& screen : std::exchange(startReadsWaiting_, {}))
        startOnMain(main_, readAtStart(self, screen));
}

MainTask<void> AppModel::readAtStart(std::shared_ptr<AppModel> model, std::shared_ptr<ScreenModel> screen) {
    co_await screen->readAtStart(*model);
    // The last to end reads the pages ahead: after the start's report, which its first views wait
    // for, and away from the start's refreshes.
    if (--model->startReads_ == 0) {
        co_await model->readAhead();
        co_await model->startStrandEnded();
    }
}

// The start reads more than any later moment: the report, every page's first read, the reads ahead.
// What they freed stays in the malloc arenas (each keeps the free top it is allowed), a hundred
// megabytes and more on a large file, and the next large read would add its own on top; given back
// once, the server's resident memory after a start on 100,000 trackings falls from about 400 MB to
// under 200 MB, and its peak when a page is opened next stays near the start's.
MainTask<void> AppModel::startStrandEnded() {
    if (--startStrands_ == 0)
        co_await offMain([] { Linux::giveBackFreedMemory(); });
}

void AppModel::setUpAtLaunch() {
    if (agentSwitchedOff(Linux::environment()))
        return;
    // Reading the installed agent asks systemd, so the decision waits for a task off the main thread.
    startOnMain(main_, setUpAgent(shared_from_this()));

    const std::string& domain = AppIdentity::current().preferencesDomain;
    const bool offered = Linux::string(moveOfferedKey, domain) == "true";
    if (AppMove::offers(site_.build, placement_, offered)) {
        try {
            Linux::set(moveOfferedKey, "true", domain);
        } catch (const FileError& error) {
            // The offer still shows; without the mark it shows again at the next launch.
            Log::line(std::string("The move offer couldn\u2019t be noted: ") + error.what());
        }
        offersMove = true;
    }
}

MainTask<void> AppModel::setUpAgent(std::shared_ptr<AppModel> model) {
    const std::optional<LaunchAgent::Installed> installed =
        co_await offMain([] { return LaunchAgent::installed(); });
    const AgentSetup::Action action =
        AgentSetup::action(model->site_.build, model->placement_, installed, model->agentExecutable());
    if (action.kind != AgentSetup::Action::Kind::none)
        (void)co_await model->applySchedule(action.schedule.hour, action.schedule.minute);
    co_await model->checkBackground(true);
}

MainTask<AppModel::Outcome> AppModel::applySchedule(int64_t hour, int64_t minute) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    const std::optional<std::string> program = agentExecutable();
    if (!program)
        co_return Outcome{Strings::Notice::agentMissing(), false};
    const std::filesystem::path logs = runtime_->paths.logs;
    // The install note is one of the outside files: this write of it is ours, and what it changes
    // is set below rather than read again at the next tick.
    auto installing = offMain([&, stamps = outsideStamps()] {
        return orElse(
            "installing the agent's units",
            [&] {
                stamps->ownWrite([&] { LaunchAgent::install(*program, hour, minute, logs); });
                return std::optional<std::string>();
            },
            [](std::exception_ptr error) { return std::optional(Strings::Errors::plain(error)); });
    });
    const std::optional<std::string> failed = co_await installing;
    ++schedulesApplied_;
    if (!failed && !DataPaths::isCopy(Linux::environment())) {
        // install() ends by reading the note back through systemd: the time a refresh would read
        // (which reads none for a copy of the data).
        const std::string installed = clockTime(hour, minute);
        if (dailyTime.untracked() != installed)
            dailyTime = installed;
    }
    if (failed) {
        // The strip stands on every page, away from the time that was being set: it names what failed.
        ProblemTexts::set(problems, scheduleKey, Strings::Notice::dailyMeasurementNotSet(*failed));
        co_return Outcome{Strings::Notice::scheduleFailed(*failed), false};
    }
    ProblemTexts::clear(problems, scheduleKey);
    co_return Outcome{Strings::Notice::dailyAt(clockTime(hour, minute)), true};
}

MainTask<void> AppModel::retryProblems() {
    if (problems.get().contains(scheduleKey)) {
        const std::optional<LaunchAgent::Schedule> installed =
            co_await offMain([] { return LaunchAgent::installedSchedule(); });
        const LaunchAgent::Schedule schedule = installed.value_or(LaunchAgent::Schedule::standard());
        (void)co_await applySchedule(schedule.hour, schedule.minute);
        co_await checkBackground(true);
    }
    co_await refresh();
}

std::string AppModel::homePage() {
    // Appended in place: GCC 12 misreads the move in operator+(std::string&&, const char*) as a
    // write out of bounds (-Warray-bounds).
    std::string address(MakerAddresses::webSite);
    address += '/';
    if (Strings::language() == UILanguage::fr)
        address += "fr/";
    return address;
}

void AppModel::downloadAgain() {
    (void)Desktop::open(homePage());
}

void AppModel::update() {
    downloadAgain();
}

void launchOf(AppModel& model) {
    model.launch();
}

MainTask<void> retryProblemsOf(AppModel& model) {
    return model.retryProblems();
}

void downloadAgainOf(AppModel& model) {
    model.downloadAgain();
}

void updateOf(AppModel& model) {
    model.update();
}

void measureNowOf(AppModel& model) {
    model.measureNow();
}

bool measuringOf(const AppModel& model) {
    return model.measuring.get();
}

bool offersMoveOf(const AppModel& model) {
    return model.offersMove.get();
}

MainTask<ActionOutcome> applyScheduleOf(AppModel& model, int64_t hour, int64_t minute) {
    return model.applySchedule(hour, minute);
}

}  // namespace quorvel
