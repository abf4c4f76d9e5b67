/*
 * Drives the frame of the first-run flow: loads the saved progress, decides whether the flow is
 * drawn and at which step, moves between steps and words the footer. noteData() fills the launch
 * state that isShown() judges by; appeared() then sets the progress against what the database
 * holds and prepares the resulting step. Steps forward and back go through move(), which changes a
 * copy of the flow, assigns it, saves it and prepares the next step; where a step has something to
 * commit, primary() awaits that first. Database reads run off the main thread on a shared database
 * pointer and hand back plain values, applied after the await. save() and saving() share unsaved_
 * and savingNow_, so one writer works at a time and takes the latest progress.
 */
#include "QuorvelModels/Onboarding/OnboardingModel.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/ObservationOwner.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/OnboardingRecord.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Vocabulary/OnboardingRule.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

namespace {

// Guards front(), which is undefined on an empty vector. The constructor relies on this when the
// region yields no default countries: the search country is then "us".
std::string firstOr(const std::vector<std::string>& codes, const std::string& fallback) {
    return codes.empty() ? fallback : codes.front();
}

// The tracked app a pick would be saved as, for its shown name.
TrackedApp asTracked(const FoundApp& app) {
    TrackedApp tracked;
    tracked.store = app.store;
    tracked.storeID = app.storeID;
    tracked.name = app.name;
    tracked.isMine = true;
    return tracked;
}

// Keeps the order of the picks and any repeats: an app picked in two stores under one name appears
// twice in the result.
std::vector<std::string> competitorNames(const std::vector<FoundApp>& apps) {
    std::vector<std::string> names;
    for (const FoundApp& app : apps)
        names.push_back(app.name);
    return names;
}

}  // namespace

// A strict weak ordering, as std::map needs: the market decides only between equal keywords, so
// "chess" in any market sorts before "go" in any market. Two searches with the same keyword and
// market key are equivalent and share one entry in discovered.
bool OnboardingModel::SearchOrder::operator()(const CompetitorSearch& a, const CompetitorSearch& b) const {
    if (a.keyword != b.keyword)
        return a.keyword < b.keyword;
    return a.market.key() < b.market.key();
}

// The registrar is declared before the observed members in the class, so it is already built when
// they take it here. The region is read by three initialisers and is therefore copied, not moved.
OnboardingModel::OnboardingModel(std::weak_ptr<AppModel> owner, std::optional<std::string> region)
    : owner(std::move(owner)),
      searchCountry(registrar, firstOr(OnboardingCountries::defaults(region), "us")),
      countries(registrar, OnboardingCountries::defaults(region)),
      macRegion(registrar, region) {
    // The binding is to whichever thread runs this constructor, so the model has to be built on
    // the main thread, where its state lives.
    ObservationOwner::bindToThisThread(registrar);
}

// --- Reaching outside.

MainTask<void> OnboardingModel::refreshOwner() const {
    // The shared pointer lives in the coroutine frame and so keeps the application model alive
    // until its refresh has ended.
    if (const std::shared_ptr<AppModel> model = lockOwner())
        co_await model->refresh();
}

std::optional<Runtime> OnboardingModel::runtime() const {
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model)
        return std::nullopt;
    return model->runtime();
}

// A search service set on the model wins over the runtime's, and the runtime is then not
// consulted.
std::shared_ptr<const SearchService> OnboardingModel::searchFor(const Runtime& runtime) const {
    if (searchService)
        return searchService;
    return runtime.search;
}

// Tries the model's own clock, then the runtime's, then the system's, so a time can still be had
// after the owner is gone.
Instant OnboardingModel::now() const {
    if (clock)
        return clock();
    if (const std::optional<Runtime> shared = runtime())
        return shared->now();
    return quorvel::now();
}

MainTask<void> OnboardingModel::wait(MainQueue::Duration delay) const {
    if (pause)
        co_await pause(delay);
    else
        co_await sleepOnMain(delay);
}

// Without an owner there is no queue to run on: the task is let go and the caller gets none, so
// work passed here may never happen.
std::optional<RunningTask> OnboardingModel::start(MainTask<void> task) const {
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model)
        return std::nullopt;
    return RunningTask::start(model->main(), std::move(task));
}

// --- Launch load and visibility.

namespace {

// What the launch decides from: the number of apps (none when they cannot be read) and the saved progress.
struct LaunchData {
    std::optional<int64_t> apps;
    OnboardingProgress progress;

    // Runs off the main thread, so it works on the database alone and touches no model state. A
    // failed count becomes none, which stays distinct from a count of zero, and the progress is
    // still loaded after it.
    static LaunchData read(const std::shared_ptr<QuorvelDatabase>& db) {
        std::optional<int64_t> apps = orElse(
            "counting the apps at launch",
            [&]() -> std::optional<int64_t> { return static_cast<int64_t>(db->apps().size()); },
            [](std::exception_ptr) -> std::optional<int64_t> { return std::nullopt; });
        return LaunchData{apps, OnboardingRecord{db}.load()};
    }
};

}  // namespace

MainTask<void> OnboardingModel::noteData(std::shared_ptr<QuorvelDatabase> db) {
    // A call without a database leaves loaded unset, so a later call with one can still load.
    if (!db || loaded)
        co_return;
    // Keeps the model alive across the await below, after which its members are written.
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    // Set before the await, not after it: a second call that arrives while the read is running
    // returns at the check above instead of reading again.
    loaded = true;
    auto reading = offMain([db] { return LaunchData::read(db); });
    LaunchData data = co_await reading;
    appsTracked = data.apps;
    OnboardingFlow loadedFlow;
    loadedFlow.progress = data.progress;
    flow = loadedFlow;
}

// The presented measurement is tested first because it overrides the progress; the rule is asked
// only when nothing is being presented and the owner still exists.
bool OnboardingModel::isShown() const {
    if (presentingMeasurement.get())
        return true;
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model)
        return false;
    return OnboardingRule::shows(model->buildKind(), model->offersMove.get(), appsTracked.get(),
                                 flow.get().progress);
}

OnboardingStep OnboardingModel::step() const {
    const OnboardingProgress& progress = flow.get().progress;
    switch (progress.kind()) {
        case OnboardingProgress::Kind::at:
            // The step is dereferenced in this case alone; the other kinds are mapped to a fixed
            // step without asking for one.
            return *progress.step();
        case OnboardingProgress::Kind::skipped:
        case OnboardingProgress::Kind::finished:
            return OnboardingStep::measure;
        case OnboardingProgress::Kind::notStarted:
            break;
    }
    return OnboardingStep::welcome;
}

// --- Appearance and steps.

namespace {

// What the flow re-derives its progress from.
struct Appearance {
    std::vector<TrackedApp> own;
    bool hasKeywords = false;
    // Ids of every app in the database; none when they could not be read.
    std::optional<std::set<int64_t>> apps;

    static Appearance read(const QuorvelDatabase& db) {
        Appearance seen;
        // Only trackings of the user's own apps count as keywords, so a database that tracks just
        // competitors gives false. A failed read gives false as well.
        seen.hasKeywords = orElse(
            "reading the trackings for the first-run flow",
            [&] {
                const std::vector<TrackingRow> rows = db.trackings();
                return std::any_of(rows.begin(), rows.end(),
                                   [](const TrackingRow& row) { return row.app.isMine; });
            },
            [](std::exception_ptr) { return false; });
        const std::optional<std::vector<TrackedApp>> all = orElse(
            "reading the apps for the first-run flow",
            [&]() -> std::optional<std::vector<TrackedApp>> { return db.apps(); },
            [](std::exception_ptr) -> std::optional<std::vector<TrackedApp>> { return std::nullopt; });
        // After a failed read, apps stays none and own stays empty. An empty set, created below,
        // means something else: the read worked and there are no apps.
        if (!all)
            return seen;
        seen.apps = std::set<int64_t>{};
        for (const TrackedApp& app : *all) {
            // An app without an id cannot go into the set of ids, but it still counts as the
            // user's own below.
            if (app.id)
                seen.apps->insert(*app.id);
            if (app.isMine)
                seen.own.push_back(app);
        }
        return seen;
    }
};

}  // namespace

// Order matters here: the flow is begun from the database's contents before step() is asked, since
// step() answers from that flow. Without a runtime the progress is left as it stands and own stays
// none, so an app step then goes through prepare(), which does its own read.
MainTask<void> OnboardingModel::appeared() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model)
        co_return;
    std::optional<std::vector<TrackedApp>> own;
    if (const std::optional<Runtime>& runtime = model->runtime()) {
        const std::shared_ptr<QuorvelDatabase> db = runtime->db;
        // The shared pointer is captured by value, so the database outlives the read even if the
        // runtime is replaced meanwhile.
        auto reading = offMain([db] { return Appearance::read(*db); });
        const Appearance seen = co_await reading;
        OnboardingFlow next = flow.untracked();
        next.begin(!seen.own.empty(), seen.hasKeywords);
        flow = next;
        // Kept for telling apps this flow adds from those already there. None is passed on as
        // none, so a failed read is not mistaken for an empty database.
        before = seen.apps;
        save();
        own = seen.own;
    }
    // The first view of a showing waits for the step's own reads, as it did when they ran on the main
    // thread; the keyword step's store questions are not waited for.
    const OnboardingStep shown = step();
    // The own apps were read just above, so they are used directly instead of being read a second
    // time by prepareAppStep().
    if (shown == OnboardingStep::app && own)
        prepareApp(*own);
    else if (shown == OnboardingStep::measure)
        co_await prepareMeasure();
    else if (shown == OnboardingStep::countries)
        co_await prepareCountries();
    else if (shown == OnboardingStep::competitors)
        co_await startDiscovery();
    else
        prepare(shown);
}

// Starts the step's work in a task of its own and returns at once, which suits move(); appeared()
// awaits most of the same work directly instead.
void OnboardingModel::prepare(OnboardingStep shown) {
    switch (shown) {
        case OnboardingStep::welcome:
            return;
        case OnboardingStep::app:
            start(prepareAppStep());
            return;
        case OnboardingStep::countries:
            start(prepareCountries());
            return;
        case OnboardingStep::keywords:
            start(prepareKeywords());
            return;
        case OnboardingStep::competitors:
            start(startDiscovery());
            return;
        case OnboardingStep::measure:
            start(prepareMeasure());
            return;
    }
}

// existingMine is assigned first because the prefill below reads it. The query is filled in only
// while it is empty, so a text the user typed survives coming back to this step.
void OnboardingModel::prepareApp(const std::vector<TrackedApp>& own) {
    existingMine = alreadyYours(own, added);
    if (query.untracked().empty() && !existingMine.untracked().empty())
        query = existingMine.untracked().front().displayName();
}

namespace {

// Awaits a step's commit and moves the flow on only when it saved.
MainTask<void> commitThenMove(std::weak_ptr<OnboardingModel> weak, MainTask<bool> commit,
                              std::function<void(OnboardingModel&)> onward) {
    // The wrapper holds the model weakly during the commit and locks it afterwards. A commit that
    // returns false leaves the flow at its step, so the user can try again.
    const bool saved = co_await std::move(commit);
    if (const std::shared_ptr<OnboardingModel> model = weak.lock(); model && saved)
        onward(*model);
}

}  // namespace

void OnboardingModel::primary() {
    // move() is private, and commitThenMove() is a free function that could not call it; a lambda
    // written inside a member function has that access.
    const auto forward = [](OnboardingModel& model) { model.move(Direction::forward); };
    switch (step()) {
        case OnboardingStep::welcome:
        case OnboardingStep::countries:
            move(Direction::forward);
            return;
        case OnboardingStep::app:
            start(commitThenMove(weak_from_this(), commitApps(), forward));
            return;
        case OnboardingStep::keywords:
            start(commitThenMove(weak_from_this(), commitKeywords(), forward));
            return;
        case OnboardingStep::competitors:
            start(commitThenMove(weak_from_this(), commitCompetitors(), forward));
            return;
        case OnboardingStep::measure:
            break;
    }
    // Stalled counts as under way too, so a press during a stalled measurement leads to landing
    // and does not start a second one.
    if (!measuring.untracked().isUnderWay()) {
        startMeasuring();
        return;
    }
    // A second press right after the start is most likely the same click landing twice.
    if (startedAt && now() - *startedAt <= pressAfter)
        return;
    start(landing(weak_from_this()));
}

void OnboardingModel::move(Direction way) {
    if (!lockOwner())
        return;
    appMessage = std::nullopt;
    // Asked before the flow is changed: once it has moved, step() would name the new step and the
    // storefront reading would go on.
    if (step() == OnboardingStep::countries)
        stopReadingCountries();
    direction = way;
    OnboardingFlow next = flow.untracked();
    if (way == Direction::forward)
        next.advance();
    else
        next.back();
    // The flow must be assigned before save(), which takes the progress from it and not from the
    // local copy.
    flow = next;
    save();
    // Asks the flow itself and not step(), which answers measure even for a flow that is skipped
    // or finished; a flow with no current step prepares nothing.
    if (const std::optional<OnboardingStep> at = flow.untracked().step())
        prepare(*at);
}

void OnboardingModel::back() {
    // Once the first measurement is running or stalled there is no way back through the steps.
    if (measuring.untracked().isUnderWay())
        return;
    move(Direction::backward);
}

void OnboardingModel::setUpLater() {
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model)
        return;
    stopWork();

    const std::vector<Product>& products = model->products.untracked();
    const auto own =
        std::find_if(products.begin(), products.end(), [](const Product& p) { return p.isMine; });
    // Prefers the user's own product and falls back to the first one: with products A and B where
    // only B is the user's, B opens. With no products the page is left as it is.
    const Product* open = own != products.end() ? &*own : (products.empty() ? nullptr : &products.front());
    if (open)
        model->page = Page::today(open->id);

    OnboardingFlow next = flow.untracked();
    next.skip();
    flow = next;
    save();
    // isShown() returns true while this is set, whatever the progress, so skipping alone would not
    // close the flow.
    presentingMeasurement = false;
    // The weak pointer is a parameter and not a capture: parameters are copied into the
    // coroutine's frame, while captures would go with the temporary lambda at the end of this
    // statement.
    startOnMain(model->main(), [](std::weak_ptr<AppModel> weak) -> MainTask<void> {
        if (const std::shared_ptr<AppModel> owner = weak.lock())
            co_await owner->refresh();
    }(model));
}

void OnboardingModel::showAgain() {
    if (!lockOwner())
        return;
    // Running work is cancelled before the state is cleared, as it writes to the same members.
    stopWork();

    // The run counters are deliberately absent from this list: set back to zero, they would hand
    // out old numbers again, and an answer from an earlier run could pass as current.
    nameChecks = {};
    appLanguages = {};
    countryReviews = {};
    appAbout = "";
    // Countries listed here are skipped by a reading run, so the list has to be emptied for the
    // restarted flow to ask them again.
    countriesAnswered.clear();
    proposalOrder.clear();
    readingCountries = ReadingCountries::idle();
    chosenForYou = false;
    query = "";
    answers = {};
    searching = Searching::idle;
    mine = {};
    competitors = {};
    finder = std::nullopt;
    discovering = false;
    asked = 0;
    toAsk = 0;
    touched = {};
    rivalQuery = "";
    rivalSearching = Searching::idle;
    rivalAnswers = {};
    rivalMessage = std::nullopt;
    byHand = {};
    expanded = {};
    discovered.clear();
    iconsAsked.clear();
    appMessage = std::nullopt;
    // prepareApp() leaves out the apps in this list; once it is empty, apps added by the earlier
    // pass show as already the user's.
    added.clear();
    listing = {};
    suggested = {};
    suggesting = Suggesting::idle;
    ticked = {};
    tracked.clear();
    candidatesFor.clear();
    measuring = Measuring::ready();
    direction = Direction::forward;

    // Makes a noteData() call that comes later return early, so the stored progress cannot replace
    // the restarted flow.
    loaded = true;
    OnboardingFlow next = flow.untracked();
    next.restart();
    flow = next;
    save();
}

// The task in following is not touched, since it belongs to the time after the flow has ended.
void OnboardingModel::stopWork() {
    if (watching)
        watching->cancel();
    if (discovery)
        discovery->cancel();
    stopReadingCountries();
}

void OnboardingModel::save() {
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model || !model->runtime())
        return;
    // Stored before the writer check below, so that a writer already running finds it on its next
    // round. Each call overwrites the one before: if B and then C are saved while A is being
    // written, C is written next and B is dropped.
    unsaved_ = flow.untracked().progress;
    // Off a serving queue (a tool or a test driving the model itself) the write is made at once, as
    // offMain's own work is there.
    if (!model->main().isServing()) {
        const OnboardingProgress progress = *std::exchange(unsaved_, std::nullopt);
        orElse(
            "saving the first-run progress", [&] { OnboardingRecord{model->runtime()->db}.save(progress); },
            [&](std::exception_ptr error) {
                model->fail(Strings::Notice::saveFailed(Strings::Errors::plain(error)));
            });
        return;
    }
    if (savingNow_)
        return;
    // Set before the task is started, so that another save() before its first run does not start a
    // second writer.
    savingNow_ = true;
    startOnMain(model->main(), saving(weak_from_this(), model->runtime()->db));
}

MainTask<void> OnboardingModel::saving(std::weak_ptr<OnboardingModel> weak,
                                       std::shared_ptr<QuorvelDatabase> db) {
    for (;;) {
        std::optional<OnboardingProgress> progress;
        // The strong reference ends with this block, so a slow write does not keep the model
        // alive. If the model is gone, progress stays empty and the loop ends.
        if (const std::shared_ptr<OnboardingModel> self = weak.lock()) {
            progress = std::exchange(self->unsaved_, std::nullopt);
            // Finding nothing to write and clearing the flag happen with no await between them, so
            // a save() comes either before, and is picked up here, or after, and starts a new
            // writer.
            if (!progress)
                self->savingNow_ = false;
        }
        if (!progress)
            co_return;
        // The true only fills the value side of the reading; the other side, an exception, is what
        // is tested below.
        auto writing = readOffMain("saving the first-run progress", [db, progress = *progress] {
            OnboardingRecord{db}.save(progress);
            return true;
        });
        const Reading<bool> written = co_await writing;
        // Locked again, because the model or its owner may have gone during the write; the failure
        // is then told to nobody. A failed progress is not put back in unsaved_, so the loop goes
        // on with whatever was saved since.
        const std::shared_ptr<OnboardingModel> self = weak.lock();
        const std::shared_ptr<AppModel> model = self ? self->lockOwner() : nullptr;
        if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&written); error && model)
            model->fail(Strings::Notice::saveFailed(Strings::Errors::plain(*error)));
    }
}

// --- The footer.

std::optional<OnboardingModel::Note> OnboardingModel::footerNote() const {
    if (const std::optional<std::string>& message = appMessage.get())
        return Note::problem(*message);
    switch (step()) {
        case OnboardingStep::app:
            if (adding.get())
                return Note::working(Strings::Onboarding::adding());
            if (const std::optional<std::string> summary = pickedSummary())
                return Note::picked(*summary);
            return Note::waiting(Strings::Onboarding::noPickYet());
        case OnboardingStep::countries:
            // The test is on the plan's markets and not on the chosen countries, so countries that
            // yield no market give a problem and not a count. canContinue() uses the same test,
            // which makes this note the explanation for a blocked button.
            if (!plan.get().markets().empty())
                return Note::picked(
                    Strings::Onboarding::measuredInCount(static_cast<int64_t>(countries.get().size())));
            return Note::problem(Strings::Onboarding::noPlayMarket());
        case OnboardingStep::keywords:
            if (committing.get())
                return Note::working(Strings::Onboarding::addingKeywords());
            if (ticked.get().empty())
                return Note::waiting(Strings::Onboarding::noKeywordYet());
            return std::nullopt;
        case OnboardingStep::competitors:
            if (adding.get() || committing.get())
                return Note::working(Strings::Onboarding::addingCompetitors());
            if (competitors.get().empty())
                return Note::waiting(Strings::Onboarding::noCompetitorYet());
            return Note::picked(
                Strings::Onboarding::competitors(Strings::list(competitorNames(competitors.get()))));
        case OnboardingStep::welcome:
        case OnboardingStep::measure:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> OnboardingModel::pickedSummary() const {
    const std::map<Store, FoundApp>& picked = mine.get();
    std::vector<std::string> names;
    std::set<Store> inStores;
    for (Store store : allStores) {
        if (auto pick = picked.find(store); pick != picked.end()) {
            names.push_back(asTracked(pick->second).displayName());
            inStores.insert(store);
        }
    }
    // Tracked apps are used only when nothing is marked in this flow; one marked app is enough to
    // leave them all out, together with their stores.
    if (names.empty()) {
        for (const TrackedApp& app : existingMine.get()) {
            names.push_back(app.displayName());
            inStores.insert(app.store);
        }
    }
    if (names.empty())
        return std::nullopt;
    // Going through allStores gives a fixed order and names each store once, even when two
    // existing apps are in the same one.
    std::vector<std::string> storeNames;
    for (Store store : allStores)
        if (inStores.contains(store))
            storeNames.emplace_back(displayName(store));
    // Only the first name is shown: an app marked as "Foo" in the first store and "Foo Lite" in
    // the second is summed up as "Foo" with both stores. The check above guarantees that there is
    // a first name.
    std::string summary = Strings::Onboarding::yourApp(names.front(), Strings::list(storeNames));
    if (const std::vector<FoundApp>& picks = competitors.get(); !picks.empty())
        summary += " \u00B7 " + Strings::Onboarding::competitors(Strings::list(competitorNames(picks)));
    return summary;
}

bool OnboardingModel::canContinue() const {
    switch (step()) {
        case OnboardingStep::welcome:
        case OnboardingStep::measure:
            return true;
        case OnboardingStep::app:
            // An app tracked before the flow is enough here, so the user need not mark one again.
            return !adding.get() && (!mine.get().empty() || !existingMine.get().empty());
        case OnboardingStep::countries:
            return !plan.get().markets().empty();
        case OnboardingStep::keywords:
            return !ticked.get().empty() && !plan.get().markets().empty() && !committing.get();
        case OnboardingStep::competitors:
            // No pick is required: the step can be passed without competitors, although the footer
            // still notes that none is chosen.
            return !adding.get() && !committing.get();
    }
    return true;
}

}  // namespace quorvel
