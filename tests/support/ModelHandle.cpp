/*
 * Binds the handle's references to an AppModel's own fields at construction and passes its calls
 * on to that same model. Nothing is cached on the way: a test that sets a field through the handle
 * changes the model at once, and a read sees what the model holds now. The calls that return a
 * task hand it back unawaited, so the test must drive it on the main queue, with awaitOnMain or
 * valueOnMain for instance. The whole AppModel header is included here, while the handle's own
 * header only forward-declares the class.
 */
#include "support/ModelHandle.h"

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"

namespace quorvel::testing {

// A reference can be bound only here and never moved to another model, so a new reference member
// does not compile until it has its line in this list. Inside the list, `model` means the
// parameter. The list follows the order of declaration in the header, which is the order the
// members are initialised in.
ModelHandle::ModelHandle(AppModel& model)
    : model(model),
      products(model.products),
      productsRead(model.productsRead),
      storeAccounts(model.storeAccounts),
      unreleased(model.unreleased),
      topTens(model.topTens),
      owners(model.owners),
      appCompetitors(model.appCompetitors),
      appPhraseCounts(model.appPhraseCounts),
      trackedMarkets(model.trackedMarkets),
      dailyTime(model.dailyTime),
      page(model.page),
      store(model.store),
      keywordDays(model.keywordDays),
      keywordReturn(model.keywordReturn),
      keywordFilter(model.keywordFilter),
      keywordCountry(model.keywordCountry),
      lastProductID(model.lastProductID),
      notice(model.notice),
      theirKeywords(model.theirKeywords),
      localWords(model.localWords),
      planSheet(model.planSheet),
      problems(model.problems),
      failure(model.failure),
      measuring(model.measuring),
      offersMove(model.offersMove),
      followsInFlight(model.followsInFlight),
      followedNow(model.followedNow),
      followRunning(model.followRunning),
      stopsFollowRun(model.stopsFollowRun),
      archiveReading(model.archiveReading),
      archiveOutcome(model.archiveOutcome),
      trackingSteps(model.trackingSteps),
      noticePause(model.noticePause),
      nicheAnswer(model.nicheAnswer) {}

// The const of these methods covers the handle alone: `model` is a reference, so a const handle
// still reaches a model that can be changed.
PageReads& ModelHandle::reads() const {
    return model.pageReads();
}
const std::optional<Runtime>& ModelHandle::runtime() const {
    return model.runtime();
}

Runtime ModelHandle::openLive() {
    return AppModel::openLive();
}
MainTask<void> ModelHandle::refresh() const {
    return model.refresh();
}
MainTask<void> ModelHandle::refreshAtStart() const {
    return model.refreshAtStart();
}

// The task's bool is the model's own answer; valueOnMain returns it, while awaitOnMain takes only
// tasks without a value.
MainTask<bool> ModelHandle::refreshOrCheckHealth() const {
    return model.refreshOrCheckHealth();
}
MainTask<bool> ModelHandle::refreshForChanges() const {
    return model.refreshForChanges();
}
MainTask<void> ModelHandle::load() const {
    return model.load();
}
int64_t ModelHandle::loadRun() const {
    return model.loadRun();
}
void ModelHandle::show(const std::string& text) const {
    model.show(text);
}
void ModelHandle::selectProduct(const std::string& id) const {
    model.selectProduct(id);
}
void ModelHandle::openKeyword(int64_t phraseID) const {
    model.openKeyword(phraseID);
}
void ModelHandle::showApp(int64_t offset) const {
    model.showApp(offset);
}
bool ModelHandle::canShowOtherApps() const {
    return model.canShowOtherApps();
}
std::optional<Product> ModelHandle::shownProduct() const {
    return model.shownProduct();
}
std::optional<std::string> ModelHandle::problem() const {
    return model.problem();
}
// Returning the table by value needs its full type, hence the DataTable include above; the header
// gets by with a forward declaration. IdeasSlot is included for the same reason.
std::optional<DataTable> ModelHandle::currentTable() const {
    return model.currentTable();
}
MainTask<ActionOutcome> ModelHandle::applySchedule(int64_t hour, int64_t minute) const {
    return model.applySchedule(hour, minute);
}
// Text and app are taken by value and moved on, so a caller that passes a named variable keeps its
// own copy unchanged.
MainTask<ActionOutcome> ModelHandle::saveBrief(std::string text, TrackedApp app) const {
    return model.saveBrief(std::move(text), std::move(app));
}
void ModelHandle::planApp(const PlanPrefill& prefill) const {
    model.planApp(prefill);
}
void ModelHandle::editIdeas(int64_t appID, const std::function<void(IdeasSlot&)>& change) const {
    model.editIdeas(appID, change);
}
// Returned by value: assigning to the result leaves the model's slot as it was, so a test changes
// the slot through editIdeas.
IdeasSlot ModelHandle::ideasSlot() const {
    return model.ideasSlot();
}
std::string ModelHandle::ideasSeed() const {
    return model.ideasSeed();
}

// The screen models come back by reference and stay the model's, so a test must not use one after
// the model has gone.
NextStepsModel& ModelHandle::nextSteps() const {
    return model.nextSteps();
}
ProposerModel& ModelHandle::proposer() const {
    return model.proposer();
}
ReviewsModel& ModelHandle::reviews() const {
    return model.reviews();
}
OnboardingModel& ModelHandle::onboarding() const {
    return model.onboarding();
}
const std::shared_ptr<KeywordNotesModel>& ModelHandle::notes() const {
    return model.notes();
}

// --- For the apps, chrome and settings tests.
Observed<int64_t>& ModelHandle::iconsVersion() const {
    return model.iconsVersion;
}
Observed<std::optional<AstroPreview>>& ModelHandle::astroPreview() const {
    return model.astroPreview;
}
Observed<std::optional<ActionOutcome>>& ModelHandle::astroOutcome() const {
    return model.astroOutcome;
}
std::set<std::string> ModelHandle::yourAppKeys() const {
    return model.yourAppKeys();
}

// --- For the server, window, local words and first-run tests.
std::optional<IconCache> ModelHandle::icons() const {
    return model.icons();
}
// Reads the field without calling onboarding(), so a test can look at it without asking for a
// first-run model.
std::shared_ptr<OnboardingModel>& ModelHandle::onboardingModel() const {
    return model.onboardingModel;
}
void ModelHandle::launch() const {
    model.launch();
}
std::shared_ptr<AppModel> ModelHandle::plainModel(MainQueue& main, const std::function<Runtime()>& open) {
    return std::make_shared<AppModel>(main, open);
}
std::string ModelHandle::homePage() {
    return AppModel::homePage();
}
std::vector<std::filesystem::path> ModelHandle::outsideFiles() {
    return AppModel::outsideFiles();
}
// Taken from the model's constants instead of written out as numbers, so a test's expectations
// follow when a pause changes.
const std::chrono::minutes ModelHandle::wholeRefreshPause = AppModel::wholeRefreshPause;
const std::chrono::seconds ModelHandle::othersCommitsPause = AppModel::othersCommitsPause;
const std::chrono::minutes ModelHandle::reportPauseForCommits = AppModel::reportPauseForCommits;
// The day, the last refresh and the time since are all arguments, so a test can try the rule for
// any moment without a model or a clock.
bool ModelHandle::refreshDue(bool moved, const std::optional<Day>& refreshedOn, Day today,
                             MainQueue::Duration sinceRefresh) {
    return AppModel::refreshDue(moved, refreshedOn, today, sinceRefresh);
}

}  // namespace quorvel::testing
