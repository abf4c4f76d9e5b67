#pragma once
// The server's single observable model: what the window shows. It lives on the main actor for the
// whole life of quorvel-server; presenters read it, requests change it, and the session's change
// watch turns changes of what was read into change events.
//
// Observed properties record their reads and announce real changes (Observed<T>: by equality);
// `keywordReturn` is plain and never announced. Every member is used on the main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/MeasuringHealth.h"
#include "QuorvelCore/Records/AppPlacement.h"
#include "QuorvelCore/Records/BuildKind.h"
#include "QuorvelCore/Records/Market.h"
#include "QuorvelCore/Records/ShownDay.h"
#include "QuorvelCore/Records/Store.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Web/Icons/IconCache.h"
#include "QuorvelCore/Records/TrackedApp.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/SharedModels/KeywordFilter.h"

namespace quorvel {

class AppModel : public std::enable_shared_from_this<AppModel> {
  public:
    // Opens the process's runtime; throws when the database cannot be opened.
    using RuntimeOpener = std::function<Runtime()>;
    // The data folder of the environment, the user's calendar, a busy timeout of 15 s.
    static Runtime openLive();

    // Never fails: a runtime that cannot be opened leaves the model without one and records the
    // problem "database" (Strings::Notice::databaseUnreadable of the error's text).
    explicit AppModel(MainQueue& main, const RuntimeOpener& open = openLive);
    // Where the agent's units are installed from: the build kind and the server's own executable (the
    // agent program lies beside it). The live server takes currentBuildKind and /proc/self/exe; a
    // test gives its own through the construction of the model.
    struct AgentSite {
        BuildKind build = currentBuildKind;
        std::optional<std::filesystem::path> serverExecutable{};
    };
    AppModel(MainQueue& main, const RuntimeOpener& open, AgentSite site);
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    MainQueue& main() const { return main_; }
    // The process's runtime; none when the database could not be opened.
    const std::optional<Runtime>& runtime() const { return runtime_; }

    ObservationRegistrar registrar;

    // Every product, own and competitors', in the order refresh builds them.
    Observed<std::vector<Product>> products{registrar, {}};
    // The number of tracked phrases of each app, by app id.
    Observed<std::map<int64_t, int64_t>> appPhraseCounts{registrar, {}};
    // The screen shown. Every assignment, equal or not, clears keywordReturn unless the new page is
    // a keyword, market or name-watch page.
    Observed<std::optional<Page>> page{registrar, std::nullopt, [this] { pageAssigned(); }};
    // The page the keyword, market and name-watch pages go back to.
    std::optional<Page> keywordReturn;
    Observed<KeywordFilter> keywordFilter{registrar, KeywordFilter::all()};
    // The keyword table's country; none for every country.
    Observed<std::optional<std::string>> keywordCountry{registrar, std::nullopt};
    // The window's transient notice line (show()).
    Observed<std::optional<std::string>> notice{registrar, std::nullopt};
    // The failure message of the last failed action, shown until dismissed.
    Observed<std::optional<std::string>> failure{registrar, std::nullopt};
    // Problem texts by key: a page key, or "apps", "database", "schedule".
    Observed<std::map<std::string, std::string>> problems{registrar, {}};
    // Grows whenever the icon files change.
    Observed<int64_t> iconsVersion{registrar, 0};

    // How long a notice stays.
    static constexpr std::chrono::seconds noticeTime{4};
    // Shows the notice, and clears it noticeTime later when it still holds the same text.
    void show(const std::string& text);
    void dismissFailure();

    // The app's entry in appPhraseCounts; 0 for an app without an id or an entry.
    int64_t phraseCount(const TrackedApp& app) const;

    // Rebuilds the state derived from the database, then reloads the shown page. Never throws.
    MainTask<void> refresh();

    // === Members needed by refresh, launch and measuring now that the model's state and navigation
    // also declare (same names and types); kept here until both halves meet.
    Observed<Store> store{registrar, Store::appStore};
    Observed<std::optional<std::string>> lastProductID{registrar, std::nullopt};
    Observed<std::set<Store>> storeAccounts{registrar, {}};
    Observed<std::set<int64_t>> unreleased{registrar, {}};
    Observed<std::map<int64_t, std::map<std::string, Market>>> trackedMarkets{registrar, {}};
    Observed<std::map<std::string, int64_t>> phraseCounts{registrar, {}};
    Observed<std::optional<ShownDay>> shownDay{registrar, std::nullopt};
    Observed<std::optional<std::string>> dailyTime{registrar, std::nullopt};
    Observed<bool> measuring{registrar, false};
    Observed<bool> offersMove{registrar, false};
    Observed<std::optional<MeasuringProblem>> measuringProblem{registrar, std::nullopt};
    std::optional<Instant> lastBackgroundCheck;
    Observed<int64_t> iconCount{registrar, -1};
    std::optional<int64_t> historyAskedFor;
    bool historyRunning = false;
    struct Outcome {
        std::string message;
        bool succeeded = false;
        bool operator==(const Outcome&) const = default;
    };
    const AppPlacement& placement() const { return placement_; }
    void fail(const std::string& message);

    // === Icons: the folder "icons" of the data folder, filled in the background.
    // Downloads up to iconLimit missing icons whose addresses are known, then noteIcons().
    void fetchIcons();
    // Looks up the apps' missing store faces, downloads missing icons, then noteIcons().
    void fillFaces();
    // Counts the folder's entries; a different count raises iconsVersion.
    void noteIcons();
    // The cache over the icon folder; none without a runtime.
    std::optional<IconCache> icons() const;
    static constexpr int64_t iconLimit = 300;

    // === History import: asks the backup service once per distinct count of tracking rows.
    void takeHistory(int64_t rows);

    // === Agent program and background health check.
    // quorvel-agent beside the server's executable when this process may run it; looked for anew.
    std::optional<std::string> agentExecutable() const;
    // Keeps the diagnosis of background measuring in measuringProblem; asks systemd when `system` is
    // true or nothing was read yet.
    MainTask<void> checkBackground(bool system);
    // The facts last read from systemd.
    std::optional<LaunchAgent::Facts> launchd;
    // Whether the periodic check asks systemd: first, or more than 300 s after the last ask.
    static bool systemCheckDue(const std::optional<Instant>& last, Instant now);

    // === Start page: the first own product's day page (or launch plan) when no page is shown, then
    // the start-up settings of the environment.
    MainTask<void> openStartPage();

    // === Launch and background agent.
    // The launch steps: the agent set-up, then a task that refreshes once and fetches icons.
    void launch();
    void setUpAtLaunch();
    // Installs the agent's units at that daily time.
    MainTask<Outcome> applySchedule(int64_t hour, int64_t minute);
    // Installs again when the daily time failed, then refreshes.
    MainTask<void> retryProblems();
    // Open the product's web site (its French page in French): the server installs no update itself.
    void downloadAgain();
    void update();
    // The address downloadAgain opens.
    static std::string homePage();

    // === Measure now: through the agent's service, watched until it stops, or in this process.
    void measureNow();
    // The watch of a background run: a status read every 5 s for at most about an hour.
    static constexpr std::chrono::seconds watchPause{5};
    static constexpr int64_t watchLimit = 3595;

  private:
    static MainTask<void> launchRefresh(std::shared_ptr<AppModel> model);
    static MainTask<void> setUpAgent(std::shared_ptr<AppModel> model);
    static MainTask<void> checkAlone(std::shared_ptr<AppModel> model, bool system);
    static MainTask<void> importHistory(std::shared_ptr<AppModel> model);
    static MainTask<void> startMeasuring(std::shared_ptr<AppModel> model);
    static MainTask<void> watchRun(std::shared_ptr<AppModel> model, std::optional<LaunchAgent::Status> before);
    static MainTask<void> measureHere(std::shared_ptr<AppModel> model);
    std::filesystem::path iconFolder() const;
    // QUORVEL_SNAPSHOT or QUORVEL_PERF, whatever their value: no agent set-up and no health check.
    static bool agentSwitchedOff(const std::map<std::string, std::string>& environment);
    AgentSite site_;
    AppPlacement placement_ = AppPlacement::current();

  private:
    void pageAssigned();
    static MainTask<void> clearNotice(std::weak_ptr<AppModel> model, std::string text);

    MainQueue& main_;
    std::optional<Runtime> runtime_;
};

}  // namespace quorvel
