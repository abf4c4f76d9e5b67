#include <fmt/format.h>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/FileStamps.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/DataVersion.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/AppModel+TimedRefresh.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

bool AppModel::refreshDue(bool moved, const std::optional<Day>& refreshedOn, Day today,
                          MainQueue::Duration sinceRefresh) {
    return moved || refreshedOn != today || sinceRefresh >= wholeRefreshPause;
}

std::vector<std::filesystem::path> AppModel::outsideFiles() {
    return {Linux::preferencesFile(LanguageChoice::domain()), Keychain::folder(), LaunchAgent::noteFile()};
}

std::shared_ptr<FileStamps> AppModel::outsideStamps() {
    if (!outsideStamps_)
        outsideStamps_ = std::make_shared<FileStamps>(outsideFiles());
    return outsideStamps_;
}

MainTask<void> AppModel::markRead() {
    if (!dataVersion_)
        dataVersion_ = std::make_shared<DataVersion>(runtime_->db);
    auto marking = offMain([version = dataVersion_, stamps = outsideStamps()] {
        stamps->mark();
        try {
            version->mark();
        } catch (const Error& error) {
            // Unmarked, the next ask counts as moved and the refresh meets the failure itself.
            Log::line(std::string("Reading the database's data version failed: ") + error.what());
        }
    });
    co_await marking;
}

MainTask<AppModel::Moves> AppModel::askMoves() {
    // A version that cannot be read counts as moved: the refresh then meets the failure itself.
    auto asking = offMain([version = dataVersion_, stamps = outsideStamps_] {
        const bool outside = stamps->moved();
        try {
            const bool database = version->moved();
            return Moves{database, outside, database && version->replacedAtLastAsk()};
        } catch (const Error& error) {
            Log::line(std::string("Reading the database's data version failed: ") + error.what());
            return Moves{true, outside};
        }
    });
    co_return co_await asking;
}

MainTask<void> AppModel::refreshFor(Moves moves) {
    co_await refresh();
    // What the views read of those files at each ask is asked again, after what refresh() read.
    if (moves.outside)
        outsideFilesMoves = outsideFilesMoves.untracked() + 1;
}

bool AppModel::commitsDue(const std::optional<Instant>& refreshBegan, Instant now) {
    return !refreshBegan || now < *refreshBegan || now - *refreshBegan >= othersCommitsPause;
}

bool AppModel::reportPassed(const std::optional<Instant>& refreshed, Instant now) {
    return !refreshed || now < *refreshed || now - *refreshed >= reportPauseForCommits;
}

MainTask<bool> AppModel::refreshOrCheckHealth() {
    if (!runtime_)
        co_return false;
    auto self = shared_from_this();  // the model outlives every wait below
    if (!dataVersion_ || !outsideStamps_) {
        // No refresh() yet: the first one reads everything and takes the marks.
        co_await refresh();
        co_return true;
    }
    if (co_await refreshForChanges())
        co_return true;
    co_await checkBackground(systemCheckDue(lastBackgroundCheck, now()));
    co_return false;
}

void AppModel::noteDailyTimePassed() {
    // The agent's timer runs on the computer's local clock; both texts are zero-padded "HH:mm", so
    // they compare as times.
    const std::optional<std::string>& time = dailyTime.untracked();
    bool passed = false;
    if (time && runtime_) {
        const CivilTime local = Calendar::current().civil(runtime_->now());
        passed = *time < fmt::format("{:02}:{:02}", local.hour, local.minute);
    }
    if (dailyTimePassed.untracked() != passed)
        dailyTimePassed = passed;
}

MainTask<bool> AppModel::refreshForChanges() {
    // Before the first refresh there is nothing held to show again.
    if (!runtime_ || !dataVersion_ || !outsideStamps_)
        co_return false;
    // The overview's pill turns at the daily time by itself, within a look of it.
    noteDailyTimePassed();
    auto self = shared_from_this();  // the model outlives every wait below
    const Moves moves = co_await askMoves();
    // Another program's commits come in bursts (an agent's run, keldra-mcp adding keywords), and a
    // refresh of a large file costs a second of a core: they are read together, a pause after the
    // last refresh began. The program's own writes refresh at once where they are made.
    commitsHeld_ = commitsHeld_ || moves.database;
    const Instant now = runtime_->now();
    const bool commitsRead = commitsHeld_ && commitsDue(refreshBegan_, now);
    const bool reportDue = reportBehind_ && reportPassed(reportRefreshedAt_, now);
    const bool whole = moves.outside || moves.replaced || reportDue ||
                       refreshDue(false, refreshedOn_, runtime_->today(), MainQueue::now() - refreshedAt_);
    if (!whole && !commitsRead)
        co_return false;
    // The report, the costliest read, follows another program's commits at its own pace.
    nextRefreshLeavesReport_ = !whole && !reportPassed(reportRefreshedAt_, now);
    co_await refreshFor(moves);
    co_return true;
}

MainTask<bool> AppModel::refreshBeforeShowing() {
    if (!runtime_ || !dataVersion_ || !outsideStamps_)
        co_return false;
    noteDailyTimePassed();
    auto self = shared_from_this();  // the model outlives every wait below
    const Moves moves = co_await askMoves();
    if (!moves.database && !commitsHeld_ && !reportBehind_ && !moves.outside &&
        refreshedOn_ == runtime_->today())
        co_return false;
    co_await refreshFor(moves);
    co_return true;
}

std::shared_ptr<FileStamps> outsideStampsOf(AppModel& model) {
    return model.outsideStamps();
}

int64_t outsideFilesMovesOf(const AppModel& model) {
    return model.outsideFilesMoves.get();
}

MainTask<void> refreshOf(AppModel& model) {
    return model.refresh();
}

MainTask<bool> refreshOrCheckHealthOf(AppModel& model) {
    return model.refreshOrCheckHealth();
}

}  // namespace quorvel
