#pragma once
// The server's single observable model: what the window shows. It lives on the main actor for the
// whole life of quorvel-server; presenters read it, requests change it, and the session's change
// watch turns changes of what was read into change events.
//
// Observed properties record their reads and announce real changes (Observed<T>: by equality);
// AlwaysObserved ones announce every assignment; plain members (keywordReturn, the history and
// background-check marks) are never announced. Derived values (the shown product, the problem to
// show, the page reads) are computed at every read from observed reads, never cached. Every member
// is used on the main thread only.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/TheirKeywords+Target.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/ShownDay.h"
#include "QuorvelCore/Records/Runtime/AppPlacement.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/AgentSite.h"
#include "QuorvelModels/AppModel/ArchiveReading.h"
#include "QuorvelModels/AppModel/AstroPreview.h"
#include "QuorvelModels/AppModel/FollowRun.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/AppModel/ProductExperiment.h"
#include "QuorvelModels/AppModel/RuntimeOpener.h"
#include "QuorvelModels/Shared/KeywordFilter.h"

namespace quorvel {

class CatalogueModel;
class DataVersion;
class FileStamps;
class HeldReads;
class IconCache;
class KeywordNotesModel;
class LocalWordsModel;
class NextStepsModel;
class NicheModel;
class OnboardingModel;
class PlanAppForm;
class ProposerModel;
class RefreshSideRead;
class ReviewsModel;
class ScreenModel;
class StoreAnswer;
struct Alert;
struct AppReference;
struct CatalogueApp;
struct CategoryChartsCard;
struct DataTable;
struct FollowCut;
struct FollowResult;
struct FollowState;
struct FoundApp;
struct IdeasProgress;
struct IdeasSlot;
struct KeywordDetailModel;
struct LaunchPlanModel;
struct MarketModel;
struct MeasuringProblem;
struct MeasuredCompetitors;
struct NameWatchPage;
struct NextStep;
struct OverviewModel;
struct OverviewTrends;
struct PageReads;
struct PlanPrefill;
struct PopularityFigure;
struct ScreenModels;
struct StoreHistoryModel;
struct TodayModel;
struct WordIdea;

enum class IdeasState;

class AppModel : public std::enable_shared_from_this<AppModel> {
  public:
    // The result of a user action.
    using Outcome = ActionOutcome;
    // A batch follow of competitors, and the result of following one (FollowRun.h, FollowResult.h).
    using FollowRun = quorvel::FollowRun;
    using FollowCut = quorvel::FollowCut;
    using FollowResult = quorvel::FollowResult;
    // Progress of a listing-history read from the web archive, and its outcome (ArchiveReading.h).
    using ArchiveReading = quorvel::ArchiveReading;
    using AppOutcome = quorvel::AppOutcome;
    // The state of an ideas search, and the progress of measuring all ideas (IdeasSlot.h).
    using IdeasState = quorvel::IdeasState;
    using Progress = IdeasProgress;
    // A listing experiment of an own product (ProductExperiment.h).
    using ProductExperiment = quorvel::ProductExperiment;

    // Opens the process's runtime; throws when the database cannot be opened.
    using RuntimeOpener = quorvel::RuntimeOpener;
    // The data folder of the environment, the user's calendar, a busy timeout of 15 s.
    static Runtime openLive();

    // Never fails: a runtime that cannot be opened leaves the model without one and records the
    // problem "database" (Strings::Notice::databaseUnreadable of the error's text).
    explicit AppModel(MainQueue& main, const RuntimeOpener& open = openLive);
    // Where the agent's units are installed from (AgentSite.h).
    using AgentSite = quorvel::AgentSite;
    AppModel(MainQueue& main, const RuntimeOpener& open, AgentSite site);
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;
    // Out of line: the screen models are known here by name only.
    ~AppModel();

    MainQueue& main() const { return main_; }
    // The process's runtime; none when the database could not be opened.
    const std::optional<Runtime>& runtime() const { return runtime_; }
    // Where the program lies.
    const AppPlacement& placement() const { return placement_; }

    ObservationRegistrar registrar;

    // --- Products and the figures derived from them (written by refresh).
    // Every product, own and competitors', in the order refresh builds them. Every assignment, equal
    // or not, notes the app on screen.
    Observed<std::vector<Product>> products{registrar, {}, [this] { noteAppOnScreen(); }};
    // Whether products holds a reading of the database: before the first, no app is not yet known.
    Observed<bool> productsRead{registrar, false};
    // The stores with developer-account credentials.
    Observed<std::set<Store>> storeAccounts{registrar, {}};
    // Ids of tracked apps that are not out yet.
    Observed<std::set<int64_t>> unreleased{registrar, {}};
    // The number of the app's tracked keywords in the top ten, by app id.
    Observed<std::map<int64_t, int64_t>> topTens{registrar, {}};
    // For a competitor app, the user's own app it competes with.
    Observed<std::map<int64_t, int64_t>> owners{registrar, {}};
    // Which tracked apps compete with which own apps.
    Observed<AppCompetitors> appCompetitors{registrar, {}};
    // The listing experiments of the own products, each with its product.
    AlwaysObserved<std::vector<ProductExperiment>> experiments{registrar, {}};
    // The number of tracked phrases of each app, by app id.
    Observed<std::map<int64_t, int64_t>> appPhraseCounts{registrar, {}};
    // The markets tracked for each app, by country.
    Observed<std::map<int64_t, std::map<std::string, Market>>> trackedMarkets{registrar, {}};
    // The number of distinct tracked phrases (market and text) of each product, by product id.
    Observed<std::map<std::string, int64_t>> phraseCounts{registrar, {}};
    // The day the interface shows.
    Observed<std::optional<ShownDay>> shownDay{registrar, std::nullopt};
    // The daily measuring time of the installed agent as shown; none when none is installed.
    Observed<std::optional<std::string>> dailyTime{registrar, std::nullopt};
    // Whether today's daily time had gone by on the clock ("HH:mm" after it) at its last look: each
    // refresh, and each tick of the timer's between them. What names the next measurement reads it, so
    // that a page left open no longer names a time gone by from the tick after that minute on.
    Observed<bool> dailyTimePassed{registrar, false};
    // Counts the timed refreshes that found a file outside the database changed (outsideFiles()):
    // the change watch reads it, so that the views that read those files at each ask are asked again.
    Observed<int64_t> outsideFilesMoves{registrar, 0};

    // --- Shown page and navigation.
    // The screen shown. Every assignment, equal or not, clears keywordReturn unless the new page is
    // a keyword, market or name-watch page, notes the app on screen and loads the page.
    Observed<std::optional<Page>> page{registrar, std::nullopt, [this] { pageAssigned(); }};
    // The store shown; every assignment reloads the page (or leaves a day page of another app).
    Observed<Store> store{registrar, Store::appStore, [this] { storeAssigned(); }};
    // Days shown by the keyword charts; every assignment reloads the page.
    Observed<int64_t> keywordDays{registrar, 30, [this] { startLoad(); }};
    // The page the keyword, market and name-watch pages go back to.
    std::optional<Page> keywordReturn;
    Observed<KeywordFilter> keywordFilter{registrar, KeywordFilter::all()};
    // The keyword table's country; none for every country.
    Observed<std::optional<std::string>> keywordCountry{registrar, std::nullopt};
    // The product last selected; every assignment notes the app on screen.
    Observed<std::optional<std::string>> lastProductID{registrar, std::nullopt,
                                                       [this] { noteAppOnScreen(); }};
    // The window's transient notice line (show()).
    Observed<std::optional<std::string>> notice{registrar, std::nullopt};
    // The competitor whose keyword sheet is open; closed when another app comes on screen.
    Observed<std::optional<TheirKeywords::Target>> theirKeywords{registrar, std::nullopt};
    // The open local-words sheet; closed when the shown product's apps are no longer its own.
    AlwaysObserved<std::shared_ptr<LocalWordsModel>> localWords{registrar, nullptr};
    // Opens a new local-words sheet for the shown product's apps, the focus concept's rows first,
    // replacing an open one, and starts its load; nothing without a runtime.
    void openLocalWords(const std::optional<std::string>& focus);
    // Follows up a sheet the page closed: always a refresh; after words were used, their notice
    // and, unless the data folder is a copy, an import of past results for the new phrases.
    void localWordsClosed(const std::shared_ptr<LocalWordsModel>& closed);

    // --- Page data, problems and the failure message.
    // What load() read for the pages (PageReads.h).
    PageReads& pageReads() { return *pageReads_; }
    const PageReads& pageReads() const { return *pageReads_; }
    // Problem texts by key: a page key, or "apps", "database", "schedule".
    Observed<std::map<std::string, std::string>> problems{registrar, {}};
    // The failure message of the last failed action, shown on every page until dismissed or replaced:
    // a late one (a background measurement, an export) is not lost unread.
    Observed<std::optional<std::string>> failure{registrar, std::nullopt};

    // --- Launch and background agent.
    // A measuring run started from the interface is going on.
    Observed<bool> measuring{registrar, false};
    // The window offers to move the program.
    Observed<bool> offersMove{registrar, false};
    // The health problem of background measuring.
    Observed<std::optional<MeasuringProblem>>& measuringProblem();
    const Observed<std::optional<MeasuringProblem>>& measuringProblem() const;
    // When the background check last asked the system.
    std::optional<Instant> lastBackgroundCheck;

    // --- Icons and history import.
    // Grows whenever the icon files change.
    Observed<int64_t> iconsVersion{registrar, 0};
    // The number of icon files last counted; -1 before the first count, so that it always differs.
    Observed<int64_t> iconCount{registrar, -1};
    // The tracking-row count for which the history import was last started.
    std::optional<int64_t> historyAskedFor;
    bool historyRunning = false;

    // --- State of the user's actions. Follow keys are the store's stored text, ":" and the store id.
    Observed<std::set<std::string>> followsInFlight{registrar, {}};
    Observed<std::set<std::string>> followedNow{registrar, {}};
    Observed<std::optional<FollowRun>> followRunning{registrar, std::nullopt};
    Observed<bool> stopsFollowRun{registrar, false};
    Observed<std::optional<ArchiveReading>> archiveReading{registrar, std::nullopt};
    AlwaysObserved<std::optional<AppOutcome>> archiveOutcome{registrar, std::nullopt};
    Observed<std::optional<Outcome>> astroOutcome{registrar, std::nullopt};
    // Ids of to-do steps whose keyword is being tracked now.
    Observed<std::set<std::string>> trackingSteps{registrar, {}};

    // --- Lookups.
    // The apps of every product, in products order.
    std::vector<TrackedApp> allApps() const;
    // The app's entry in appPhraseCounts; 0 for an app without an id or an entry.
    int64_t phraseCount(const TrackedApp& app) const;
    // The followed app a store reference names: on Google Play the app of that package; on the App
    // Store the app of that id in `store` when given, else preferably the App Store one over the iPad
    // and Mac ones. Throws what reading the apps throws.
    static std::optional<TrackedApp> existing(const AppReference& reference, std::optional<Store> store,
                                              const QuorvelDatabase& db);
    // The stores with developer accounts set up: the App Store with a Connect key, Google Play with
    // its service account and reports bucket. Never throws: what cannot be read is left out.
    static std::set<Store> accountStores(const QuorvelDatabase& db);
    // The text that occurs most often; the earliest of equally frequent ones; none for no texts.
    static std::optional<std::string> mostFrequent(const std::vector<std::string>& texts);

    // --- Current and shown product (computed at every read, through observed reads).
    // The product the current page names or implies.
    std::optional<Product> currentProduct() const;
    // The product on screen: the current one, else the chosen, else the first own, else the first.
    std::optional<Product> shownProduct() const;
    // The shown product's app on the current store.
    std::optional<TrackedApp> appOnScreen() const;
    // The ids of the shown product's apps; none without a shown product.
    std::optional<std::set<int64_t>> shownProductApps() const;
    // Whether the window shows that there is no app: on a page of an app with none on screen, or
    // with no page at all once the apps read say there is none (the first run put off, the last app
    // removed).
    bool showsNoApp() const;

    // --- Problems, failure message and notice.
    // The keys of the pages that record their read failures.
    static const std::set<std::string>& pageKeys();
    // The page key of the shown page.
    std::optional<std::string> pageKey() const;
    // The problem to show: "database", then the shown page's own, then the smallest other key.
    std::optional<std::string> problem() const;
    void fail(const std::string& message);
    void dismissFailure();
    // How long a notice stays.
    static constexpr std::chrono::seconds noticeTime{4};
    // Shows the notice, and clears it noticeTime later when it still holds the same text.
    void show(const std::string& text);
    // How a notice waits out its time; none waits on the main queue's own clock. Tests give a clock
    // of their own.
    using Pause = std::function<MainTask<void>(MainQueue::Duration)>;
    Pause noticePause;

    // --- Page loading. The screen model whose page is shown reads its data off the main thread
    // (ScreenModel::load, with a PageLoad) and applies it only while no newer load has started and the
    // same app is still on screen. Never throws.
    MainTask<void> load();
    // The generation of page loads: raised by every load and by a change of the app on screen.
    int64_t loadRun() const { return loadRun_; }
    // The day the shown page is read for: the day chosen, else today.
    Day pageDay() const;
    // Waits, before a page's read lands, for the keyword counts of the refresh under way to be set;
    // at once when none is waiting.
    MainTask<void> countsBeforePage();
    // The data generation the held page reads are read over (HeldReads::generation): a new one when
    // the file took a commit since the last ask. Asked off the main thread; 0 without a runtime.
    MainTask<int64_t> dataGeneration();
    // Whether the app read for is still the app on screen and the load `run` still current.
    bool stillShown(int64_t run, const TrackedApp& app) const;
    // The host of the saved chat webhook, which the name watch page names (AppModel+NameWatch.cpp).
    static std::optional<std::string> webhookHost();
    // Whether the load of a page opened without its read (a keyword, a country, a name watch, a
    // sidebar page read for the first time) is still reading, the page showing nothing meanwhile;
    // `then` runs once none is (at once when none is).
    bool pageLoading() const { return pageLoads_ > 0; }
    void afterPageLoads(std::function<void()> then);
    // What the screen models read of their pages before they are first opened
    // (ScreenModel::readAhead), for the app on screen, each read held as an opening holds its own:
    // a first opening then draws at once, as a later one does. The start reads ahead once its own
    // reads are done (refreshAtStart). No page shown reads it, so it writes no change event. Never
    // throws.
    MainTask<void> readAhead();

    // --- Navigation.
    // Whether showApp may switch products.
    bool canShowOtherApps() const;
    // Back to the return page, else to the today page of the current product.
    void backToToday();
    // The launch plan of an own product whose apps are all unreleased, else its today page.
    void selectProduct(const std::string& id);
    void openKeyword(int64_t phraseID);
    void openNameWatch(const std::string& storeID);
    void openCountry(const std::string& country);
    // Opens the tracked phrase of the current app with exactly this text in this country, if any.
    MainTask<void> openKeyword(std::string text, std::string country);
    // Cycles through the user's own products; 0 does nothing.
    void showApp(int64_t offset);

    // --- Page reads: a read only while it belongs to the app (and page) on screen. The keyword and
    // market reads also need the keyword page's phrase and the market page's country while one of
    // those pages is shown.
    std::optional<TodayModel> today() const;
    std::optional<OverviewModel> overview() const;
    std::optional<CategoryChartsCard> categoryCharts() const;
    std::optional<OverviewTrends> overviewTrends() const;
    std::optional<KeywordDetailModel> keyword() const;
    std::optional<MarketModel> market() const;
    std::optional<StoreHistoryModel> storeHistory() const;
    std::optional<MeasuredCompetitors> competitors() const;
    // The open next steps of every app of the app's product, in the report's order; none when the
    // app belongs to no product.
    std::vector<NextStep> steps(const TrackedApp& app) const;

    // --- Screen models: made at their first read, as the screens' set-up (QuorvelModels/Screens)
    // says, and kept for the life of the process; reading one registers nothing here (each is
    // observable on its own). Takes over the set-up's makers and the screens driven with the pages.
    void adopt(ScreenModels screens);
    // The to-do page's, limited to the shown product's apps, its dismissals in the database.
    NextStepsModel& nextSteps() const;
    // The listing proposer's; its failures become the failure message.
    ProposerModel& proposer() const;
    // The reviews page's; its notices become the notice line.
    ReviewsModel& reviews() const;

    // Rebuilds the state derived from the database, then reloads the shown page. Never throws.
    MainTask<void> refresh();
    // The first refresh of a server: refresh(), with each screen model's readAtStart() begun beside
    // it rather than after its refresh, once the start's page is read (the report would otherwise
    // take most of the cores the page's read needs); once both and the reads ahead have ended, the
    // memory they freed goes back to the system. Never throws.
    MainTask<void> refreshAtStart();
    // The timer's refresh every refreshPause: refreshForChanges(), and when that finds nothing due
    // only what time alone moves, the background health check. Answers whether it refreshed. Never
    // throws.
    MainTask<bool> refreshOrCheckHealth();
    // Sets dailyTime as the clock stands now.
    void noteDailyTimePassed();
    // The timer's look between two of its refreshes: refresh() when a file outside the database
    // changed (outsideFiles()), the day by the clock is not the last refresh's or wholeRefreshPause
    // passed; commits to the file since the last refresh (DataVersion: another program's, an agent
    // measuring, keldra-mcp adding) wait until othersCommitsPause has passed since the last refresh
    // began, so that a burst of them costs one refresh, and are read then; such a refresh leaves the
    // to-do report for reportPauseForCommits. Else nothing. Answers whether it refreshed. Never
    // throws.
    MainTask<bool> refreshForChanges();
    // refresh() at once when anything moved since the last refresh: a commit (those the timer holds
    // back included, and a report it left behind), a file outside the database, the day; else
    // nothing. A page shown again asks it
    // before it shows (loadLater), so that the showing is what a fresh start would show. Answers
    // whether it refreshed.
    MainTask<bool> refreshBeforeShowing();
    // How long commits to the file wait for the timer's refresh, from the last refresh's beginning:
    // at most this, a look's pause and the page's read after a commit, it is shown (within 30 s).
    static constexpr std::chrono::seconds othersCommitsPause{25};
    // How long the to-do report (ScreenModel::waitsOutOthersCommits) may stay as it was while the
    // timer reads another program's commits: the shown page, the sidebar's counts and the rest are
    // read within othersCommitsPause, the report at most this long after it was last computed, and
    // at once when a page is shown anew.
    static constexpr std::chrono::minutes reportPauseForCommits{2};
    // Whether the timer reads the commits it holds: othersCommitsPause passed since the last refresh
    // began (or the clock went back past it).
    static bool commitsDue(const std::optional<Instant>& refreshBegan, Instant now);
    // Whether the report that waits out another program's commits is read again: its pause passed
    // since it was (or the clock went back past it).
    static bool reportPassed(const std::optional<Instant>& refreshed, Instant now);
    // Reads what neither a commit nor the files it watches show at least this often.
    static constexpr std::chrono::minutes wholeRefreshPause{10};
    // What other programs write outside the database that the views show: the preferences (the
    // agent's health marks, the alert settings), the secret store's folder (a token stored from the
    // terminal) and the agent's install note (its daily time).
    static std::vector<std::filesystem::path> outsideFiles();
    // What the timer's refreshes compare those files against. The program's own writes of them go through
    // its ownWrite, so that they are not read again as another program's change.
    std::shared_ptr<FileStamps> outsideStamps();
    // Whether the timer refreshes: something is due (an outside file moved, commits held past their
    // pause), the day is not the last refresh's, or wholeRefreshPause passed since it began.
    static bool refreshDue(bool moved, const std::optional<Day>& refreshedOn, Day today,
                           MainQueue::Duration sinceRefresh);

    // ---- What the window's frame reads (AppModel+Chrome.cpp).

    // Own, with at least one app, and every app saved and in unreleased.
    bool isNotOut(const Product& product) const;
    bool shownNotOut() const;

    // The shown page's table for copying and export; none while no page keeps one.
    std::optional<DataTable> currentTable() const;
    // Whether currentTable() gives one: a screen with its own model answers without making its table.
    bool offersCurrentTable() const;

    // The data folder and its backups folder; none without a runtime.
    std::optional<std::filesystem::path> dataFolder() const;
    std::optional<std::filesystem::path> backupsFolder() const;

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

    // === Name watch page (AppModel+NameWatch.cpp).
    // pageReads().nameWatchRead while its app is the app on screen and, on the name watch page, its
    // other app is the page's.
    std::optional<NameWatchPage> nameWatch() const;
    // Follows the page's other app as a competitor of the user's app, in a task of its own.
    void followNameWatch();
    // Dismisses the page's name alert, then goes back to the day page with a notice.
    void dismissNameWatch();
    // Follows the app of that store id as a competitor of `from`, reporting to the user when `alone`.
    MainTask<FollowResult> follow(std::string storeID, Store store, std::string country, bool alone,
                                  std::optional<TrackedApp> from);

    // === Keyword table, notes and tags (AppModel+Notes.cpp).
    // The notes model, created with this model's runtime on first access and kept for the process.
    const std::shared_ptr<KeywordNotesModel>& notes();
    std::shared_ptr<KeywordNotesModel> notesModel;
    // === Overview page (AppModel+Overview.cpp).
    // The follows of competitors on the store: in flight, made since the process started, and
    // whether a batch run is going on (on any store).
    FollowState followState(Store store) const;

    // === Launch plans (AppModel+LaunchPlan.cpp).
    // The form of the open plan-a-new-app sheet; none while the sheet is closed.
    AlwaysObserved<std::shared_ptr<PlanAppForm>> planSheet{registrar, nullptr};
    // Opens a fresh sheet from the prefill, in place of any open one (AppModel+Plan.cpp).
    void planApp(const PlanPrefill& prefill);
    // Creates the form's plan: the app, its brief and its trackings land together or not at all. On
    // success shows the new app's launch plan, closes the sheet while it still holds this form and
    // shows the message as a notice.
    MainTask<Outcome> createPlan(std::shared_ptr<PlanAppForm> form);
    // Saves the text as the app's brief (trimmed and cut by the database; empty removes it), then
    // reloads the launch plan when it is shown.
    MainTask<Outcome> saveBrief(std::string text, TrackedApp app);
    // Puts the proposer's last proposal on the clipboard and says so, or why it could not; nothing
    // without a proposal.
    void copyListing();

    // === Keyword ideas (AppModel+Ideas.cpp): one slot per app id, made at its first edit and kept for
    // the life of the process. Operations work for the shown product's app on the current store; each
    // applies its results only while the slot's run is the one it began under.
    using IdeasSlot = quorvel::IdeasSlot;
    AlwaysObserved<std::map<int64_t, IdeasSlot>>& ideasSlots();
    const AlwaysObserved<std::map<int64_t, IdeasSlot>>& ideasSlots() const;
    // The only way a slot changes: in place, the empty slot made first when there is none; every edit
    // is announced, also one that changes nothing.
    void editIdeas(int64_t appID, const std::function<void(IdeasSlot&)>& change);
    // The shown app's slot; an empty one (not stored) without a shown app with an id or a slot.
    IdeasSlot ideasSlot() const;
    std::vector<WordIdea> ideas() const;
    std::string ideasSeed() const;
    // Sets the shown app's seed, untrimmed; nothing without a shown app with an id.
    void setIdeasSeed(std::string seed);
    // The slot's country when chosen, else the first of ideaCountries(), else empty.
    std::string ideasCountry() const;
    void setIdeasCountry(std::string country);
    // The countries the shown app is tracked in: us, fr, de, gb, it, es, br, jp, kr, ru, tr, mx, cn
    // first in that order, then the others in text order.
    std::vector<std::string> ideaCountries() const;
    // Where the next search runs: the app's tracked market of ideasCountry() ("us" when empty), else
    // that country on the current store with the country as language.
    std::optional<Market> ideaMarket() const;
    // Searches the store's suggestions around the trimmed seed, then reads the ideas' stored
    // estimates and measures them all.
    MainTask<void> findIdeas();
    // Measures the ideas of the shown app (or of the app) that have no check yet, one after another.
    MainTask<void> checkAllIdeas();
    MainTask<void> checkAllIdeas(int64_t appID);
    // The store check of one idea, then its estimate.
    MainTask<void> checkIdea(WordIdea idea);
    MainTask<void> checkIdea(WordIdea idea, int64_t appID);
    // Merges the ideas' stored estimates in the market's store and country into the slot.
    MainTask<void> readIdeaEstimates(std::vector<WordIdea> ideas, Market market, int64_t appID);
    // Estimates the idea's popularity from the store's autocomplete when its check succeeded, no
    // stored popularity applies and no fresh estimate is known.
    MainTask<void> estimateIdea(WordIdea idea, Market market, int64_t appID);
    // The figure shown for an idea: the stored popularity on the App Store and iPad, else a known
    // estimate, else none.
    static std::optional<PopularityFigure> figure(const WordIdea& idea, const IdeasSlot& slot, Store store);

    // === Tracking a keyword (AppModel+Track.cpp).
    // Tracks the phrase for the app in the country (trimmed, lower-cased; 2 characters) of the app's
    // store, under the concept label, in the language given or else the country's; Apple stores need a
    // known storefront. The concept, the phrase and the tracking are written off the main thread one
    // after another, each its own write; a failed one stops the rest. Refreshes after success.
    MainTask<Outcome> track(TrackedApp app, std::string concept_, std::string country, std::string language,
                            std::string phrase);
    // Follows an idea of the shown app's last search as a tracked keyword under the concept of the
    // search's seed; the idea is in the slot's `tracking` meanwhile and is marked tracked on success,
    // whichever search the slot shows by then. The outcome becomes the notice or the failure message.
    MainTask<void> followIdea(WordIdea idea);
    // Stops the shown app's store checks: the measure-all ends before its next idea, the checks under
    // way are abandoned (their store requests cancelled, their rows open again); the ideas stay.
    void stopIdeas();

    // === Keyword-export import (AppModel+Astro.cpp): a chosen file is read and surveyed into a
    // preview, then imported on confirmation; astroOutcome says how the last step ended.
    using AstroPreview = quorvel::AstroPreview;
    // The preview waiting for confirmation; none while no file is pending.
    Observed<std::optional<AstroPreview>> astroPreview{registrar, std::nullopt};
    // Clears the outcome, reads the file and keeps the result of the reading as the outcome.
    MainTask<std::optional<Outcome>> chooseAstroExport(std::filesystem::path file);
    // Reads the file and surveys it off the main thread into astroPreview; none on success, else the
    // refusal (the preview stays as it was). A cancelAstroImport() meanwhile, or a cancel of the
    // calling task, stops the reading: it ends with CancellationError and shows nothing.
    MainTask<std::optional<Outcome>> readAstroExport(std::filesystem::path file);
    // Imports the preview's export in one write, then refreshes; a failed import keeps the preview.
    MainTask<Outcome> importAstro();
    // Forgets the preview and the outcome and stops the readings under way; an import's write goes on.
    void cancelAstroImport();
    // Stopped by the next cancelAstroImport(): a caller that hands a file over later (once written out)
    // takes it when the file is picked, so that a cancel before the reading begins stops it too.
    std::stop_token astroReadStop() const { return astroStop_.get_token(); }

    // === Web archive (AppModel+Archive.cpp): reading the old listings of the store history page's app
    // in the background, one reading at a time; archiveReading and archiveOutcome above show it.
    // Starts a reading of the loaded store history page's app; during a reading for another app it
    // only shows a notice naming that app.
    void readArchiveNow();
    // Cancels the running reading: it ends as stopped, with the pages read so far kept.
    void stopArchive();

    // === niche: the niche finder page's model, kept for the life of the process; NicheModel::of
    // makes it at the first read and keeps that answer, none without a runtime, too.
    mutable std::optional<std::shared_ptr<NicheModel>> nicheAnswer;

    // === First-run flow (QuorvelModels/Onboarding): made at its first read with this model as its
    // weak owner, and kept for the life of the process.
    OnboardingModel& onboarding() const;
    // The build kind the flow's launch rule is judged for.
    BuildKind buildKind() const { return site_.build; }
    // Its storage; read through onboarding().
    mutable std::shared_ptr<OnboardingModel> onboardingModel;

    // === Followed apps (AppModel+Apps.cpp): adding from a pasted link or id, a second Apple store,
    // an app not out yet and its link once published, removal. Every outcome is in the interface
    // language; without a runtime each answers the no-database outcome.
    MainTask<Outcome> addApp(std::string text, bool isMine, std::string label);
    MainTask<Outcome> alsoMeasure(TrackedApp app, Store on);
    MainTask<Outcome> addUnreleased(std::string name, Store store, std::string storeID, bool isMine);
    MainTask<Outcome> linkDraft(TrackedApp draft, std::string to);
    MainTask<void> removeApp(TrackedApp app);
    // The outcome of an add that threw: the store's not-found names what the US store was asked for;
    // any other error is the add-failed text of its plain text.
    static Outcome addFailure(const std::exception& error);
    // Adds the app the reference names unless it is followed already as asked (same owner, and the
    // label empty or the same): the lookup of the followed apps and the add in `store` (none: the one
    // the lookup names) for addApp and addFound, refreshed after, faces filled when asked.
    MainTask<Outcome> addReference(AppReference reference, std::optional<Store> store, bool isMine,
                                   std::string label, std::string country, bool fillsFaces);

    // === The apps page's searches and adds (AppModel+AppsPage.cpp).
    // The computer's region lower-cased when it is an App Store storefront, else "us".
    static std::string localeCountry();
    // Both stores searched at once for the name in the country; empty without a runtime.
    MainTask<std::map<Store, StoreAnswer>> findApps(std::string name, std::string country);
    MainTask<Outcome> addFound(FoundApp found, bool isMine, std::string label, std::string country);
    // The store code, ":" and store id of every followed app of the user's own.
    std::set<std::string> yourAppKeys() const;

    // === The developer's own catalogue on the apps page (AppModel+Catalogue.cpp).
    // Fills the chooser's lists from the store accounts or the stores' developer pages.
    MainTask<void> readCatalogue(std::shared_ptr<CatalogueModel> catalogue,
                                 std::optional<std::vector<TrackedApp>> yourApps);
    MainTask<Outcome> addCatalogue(std::vector<CatalogueApp> apps);

    // === The apps page's view (AppModel+Roles.cpp).
    // The one-line role of a followed app: the user's own (also an app without id); else the
    // competitor of the own app it was found for while that app is followed; else not near the
    // user's apps when so marked; else a plain competitor.
    std::string competitorRole(const TrackedApp& app) const;

  private:
    static MainTask<void> launchRefresh(std::shared_ptr<AppModel> model);
    static MainTask<void> readAtStart(std::shared_ptr<AppModel> model, std::shared_ptr<ScreenModel> screen);
    static MainTask<void> setUpAgent(std::shared_ptr<AppModel> model);
    static MainTask<void> checkAlone(std::shared_ptr<AppModel> model, bool system);
    static MainTask<void> importHistory(std::shared_ptr<AppModel> model);
    static MainTask<void> startMeasuring(std::shared_ptr<AppModel> model);
    static MainTask<void> watchRun(std::shared_ptr<AppModel> model,
                                   std::optional<LaunchAgent::Status> before);
    static MainTask<void> measureHere(std::shared_ptr<AppModel> model);
    std::filesystem::path iconFolder() const;
    // QUORVEL_SNAPSHOT or QUORVEL_PERF, whatever their value: no agent set-up and no health check.
    static bool agentSwitchedOff(const std::map<std::string, std::string>& environment);
    AgentSite site_;

    void pageAssigned();
    void storeAssigned();
    void noteAppOnScreen();
    // The id of the current product's app on the current store, where the day pages open.
    std::optional<int64_t> currentProductApp() const;
    // Starts load() as a main-actor task of its own.
    void startLoad();
    static MainTask<void> loadLater(std::weak_ptr<AppModel> model, bool cleared, bool counted);
    // load(), or for a showing (`showing`), nothing when the screen model holds the page's read
    // over the same app, day and data (heldReads_).
    MainTask<void> loadPage(bool showing);
    static MainTask<void> clearNotice(std::weak_ptr<AppModel> model, std::string text, Pause pause);

    // The app of the product page (which may set lastProductID and store first), or of the app page.
    std::optional<TrackedApp> appOfPage(const Page& shown);
    static MainTask<void> dismissLater(std::shared_ptr<AppModel> model, Alert alert);
    static MainTask<void> followLater(std::shared_ptr<AppModel> model, std::string storeID, Store store,
                                      std::string country, std::optional<TrackedApp> from);

    MainQueue& main_;
    std::optional<Runtime> runtime_;
    // Out of line, like the two properties below: their types are known here by name only, so that
    // a file that includes this header compiles none of them. Made with the model, never null.
    std::unique_ptr<PageReads> pageReads_;
    std::unique_ptr<Observed<std::optional<MeasuringProblem>>> measuringProblem_;
    std::unique_ptr<AlwaysObserved<std::map<int64_t, IdeasSlot>>> ideasSlots_;
    AppPlacement placement_ = AppPlacement::current();
    // The app last noted on screen.
    std::optional<int64_t> notedApp_;
    // Generation of page loads.
    int64_t loadRun_ = 0;
    // What moved since the last refresh() or ask: the database file (DataVersion), the outside files.
    struct Moves {
        bool database = false;
        bool outside = false;
        // Another file renamed over the database: read at once, never held as commits are.
        bool replaced = false;
    };
    MainTask<Moves> askMoves();
    // refresh(), then the outside files' move told to the views that read them at each ask.
    MainTask<void> refreshFor(Moves moves);
    // What the timer's refreshes compare: the file's commits and the outside files since the last
    // refresh() or ask, and the day and time of the last refresh(). Made at the first refresh().
    std::shared_ptr<DataVersion> dataVersion_;
    std::shared_ptr<FileStamps> outsideStamps_;
    // The page reads the screen models hold and what each was read over. Made at the first load.
    std::shared_ptr<HeldReads> heldReads_;
    // The start's reads (readAtStart) still under way, and those not begun yet.
    int64_t startReads_ = 0;
    std::vector<std::shared_ptr<ScreenModel>> startReadsWaiting_;
    // Begins the start's reads still waiting for the start's page; again, it does nothing.
    void beginStartReads();
    // The start's two strands still under way: its refresh, and its reads with the reads ahead.
    int64_t startStrands_ = 0;
    MainTask<void> startStrandEnded();
    // Takes the data version and the outside files as they stand, at the start of a refresh().
    MainTask<void> markRead();
    // The steps of refresh(), in its order: the settings and the secret store; the apps (false when
    // they could not be read, which ends the refresh); the page with the read beside it (the
    // trackings, the top tens and competitors), ended only once that read has; what follows the page.
    MainTask<void> refreshSettings();
    MainTask<bool> refreshApps();
    MainTask<void> refreshPage();
    MainTask<void> refreshAfterPage(bool leavesReport);
    // Counts the schedules this model installed, so that a refresh whose read of the installed time
    // began before one does not put the older time back.
    int64_t schedulesApplied_ = 0;
    std::optional<Day> refreshedOn_;
    MainQueue::Duration refreshedAt_{};
    // When the last refresh() began, by the runtime's clock, and whether a look has seen a commit
    // since that it has not read yet.
    std::optional<Instant> refreshBegan_;
    bool commitsHeld_ = false;
    // The next refresh() leaves what waits out another program's commits as it is; whether the last
    // one did (the report is behind what the file holds), and when one last read it.
    bool nextRefreshLeavesReport_ = false;
    bool reportBehind_ = false;
    std::optional<Instant> reportRefreshedAt_;
    // Set by an opening that clears the page's read, until the load it starts, which then reads the
    // page whatever is held. That load, and one of a page holding nothing for the app on screen
    // (ScreenModel::holdsRead), counts among pageLoads_ until it ends; and what waits for their end.
    bool readCleared_ = false;
    // Set while a refresh opens the start page, which it reads itself next: the opening starts no load
    // of its own, which would read the same page beside the refresh's (on a large file, twice the
    // processor of one read, and the first read left unused).
    bool refreshOpensPage_ = false;
    // The read beside the page of the refresh under way, while its keyword counts are not set: a
    // page's data lands only once they are (countsBeforePage), so no view shows it beside the counts
    // of before.
    std::weak_ptr<RefreshSideRead> countsAhead_;
    // Waits for the trackings of `beside` and sets their counts, markets and history import, unless
    // they were taken already.
    MainTask<void> takeCounts(std::shared_ptr<RefreshSideRead> beside);
    int64_t pageLoads_ = 0;
    std::vector<std::function<void()>> afterPageLoads_;
    void pageLoadEnded();
    // How the screen models are made and driven, from the set-up.
    std::unique_ptr<ScreenModels> screens_;
    // The screen models, made at their first read.
    mutable std::shared_ptr<NextStepsModel> nextSteps_;
    mutable std::shared_ptr<ProposerModel> proposer_;
    mutable std::shared_ptr<ReviewsModel> reviews_;
    // The driven model whose page this is; none for a page without one.
    std::shared_ptr<ScreenModel> ownerOf(const Page& shown) const;

    // web archive
    // The running archive read, kept so that it can be cancelled; present exactly while one runs.
    std::optional<Task::Handle> archiveTask_;
    // The store checks of ideas run under this; stopIdeas() cancels it and starts a new one.
    std::stop_source ideasStop_;
    // The keyword-export readings run under this; cancelAstroImport() cancels it and starts a new one.
    std::stop_source astroStop_;
    static MainTask<void> readArchive(std::shared_ptr<AppModel> model, TrackedApp app, std::stop_source stop);
};

}  // namespace quorvel
