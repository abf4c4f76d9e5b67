#pragma once
// The members of an AppModel that the tests of its screens, requests and presenters set and read,
// reached without the model's whole header: a change to the model then rebuilds the model's own
// tests, not every screen's. The references are the model's own members; the calls forward to its
// own. The model must outlive the handle.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/TheirKeywords+Target.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/ArchiveReading.h"
#include "QuorvelModels/AppModel/FollowRun.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Shared/KeywordFilter.h"

namespace quorvel {
class AppModel;
class KeywordNotesModel;
class LocalWordsModel;
class NextStepsModel;
class NicheModel;
class OnboardingModel;
class PlanAppForm;
class ProposerModel;
class ReviewsModel;
struct AstroPreview;
struct DataTable;
struct IdeasSlot;
struct PageReads;
struct PlanPrefill;
}  // namespace quorvel

namespace quorvel::testing {

class ModelHandle {
  public:
    explicit ModelHandle(AppModel& model);
    explicit ModelHandle(const std::shared_ptr<AppModel>& model) : ModelHandle(*model) {}

    AppModel& model;

    // --- What refresh writes.
    Observed<std::vector<Product>>& products;
    Observed<bool>& productsRead;
    Observed<std::set<Store>>& storeAccounts;
    Observed<std::set<int64_t>>& unreleased;
    Observed<std::map<int64_t, int64_t>>& topTens;
    Observed<std::map<int64_t, int64_t>>& owners;
    Observed<AppCompetitors>& appCompetitors;
    Observed<std::map<int64_t, int64_t>>& appPhraseCounts;
    Observed<std::map<int64_t, std::map<std::string, Market>>>& trackedMarkets;
    Observed<std::optional<std::string>>& dailyTime;

    // --- The shown page and navigation.
    Observed<std::optional<Page>>& page;
    Observed<Store>& store;
    Observed<int64_t>& keywordDays;
    std::optional<Page>& keywordReturn;
    Observed<KeywordFilter>& keywordFilter;
    Observed<std::optional<std::string>>& keywordCountry;
    Observed<std::optional<std::string>>& lastProductID;
    Observed<std::optional<std::string>>& notice;
    Observed<std::optional<TheirKeywords::Target>>& theirKeywords;
    AlwaysObserved<std::shared_ptr<LocalWordsModel>>& localWords;
    AlwaysObserved<std::shared_ptr<PlanAppForm>>& planSheet;

    // --- Problems, the failure message and the user's actions under way.
    Observed<std::map<std::string, std::string>>& problems;
    Observed<std::optional<std::string>>& failure;
    Observed<bool>& measuring;
    Observed<bool>& offersMove;
    Observed<std::set<std::string>>& followsInFlight;
    Observed<std::set<std::string>>& followedNow;
    Observed<std::optional<FollowRun>>& followRunning;
    Observed<bool>& stopsFollowRun;
    Observed<std::optional<ArchiveReading>>& archiveReading;
    AlwaysObserved<std::optional<AppOutcome>>& archiveOutcome;
    Observed<std::set<std::string>>& trackingSteps;
    // How a notice waits out its time.
    std::function<MainTask<void>(MainQueue::Duration)>& noticePause;

    // What the page loads read.
    PageReads& reads() const;
    const std::optional<Runtime>& runtime() const;

    // --- The model's own calls.
    // The opener of the live runtime the model uses when given none.
    static Runtime openLive();
    MainTask<void> refresh() const;
    // The first refresh of a server, the start's reads begun beside it.
    MainTask<void> refreshAtStart() const;
    // The timer's 30 s refresh and its look between.
    MainTask<bool> refreshOrCheckHealth() const;
    MainTask<bool> refreshForChanges() const;
    MainTask<void> load() const;
    int64_t loadRun() const;
    void show(const std::string& text) const;
    void selectProduct(const std::string& id) const;
    void openKeyword(int64_t phraseID) const;
    void showApp(int64_t offset) const;
    bool canShowOtherApps() const;
    std::optional<Product> shownProduct() const;
    std::optional<std::string> problem() const;
    std::optional<DataTable> currentTable() const;
    MainTask<ActionOutcome> applySchedule(int64_t hour, int64_t minute) const;
    MainTask<ActionOutcome> saveBrief(std::string text, TrackedApp app) const;
    void planApp(const PlanPrefill& prefill) const;
    void editIdeas(int64_t appID, const std::function<void(IdeasSlot&)>& change) const;
    IdeasSlot ideasSlot() const;
    std::string ideasSeed() const;

    // --- The screen models the model keeps.
    NextStepsModel& nextSteps() const;
    ProposerModel& proposer() const;
    ReviewsModel& reviews() const;
    OnboardingModel& onboarding() const;
    const std::shared_ptr<KeywordNotesModel>& notes() const;
    // Where NicheModel::of keeps its answer.
    std::optional<std::shared_ptr<NicheModel>>& nicheAnswer;

    // --- For the apps, chrome and settings tests.
    // The model's members of those names (calls, so that the constructor stays as it is).
    Observed<int64_t>& iconsVersion() const;
    Observed<std::optional<AstroPreview>>& astroPreview() const;
    Observed<std::optional<ActionOutcome>>& astroOutcome() const;
    std::set<std::string> yourAppKeys() const;

    // --- For the server, window, local words and first-run tests.
    std::optional<IconCache> icons() const;
    // Where onboarding() keeps the first-run model it made.
    std::shared_ptr<OnboardingModel>& onboardingModel() const;
    void launch() const;
    // A model made as the server makes one when its tables name no maker.
    static std::shared_ptr<AppModel> plainModel(MainQueue& main, const std::function<Runtime()>& open);
    static std::string homePage();
    // The timed refresh's files outside the database, its long pause and its rule.
    static std::vector<std::filesystem::path> outsideFiles();
    static const std::chrono::minutes wholeRefreshPause;
    static const std::chrono::seconds othersCommitsPause;
    static const std::chrono::minutes reportPauseForCommits;
    static bool refreshDue(bool moved, const std::optional<Day>& refreshedOn, Day today,
                           MainQueue::Duration sinceRefresh);
};

}  // namespace quorvel::testing
