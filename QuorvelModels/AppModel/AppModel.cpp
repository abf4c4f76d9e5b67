/*
 * Builds the application model, opens its runtime and runs the transient notice line. The members
 * whose types the header only names are allocated here and handed out by reference, so their full
 * definitions are needed in this file. A failed opening becomes a problem text instead of an
 * exception, which leaves the model without a runtime. Each notice starts its own timed task to
 * clear it.
 */
#include "QuorvelModels/AppModel/AppModel.h"

#include <memory>

#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/ObservationOwner.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Measurement/MeasuringProblem.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

Runtime AppModel::openLive() {
    return Runtime::live(DataPaths::live(), Calendar::current(), 15);
}

// The observed members take registrar, which the class declares before them and so is already
// constructed.
AppModel::AppModel(MainQueue& main, const RuntimeOpener& open)
    : main_(main),
      pageReads_(std::make_unique<PageReads>(registrar)),
      measuringProblem_(std::make_unique<Observed<std::optional<MeasuringProblem>>>(registrar, std::nullopt)),
      ideasSlots_(std::make_unique<AlwaysObserved<std::map<int64_t, IdeasSlot>>>(
          registrar, std::map<int64_t, IdeasSlot>{})),
      screens_(std::make_unique<ScreenModels>()) {
    // Made on the thread that serves `main`: only that thread changes the model.
    ObservationOwner::bindToThisThread(registrar);
    try {
        runtime_ = open();
    } catch (const std::exception& error) {
        const std::string text = Strings::Errors::plain(error);
        Log::line("The database couldn\u2019t be opened: " + text);
        // runtime_ stays empty here, and nowOf() below copes with that.
        problems = {{"database", Strings::Notice::databaseUnreadable(text)}};
    }
}

Observed<std::optional<MeasuringProblem>>& AppModel::measuringProblem() {
    return *measuringProblem_;
}

const Observed<std::optional<MeasuringProblem>>& AppModel::measuringProblem() const {
    return *measuringProblem_;
}

AlwaysObserved<std::map<int64_t, IdeasSlot>>& AppModel::ideasSlots() {
    return *ideasSlots_;
}

const AlwaysObserved<std::map<int64_t, IdeasSlot>>& AppModel::ideasSlots() const {
    return *ideasSlots_;
}

void AppModel::show(const std::string& text) {
    notice = text;
    // A weak pointer, so that a waiting notice does not keep the model alive.
    startOnMain(main_, clearNotice(weak_from_this(), text, noticePause));
}

// Static with parameters by value: the coroutine's frame holds its own copies across the wait,
// when the caller's text may be gone.
MainTask<void> AppModel::clearNotice(std::weak_ptr<AppModel> model, std::string text, Pause pause) {
    if (pause)
        co_await pause(noticeTime);
    else
        co_await sleepOnMain(noticeTime);
    // Only the text it was started for is cleared: with A shown at 0 s and B at 2 s, A's task
    // finds B at 4 s and leaves it, and B goes at 6 s.
    if (auto self = model.lock(); self && self->notice.untracked() == text)
        self->notice = std::nullopt;
}

void AppModel::dismissFailure() {
    failure = std::nullopt;
}

const std::optional<Runtime>& runtimeOf(const AppModel& model) {
    return model.runtime();
}

Instant nowOf(const AppModel& model) {
    // The runtime's clock comes first; the plain now() serves only a model without one.
    return model.runtime() ? model.runtime()->now() : now();
}

}  // namespace quorvel
