#pragma once
// The first-run flow's model: every piece of its state, on the main thread, for the life of the
// server. Only the progress is saved (the setting "onboarding"); the rest is rebuilt from the database
// whenever the flow is shown. The shown step is always derived from the progress.
//
// The model holds its application model weakly: once that is gone, the operations that need it do
// nothing. Work that can be superseded takes the next number of its own run counter when it starts
// and applies an answer only while the counter still holds that number; counters only grow.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Catalogue/StoreAnswer.h"
#include "QuorvelCore/Catalogue/StorefrontReading.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/FoundApp.h"
#include "QuorvelCore/Measurement/FirstMeasurement.h"
#include "QuorvelCore/Onboarding/KeywordCandidate.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Onboarding/CountryProposal.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Vocabulary/OnboardingFlow.h"
#include "QuorvelCore/Vocabulary/OnboardingPlan.h"
#include "QuorvelCore/Vocabulary/OnboardingStep.h"
#include "QuorvelModels/Onboarding/RunningTask.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel {

class AppModel;
class QuorvelDatabase;

class OnboardingModel : public std::enable_shared_from_this<OnboardingModel> {
  public:
    // The direction of the last move, for the page's step animation.
    enum class Direction { forward, backward };
    // The app search and the rival search.
    enum class Searching { idle, searching, answered };
    // The store suggestions of the keyword step.
    enum class Suggesting { idle, asking, answered, silent };

    // The reading of the user's app storefront by storefront.
    struct ReadingCountries {
        enum class Kind { reading, idle, done, stopped, playOnly };
        Kind kind = Kind::idle;
        int64_t done = 0;  // answered countries, while reading; 0 otherwise

        static ReadingCountries reading(int64_t done) { return {Kind::reading, done}; }
        static ReadingCountries idle() { return {Kind::idle, 0}; }
        static ReadingCountries finished() { return {Kind::done, 0}; }
        static ReadingCountries stopped() { return {Kind::stopped, 0}; }
        static ReadingCountries playOnly() { return {Kind::playOnly, 0}; }
        bool isReading() const { return kind == Kind::reading; }

        bool operator==(const ReadingCountries&) const = default;
    };

    // The first measurement: under way (running, or stalled when no search came for a while) with the
    // latest reading, or not started.
    struct Measuring {
        enum class Kind { running, stalled, ready };
        Kind kind = Kind::ready;
        FirstMeasurement reading{};  // empty when ready

        static Measuring running(FirstMeasurement reading) { return {Kind::running, std::move(reading)}; }
        static Measuring stalled(FirstMeasurement reading) { return {Kind::stalled, std::move(reading)}; }
        static Measuring ready() { return {}; }
        bool isUnderWay() const { return kind != Kind::ready; }

        bool operator==(const Measuring&) const = default;
    };

    // The user's app searched by its own name in one store, and where it stood.
    struct NameCheck {
        std::string name;
        YourPlace place;
        bool operator==(const NameCheck&) const = default;
    };

    // One row of a store's competitor list; `found` when discovery tallied the app.
    struct CompetitorRow {
        FoundApp app;
        std::optional<FoundCompetitor> found{};
        std::string id() const { return app.id(); }
        bool operator==(const CompetitorRow&) const = default;
    };

    // The footer's note under the step: what blocks or went wrong, what the user still has to do,
    // that the step is saving, or what was chosen.
    struct Note {
        enum class Kind { problem, waiting, working, picked };
        Kind kind = Kind::problem;
        std::string text;

        static Note problem(std::string text) { return {Kind::problem, std::move(text)}; }
        static Note waiting(std::string text) { return {Kind::waiting, std::move(text)}; }
        static Note working(std::string text) { return {Kind::working, std::move(text)}; }
        static Note picked(std::string text) { return {Kind::picked, std::move(text)}; }
        bool operator==(const Note&) const = default;
    };

    // Discovery searches in a map, by keyword then market.
    struct SearchOrder {
        bool operator()(const CompetitorSearch& a, const CompetitorSearch& b) const;
    };

    // Reads nothing from the database. The region is the computer's (Desktop::localeRegion()); the default
    // countries and the search country follow from it.
    explicit OnboardingModel(std::weak_ptr<AppModel> owner,
                             std::optional<std::string> region = Desktop::localeRegion());
    OnboardingModel(const OnboardingModel&) = delete;
    OnboardingModel& operator=(const OnboardingModel&) = delete;

    ObservationRegistrar registrar;

    // --- Frame of the flow.
    // Where the user is; the only state that is saved.
    Observed<OnboardingFlow> flow{registrar, OnboardingFlow{}};
    Observed<Direction> direction{registrar, Direction::forward};
    // The number of apps in the database at launch; none until read, or when the read failed.
    Observed<std::optional<int64_t>> appsTracked{registrar, std::nullopt};
    // Keeps the flow shown, whatever its progress, while the first measurement is presented.
    Observed<bool> presentingMeasurement{registrar, false};
    std::weak_ptr<AppModel> owner;
    // The saved progress was loaded (or the flow restarted by show-again).
    bool loaded = false;

    // --- App step.
    Observed<std::string> query{registrar, ""};
    // The storefront of the app search.
    Observed<std::string> searchCountry;
    Observed<Searching> searching{registrar, Searching::idle};
    // The latest current search's answer of each searched store.
    Observed<std::map<Store, StoreAnswer>> answers{registrar, {}};
    // The app marked as the user's own in each store: at most one per store, keyed by its store.
    Observed<std::map<Store, FoundApp>> mine{registrar, {}};
    // The user's own tracked apps that this flow did not add.
    Observed<std::vector<TrackedApp>> existingMine{registrar, {}};
    // The message of the app step and of the commits; cleared by every move.
    Observed<std::optional<std::string>> appMessage{registrar, std::nullopt};
    // An app is being added from a link, or the app step is saving.
    Observed<bool> adding{registrar, false};
    // Apps this flow added that were not in the database when it appeared, in the order added.
    std::vector<TrackedApp> added;
    // Ids of the apps in the database when the flow last appeared; none when they could not be read.
    std::optional<std::set<int64_t>> before = std::set<int64_t>{};
    int64_t searchRun = 0;

    // --- Countries step.
    // Chosen storefront countries, lower-case codes, in the order added; never left empty.
    Observed<std::vector<std::string>> countries;
    // The computer's region.
    Observed<std::optional<std::string>> macRegion;
    // Languages of the user's app listing as the first storefront listing it gave them.
    Observed<std::vector<std::string>> appLanguages{registrar, {}};
    // Ratings of the user's app per country, for countries with at least one.
    Observed<std::map<std::string, int64_t>> countryReviews{registrar, {}};
    // The app's description from the first storefront giving one.
    Observed<std::string> appAbout{registrar, ""};
    Observed<ReadingCountries> readingCountries{registrar, ReadingCountries::idle()};
    // Countries whose storefront gave a definite answer; later runs skip them.
    std::set<std::string> countriesAnswered;
    // The proposed countries in the order they were first proposed: one proposed later, as the
    // storefronts answer one by one over minutes, comes after them and never moves them.
    std::vector<std::string> proposalOrder;
    std::optional<RunningTask> countryReading;
    int64_t countryRun = 0;
    // Stores in which the user has an own app, in store order.
    Observed<std::vector<Store>> stores{registrar, {Store::appStore, Store::googlePlay}};
    // The measuring plan shown before committing.
    Observed<OnboardingPlan> plan{registrar, OnboardingPlan{}};

    // --- Keywords step.
    Observed<std::vector<std::string>> appNames{registrar, {}};
    // The ticked keywords were chosen automatically.
    Observed<bool> chosenForYou{registrar, false};
    // Candidates from the own apps' names and subtitles.
    Observed<std::vector<KeywordCandidate>> listing{registrar, {}};
    // Candidates from store suggestions, never repeating a listing one.
    Observed<std::vector<KeywordCandidate>> suggested{registrar, {}};
    // The store check of each candidate, by the candidate's key.
    Observed<std::map<std::string, Ideas::Checked>> checks{registrar, {}};
    Observed<Suggesting> suggesting{registrar, Suggesting::idle};
    // The market suggestions were last asked in.
    Observed<std::optional<Market>> suggestionPlace{registrar, std::nullopt};
    // Keys of the ticked candidates, in the order ticked; at most OnboardingKeywords::cap.
    Observed<std::vector<std::string>> ticked{registrar, {}};
    // The keywords or competitors step is saving.
    Observed<bool> committing{registrar, false};
    // Trackings made by the last keywords or competitors commit.
    std::vector<Tracking> tracked;
    // Ids of the own apps the candidates were gathered for.
    std::vector<int64_t> candidatesFor;
    int64_t keywordsRun = 0;
    int64_t suggestionRun = 0;
    int64_t checkRun = 0;

    // --- Competitor discovery.
    // The tally of the current discovery; announced on every assignment.
    AlwaysObserved<std::optional<CompetitorFinder>> finder{registrar, std::nullopt};
    Observed<std::map<Store, NameCheck>> nameChecks{registrar, {}};
    Observed<bool> discovering{registrar, false};
    // Searches of the current plan answered, and planned.
    Observed<int64_t> asked{registrar, 0};
    Observed<int64_t> toAsk{registrar, 0};
    // Stores whose competitor list is unfolded.
    Observed<std::set<Store>> expanded{registrar, {}};
    // Result pages already received, kept across re-entries of the step.
    std::map<CompetitorSearch, SearchResult, SearchOrder> discovered;
    std::optional<RunningTask> discovery;
    int64_t discoveryRun = 0;
    // Ids of the found apps whose icon was already asked for.
    std::set<std::string> iconsAsked;

    // --- Competitor choice.
    // Picked competitors, in the order picked, across the stores.
    Observed<std::vector<FoundApp>> competitors{registrar, {}};
    Observed<bool> hasCompetitors{registrar, false};
    // Stores whose picks the user changed by hand; the automatic picks leave them alone.
    Observed<std::set<Store>> touched{registrar, {}};
    // Picked apps the discovery tally does not hold; they stay listed after unticking.
    Observed<std::vector<FoundApp>> byHand{registrar, {}};

    // --- Rival search.
    // The user's own apps as the competitors step or the last rival search read them, off the main
    // thread: a found app of theirs is not offered as a rival.
    Observed<std::vector<TrackedApp>> ownApps{registrar, {}};
    Observed<std::string> rivalQuery{registrar, ""};
    Observed<Searching> rivalSearching{registrar, Searching::idle};
    Observed<std::map<Store, StoreAnswer>> rivalAnswers{registrar, {}};
    Observed<std::optional<std::string>> rivalMessage{registrar, std::nullopt};
    int64_t rivalRun = 0;

    // --- First measurement.
    Observed<Measuring> measuring{registrar, Measuring::ready()};
    // The installed daily measuring time, "HH:MM"; none without a schedule.
    Observed<std::optional<std::string>> dailyTime{registrar, std::nullopt};
    // The user's app as the summary names it.
    Observed<std::string> appName{registrar, ""};
    // The app whose icon heads the summary.
    Observed<std::optional<TrackedApp>> iconApp{registrar, std::nullopt};
    // Follows the first measurement while the flow is shown.
    std::optional<RunningTask> watching;
    // Follows it after the flow ended.
    std::optional<RunningTask> following;
    std::optional<Instant> startedAt;

    // --- What the model reaches outside; tests give their own. Unset: the owner's runtime and the
    // system's clocks.
    // The store searches; unset: the runtime's live search.
    std::shared_ptr<const SearchService> searchService;
    // Waits on the monotonic clock between the readings of the measurement's progress.
    std::function<MainTask<void>(MainQueue::Duration)> pause;
    // The wall clock.
    std::function<Instant()> clock;
    // The installed schedule of the background agent.
    std::function<std::optional<LaunchAgent::Schedule>()> schedule;

    // ===== Frame of the flow (OnboardingModel.cpp).
    // The launch-time load: the number of apps and the saved progress, once, read off the main thread;
    // nothing without a database.
    MainTask<void> noteData(std::shared_ptr<QuorvelDatabase> db);
    // Whether the flow is drawn instead of the main window.
    bool isShown() const;
    // The step the progress stands at; measure for a skipped or finished flow, welcome before it began.
    OnboardingStep step() const;
    // Once per showing of the flow: re-derives the progress from what is set up (read off the main
    // thread), then prepares the step.
    MainTask<void> appeared();
    void prepare(OnboardingStep step);
    // The app step shows the user's own apps that this flow did not add.
    void prepareApp(const std::vector<TrackedApp>& own);
    // Reads the user's own apps off the main thread, then prepares the app step with them.
    MainTask<void> prepareAppStep();
    void primary();
    void back();
    // The saved progress is being written, off the main thread.
    bool isSaving() const { return savingNow_; }
    // Leaves the flow for now, opening the user's product.
    void setUpLater();
    // Restarts the flow at welcome, keeping what is set up in the database.
    void showAgain();
    std::optional<Note> footerNote() const;
    // "Your app" with its stores, and the picked competitors.
    std::optional<std::string> pickedSummary() const;
    bool canContinue() const;

    // ===== App step (OnboardingModel+AppStep.cpp).
    // Starts runSearch() in a task of its own.
    void search();
    MainTask<void> runSearch();
    // The rows of one store: the found apps, the user's marked app first when the store did not list it.
    std::vector<FoundApp> results(Store store) const;
    bool isMine(const FoundApp& app) const;
    void toggleMine(const FoundApp& app);
    // The user's own tracked apps, by id; empty when they cannot be read.
    static std::vector<TrackedApp> myApps(const QuorvelDatabase& db);
    // The same, read off the main thread; none without a runtime.
    MainTask<std::vector<TrackedApp>> myAppsOffMain() const;
    // The apps of `apps` whose id is that of none of `added`.
    static std::vector<TrackedApp> alreadyYours(const std::vector<TrackedApp>& apps,
                                                const std::vector<TrackedApp>& added);
    // Saves the marked apps as the user's under one label; true when the flow may move on.
    MainTask<bool> commitApps();

    // ===== Countries step (OnboardingModel+Countries.cpp).
    // Reads the user's own apps off the main thread, then reads their storefronts; nothing when the
    // step was left meanwhile.
    MainTask<void> prepareCountries();
    // Starts a reading run over the storefronts for these own apps.
    void readCountries(const std::vector<TrackedApp>& apps);
    // Applies one storefront answer of the run; true lets the reading go on.
    bool take(const StorefrontReading& reading, const std::string& country, int64_t run);
    std::vector<CountryProposal> proposals() const;
    // Puts the countries newly proposed after those proposed before.
    void noteProposals();
    void addCountry(const std::string& code);
    void removeCountry(const std::string& code);
    void addSuggested();
    void keepSuggested();
    void addAllCountries();
    void stopReadingCountries();
    void refreshPlan();

    // ===== Keywords step (OnboardingModel+Keywords.cpp).
    MainTask<void> prepareKeywords();
    MainTask<void> gatherSuggestions();
    MainTask<void> checkCandidates();
    static std::optional<Market> suggestionMarket(const std::vector<std::string>& countries,
                                                  const std::vector<Store>& stores);
    void chooseForMe();
    void toggle(const KeywordCandidate& candidate);
    std::vector<std::string> tickedKeywords() const;
    MainTask<bool> commitKeywords();

    // ===== Competitor discovery (OnboardingModel+Discovery.cpp).
    struct DiscoveryPlan {
        std::vector<std::string> keywords;
        std::vector<std::string> countries;
        bool operator==(const DiscoveryPlan&) const = default;
    };
    // Reads the user's own apps and trackings off the main thread, then searches what is not cached.
    MainTask<void> startDiscovery();
    DiscoveryPlan discoveryPlan() const;
    bool take(const SearchResult& result, const CompetitorSearch& search, int64_t run);
    MainTask<void> discoveryEnded(int64_t run);
    void checkNames(const std::vector<TrackedApp>& apps, const std::string& country, int64_t run);
    void autoTick();
    std::vector<CompetitorRow> competitorRows(Store store) const;
    std::string why(const CompetitorRow& row) const;
    int64_t moreFound(Store store) const;
    bool canShowLess(Store store) const;
    void showMore(Store store);
    void showLess(Store store);
    void fetchCompetitorIcons();

    // ===== Competitor choice and commit (OnboardingModel+Competitors.cpp).
    bool isCompetitor(const FoundApp& app) const;
    bool competitorsFull(Store store) const;
    void toggleCompetitor(const FoundApp& app);
    MainTask<bool> commitCompetitors();
    static std::vector<TrackedApp> pickedNoMore(const std::vector<TrackedApp>& apps,
                                                const std::vector<FoundApp>& picked);
    static std::vector<TrackedApp> tracking(const std::vector<TrackedApp>& apps,
                                            const std::vector<FoundApp>& competitors);

    // ===== Rival search (OnboardingModel+Rivals.cpp).
    void searchRival();
    MainTask<void> runRivalSearch();
    std::vector<FoundApp> rivalResults(Store store) const;

    // ===== First measurement and landing (OnboardingModel+Measure.cpp).
    // The summary: the daily time, the user's app and what the database really tracks for it, read
    // off the main thread.
    MainTask<void> prepareMeasure();
    // Asks the owner to measure now, finishes the flow and watches the first pass.
    void startMeasuring();
    // Leaves the flow for the main window, then keeps that fresh until the first pass is complete.
    MainTask<void> land();
    MainTask<void> openToday();

    // The pause between two readings of the first measurement, and its other times.
    static constexpr std::chrono::milliseconds watchPause{900};
    static constexpr std::chrono::seconds stallAfter{90};
    static constexpr std::chrono::milliseconds landAfterFirstSearch{3500};
    static constexpr std::chrono::seconds earliestLanding{4};
    static constexpr std::chrono::seconds pressAfter{1};
    static constexpr std::chrono::seconds followPause{4};
    static constexpr int64_t followCycles = 90;
    static constexpr int64_t latestShown = 4;
    // The pause between two storefront readings.
    static constexpr std::chrono::milliseconds countryPause{3500};

  private:
    void move(Direction direction);
    // Writes the progress off the main thread; the writes run one after another, the latest last,
    // and a failed one is told through the owner's failure.
    void save();
    static MainTask<void> saving(std::weak_ptr<OnboardingModel> model, std::shared_ptr<QuorvelDatabase> db);
    // Cancels the watch of the first measurement, the discovery and the storefront reading.
    void stopWork();
    // Records an app the flow added, unless it was there when the flow appeared.
    void remember(const TrackedApp& app);
    MainTask<void> findApps(std::string name, int64_t run);
    // Saves every picked competitor as a tracked app; none when one failed (appMessage tells).
    MainTask<std::optional<std::vector<TrackedApp>>> addCompetitors(Runtime runtime);
    // Deletes the apps the flow added that none of the picks names.
    MainTask<void> dropUnpicked(std::vector<FoundApp> picks, std::shared_ptr<QuorvelDatabase> db);

    std::shared_ptr<AppModel> lockOwner() const { return owner.lock(); }
    // Has the owner read the database again; nothing once the owner is gone.
    MainTask<void> refreshOwner() const;
    // The owner's runtime; none when the owner is gone or has none.
    std::optional<Runtime> runtime() const;
    std::shared_ptr<const SearchService> searchFor(const Runtime& runtime) const;
    Instant now() const;
    MainTask<void> wait(MainQueue::Duration delay) const;
    // Starts a main-actor task on the owner's queue; none without an owner.
    std::optional<RunningTask> start(MainTask<void> task) const;
    // Awaits land() in a task of its own.
    static MainTask<void> landing(std::weak_ptr<OnboardingModel> model);
    // Both read the user's own apps off the main thread first, then the progress of their pass.
    static MainTask<void> watch(std::weak_ptr<OnboardingModel> model, std::shared_ptr<QuorvelDatabase> db,
                                Day today);
    static MainTask<void> follow(std::weak_ptr<OnboardingModel> model, std::shared_ptr<QuorvelDatabase> db,
                                 Day today);
    // Downloads up to `limit` of the icons into the owner's icon folder off the main thread, then has
    // the owner count the folder again; nothing without an owner or a runtime.
    void fetchIcons(std::vector<IconWanted> wanted, int64_t limit) const;
    // The stores of the apps, in store order.
    static std::vector<Store> ownStores(const std::vector<TrackedApp>& apps);
    // The icons of the found apps of every answer that found some.
    static std::vector<IconWanted> iconsOf(const std::map<Store, StoreAnswer>& answers);
    // The user's message for an app that could not be added from a search or a link.
    static std::string addingFailed(const std::exception_ptr& error);
    // Every tracked app, for a commit, read off the main thread; none when they cannot be read, with
    // the failure in appMessage and the commit's `committing` cleared.
    MainTask<std::optional<std::vector<TrackedApp>>> appsToCommit(std::shared_ptr<QuorvelDatabase> db);
    // The user's own trackings, read off the main thread when the competitors step is prepared and
    // kept, so that its view does not read the database each time it is drawn; none before.
    std::vector<TrackingRow> ownTrackings_;

    // The progress still to be written, and whether saving() is writing.
    std::optional<OnboardingProgress> unsaved_;
    bool savingNow_ = false;
};

}  // namespace quorvel
