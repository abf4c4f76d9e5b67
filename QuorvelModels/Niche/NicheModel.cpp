/*
 * Keeps the state behind the niche screen: the picked country and genre, the reading shown, what
 * is selected and chosen in it, and the single run that may be under way. Picks, opened runs, the
 * first load and a run's reports all pass through apply(), which swaps the reading in and clears
 * the choices when the run changes. Database reads and the finder work off the main queue; their
 * results are written to the model on it. While running holds a niche, new picks and opens return
 * at once, and generation_ lets an outdated read of a pick be dropped.
 */
#include "QuorvelModels/Niche/NicheModel.h"

#include <unicode/locid.h>

#include <exception>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Runtime/ProposalAIs.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Niche.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/Niche/NicheList.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

// A reading and the ideas stored for the same run, read together off the main queue so that
// apply() gets both in one step.
struct NicheModel::Found {
    NicheFinder::Result reading;
    std::optional<NicheIdeas::Kept> ideas;
};

namespace {

constexpr int64_t runsListed = 20;

// The region of the computer's locale, as ICU takes it from the environment; none without one.
std::optional<std::string> systemRegion() {
    // ICU gives an empty string for a locale without a region: "en_US" yields "US", plain "en"
    // yields nothing.
    const std::string region = icu::Locale::getDefault().getCountry();
    if (region.empty())
        return std::nullopt;
    return region;
}

}  // namespace

// The closures each hold their own copy of the runtime, so they do not depend on the reference
// passed in. The run member stays unset here, which makes NicheModel::run() build a real
// NicheFinder.
NicheModel::Services NicheModel::Services::live(const Runtime& runtime) {
    Services services;
    services.db = runtime.db;
    services.fetcher = runtime.fetcher;
    services.search = runtime.search;
    services.sleeper = runtime.sleeper;
    services.today = [runtime] { return runtime.today(); };
    services.now = [runtime] { return runtime.now(); };
    services.agent = [runtime](std::function<void(double)> onWait) {
        return ProposalAIs::live(runtime, std::move(onWait));
    };
    return services;
}

std::shared_ptr<NicheModel> NicheModel::live(const AppModel& owner) {
    if (!runtimeOf(owner))
        return nullptr;
    return std::make_shared<NicheModel>(Services::live(*runtimeOf(owner)), std::nullopt);
}

// The outer optional tells "not asked yet" from "asked, and there is none": a null model from
// live() is remembered too, so later calls return null without trying again. The caller gets a
// plain pointer and no share in the ownership.
NicheModel* NicheModel::of(const AppModel& owner) {
    std::optional<std::shared_ptr<NicheModel>>& answer = nicheAnswerOf(owner);
    if (!answer)
        answer = live(owner);
    return answer->get();
}

// Inside the initializers the name country means the parameter; the system's region is consulted
// only when no country was passed.
NicheModel::NicheModel(Services services, std::optional<std::string> country)
    : country(registrar, country ? std::move(*country) : defaultCountry(systemRegion())),
      services_(std::move(services)) {}

// The first default for the region wins; "us" stands in when the list is empty, so a country is
// set from the start.
std::string NicheModel::defaultCountry(const std::optional<std::string>& region) {
    const std::vector<std::string> defaults = OnboardingCountries::defaults(region);
    return defaults.empty() ? "us" : defaults.front();
}

const std::vector<std::string>& NicheModel::countries() {
    return OnboardingCountries::all();
}

const std::vector<NicheFinder::Category>& NicheModel::categories() {
    return NicheFinder::categories();
}

// --- Derived.

bool NicheModel::isRunning() const {
    return running.get().has_value();
}

// Nothing until a genre is picked; a country alone does not make a niche.
std::optional<NicheFinder::Niche> NicheModel::niche() const {
    const std::optional<int64_t>& picked = genre.get();
    if (!picked)
        return std::nullopt;
    return NicheFinder::Niche::make(Store::appStore, country.get(), *picked);
}

// Compares all three parts of a niche. Without a picked genre no run matches, whatever its
// country.
bool NicheModel::isPicked(const NicheFinder::Run& run) const {
    const std::optional<int64_t>& picked = genre.get();
    return run.store == Store::appStore && run.country == country.get() && picked && run.genre == *picked;
}

bool NicheModel::canStart() const {
    return !isRunning() && niche().has_value();
}

// All three conditions count: a finished run from yesterday, or one of today for another genre,
// still leaves the picked niche open for reading.
bool NicheModel::isDoneToday() const {
    const std::optional<NicheFinder::Result>& shown = result.get();
    return shown && shown->run.finished() && shown->run.day == services_.today() && isPicked(shown->run);
}

// Either source is enough: the end stored with the run, or the ending this model was just told,
// which may be known while the shown reading still lacks it.
bool NicheModel::isBlockedToday() const {
    const std::optional<NicheFinder::Result>& shown = result.get();
    if (!shown || shown->run.day != services_.today() || !isPicked(shown->run))
        return false;
    return shown->run.end == NicheFinder::Run::End::blocked || ending.get() == NicheFinder::Ending::blocked;
}

// Stricter than canStart(), which ignores the day. An unfinished, unblocked run of today passes
// here and in canContinue() alike.
bool NicheModel::canRead() const {
    return !isRunning() && niche().has_value() && !isDoneToday() && !isBlockedToday();
}

// Only today's run can be taken up again: one left unfinished yesterday gives false, and so does
// one that was blocked or belongs to a niche no longer picked.
bool NicheModel::canContinue() const {
    const std::optional<NicheFinder::Result>& shown = result.get();
    if (!shown || isRunning())
        return false;
    const NicheFinder::Run& run = shown->run;
    return run.end != NicheFinder::Run::End::blocked && ending.get() != NicheFinder::Ending::blocked &&
           isPicked(run) && !run.finished() && run.day == services_.today();
}

std::optional<std::string> NicheModel::progressText() const {
    const std::optional<NicheFinder::Progress>& now = progress.get();
    if (!now)
        return std::nullopt;
    return Strings::Niche::progress(*now);
}

// A failure takes precedence over an ending. The ending's text is given the number of phrases
// searched, or 0 when no reading is shown.
std::optional<std::string> NicheModel::endingText() const {
    if (const std::optional<std::string>& text = failure.get())
        return text;
    const std::optional<NicheFinder::Ending>& last = ending.get();
    if (!last)
        return std::nullopt;
    const std::optional<NicheFinder::Result>& shown = result.get();
    return Strings::Niche::ending(*last, shown ? shown->run.searched : 0);
}

std::vector<std::string> NicheModel::chosenPhrases() const {
    const std::optional<NicheFinder::Result>& shown = result.get();
    if (!shown)
        return NicheList::chosenTerms({}, chosen.get());
    return NicheList::chosenTerms(shown->phrases, chosen.get());
}

// --- Showing a reading.

void NicheModel::apply(std::optional<NicheFinder::Result> reading, std::optional<NicheIdeas::Kept> kept) {
    // Reading the same run again keeps the user's choices: run 7 after run 7 changes only the
    // data, while run 8, or no reading at all, clears selection, choice and ideas problem.
    const std::optional<int64_t> runID = reading ? std::optional(reading->run.id) : std::nullopt;
    if (runID != choiceRun_) {
        // Another run: its choices start afresh.
        choiceRun_ = runID;
        selected = std::nullopt;
        chosen = std::set<int64_t>();
        selectionTouched_ = false;
        chosenTouched_ = false;
        ideasProblem = std::nullopt;
    }
    // Must be worked out before the reading is moved into result on the next line. Ideas of
    // another run, or without a reading, are dropped.
    const bool ideasFit = kept && reading && kept->runID == reading->run.id;
    result = std::move(reading);
    ideas = ideasFit ? std::move(kept) : std::nullopt;
    // Defaults wait until the run is over, because the phrases are still filling in; run() clears
    // running first and then refreshes, which brings control past this test.
    const std::optional<NicheFinder::Result>& shown = result.untracked();
    if (running.untracked() || !shown)
        return;
    // The touched flag matters when the user has emptied the choice by hand: without it the next
    // refresh would fill the defaults in again.
    if (!chosenTouched_ && chosen.untracked().empty())
        chosen = NicheList::defaultChosen(shown->phrases);
    if (!selectionTouched_ && !selected.untracked()) {
        // The best-ranked phrase is selected, or none when the ranking is empty.
        const std::vector<int64_t> best = NicheList::ranked(shown->phrases);
        selected = best.empty() ? std::nullopt : std::optional(best.front());
    }
}

std::optional<NicheModel::Found> NicheModel::latest(const QuorvelDatabase& db,
                                                    const NicheFinder::Niche& niche) {
    // Called from work off the main queue; static, it touches no model state. Nothing comes back
    // when the niche has no stored reading, while a reading without ideas is still a result.
    std::optional<NicheFinder::Result> reading = NicheFinder::latest(db, niche);
    if (!reading)
        return std::nullopt;
    std::optional<NicheIdeas::Kept> kept = NicheStore::nicheIdeas(db, reading->run.id);
    return Found{std::move(*reading), std::move(kept)};
}

MainTask<void> NicheModel::load() {
    struct Loaded {
        std::vector<NicheFinder::Run> runs;
        std::optional<Found> latest;
        std::optional<AIQuota> quota;
    };
    // Awaited work captures only what lives in this frame; the frame outlives the work.
    const std::shared_ptr<QuorvelDatabase> db = services_.db;
    // Taken once before leaving the main queue, so the worker does not call into the services.
    const Instant now = services_.now();
    Reading<Loaded> read = co_await readOffMain("reading the niche runs", [&db, &now] {
        Loaded loaded;
        loaded.runs = NicheStore::nicheRuns(*db, runsListed);
        // The first listed run is the one shown at the start. Its result can still be missing, and
        // then only the list and the quota are loaded.
        if (!loaded.runs.empty())
            if (std::optional<NicheFinder::Result> newest =
                    NicheFinder::result(*db, loaded.runs.front().id)) {
                std::optional<NicheIdeas::Kept> kept = NicheStore::nicheIdeas(*db, newest->run.id);
                loaded.latest = Found{std::move(*newest), std::move(kept)};
            }
        loaded.quota = AIQuotaStore::remembered(*db, now);
        return loaded;
    });
    // Null when the read failed; the list then becomes empty and the quota unknown.
    Loaded* got = std::get_if<Loaded>(&read);
    runs = got ? std::move(got->runs) : std::vector<NicheFinder::Run>();
    quota = got ? got->quota : std::nullopt;
    // A reading already on screen, or a run under way, is never replaced here, so calling load()
    // again after a run just renews the list and the quota as long as something is shown.
    if (got && got->latest && !result.untracked() && !running.untracked()) {
        // Makes a showPicked() still waiting for its read give up, as the country and genre change
        // below without it.
        ++generation_;
        country = got->latest->reading.run.country;
        genre = got->latest->reading.run.genre;
        apply(std::move(got->latest->reading), std::move(got->latest->ideas));
    }
    // Set after a failed read as well: it says that loading is over, not that it succeeded.
    loaded = true;
}

MainTask<void> NicheModel::showPicked() {
    // Each call takes a new number and compares it after the read. If a pick takes 4 and the next
    // one 5, the read for 4 finds 5 and returns, even when it finishes last.
    const int64_t ticket = ++generation_;
    // These messages spoke of the previous pick, so they go before the read and not after it.
    ending = std::nullopt;
    failure = std::nullopt;
    const std::optional<NicheFinder::Niche> picked = niche();
    if (!picked) {
        apply(std::nullopt, std::nullopt);
        co_return;
    }
    const std::shared_ptr<QuorvelDatabase> db = services_.db;
    Reading<std::optional<Found>> read =
        co_await readOffMain("reading the picked niche", [&db, &picked] { return latest(*db, *picked); });
    if (generation_ != ticket || running.untracked())
        co_return;
    std::optional<Found>* found = std::get_if<std::optional<Found>>(&read);
    // A failed read shows what a niche without stored runs shows: nothing.
    if (!found || !*found) {
        apply(std::nullopt, std::nullopt);
        co_return;
    }
    apply(std::move((*found)->reading), std::move((*found)->ideas));
}

MainTask<void> NicheModel::choose(std::string picked) {
    if (running.untracked())
        co_return;
    // The pick must be stored first, since showPicked() builds its niche from it.
    country = std::move(picked);
    co_await showPicked();
}

// The overload for a genre; the argument's type alone decides whether country or genre is set.
MainTask<void> NicheModel::choose(int64_t picked) {
    if (running.untracked())
        co_return;
    genre = picked;
    co_await showPicked();
}

// Shows one stored run by id, whatever niche is picked. A run that is gone or cannot be read
// leaves the screen as it was.
MainTask<void> NicheModel::open(int64_t runID) {
    if (running.untracked())
        co_return;
    const std::shared_ptr<QuorvelDatabase> db = services_.db;
    Reading<std::optional<Found>> read =
        co_await readOffMain("reading a niche run", [&db, runID]() -> std::optional<Found> {
            std::optional<NicheFinder::Result> reading = NicheFinder::result(*db, runID);
            if (!reading)
                return std::nullopt;
            return Found{std::move(*reading), NicheStore::nicheIdeas(*db, runID)};
        });
    std::optional<Found>* found = std::get_if<std::optional<Found>>(&read);
    if (!found || !*found)
        co_return;
    ++generation_;
    // Country and genre follow the opened run, otherwise isPicked() would deny it and the day
    // rules would not apply to it.
    country = (*found)->reading.run.country;
    genre = (*found)->reading.run.genre;
    apply(std::move((*found)->reading), std::move((*found)->ideas));
}

// Unlike showPicked(), a failed or empty read keeps the present reading. The niche is taken by
// value so that it lives in the frame while the work refers to it.
MainTask<void> NicheModel::refresh(NicheFinder::Niche niche) {
    const std::shared_ptr<QuorvelDatabase> db = services_.db;
    Reading<std::optional<Found>> read =
        co_await readOffMain("reading the niche run", [&db, &niche] { return latest(*db, niche); });
    std::optional<Found>* found = std::get_if<std::optional<Found>>(&read);
    if (!found || !*found)
        co_return;
    apply(std::move((*found)->reading), std::move((*found)->ideas));
}

// --- Running.

void NicheModel::start() {
    const std::optional<NicheFinder::Niche> picked = niche();
    MainQueue* queue = MainQueue::current();
    // A run is a task of the main queue; off it nothing is started.
    if (running.untracked() || !picked || !queue)
        return;
    // Read once and handed to the run, so the reading cleared here and the run started below go by
    // the same day, even around midnight.
    const Day today = services_.today();
    // A reading of this niche from today stays on screen while the run goes on; one of another
    // niche or day is taken away so that it is not mistaken for the new run's.
    if (const std::optional<NicheFinder::Result>& shown = result.untracked())
        if (!isPicked(shown->run) || shown->run.day != today)
            apply(std::nullopt, std::nullopt);
    ++generation_;
    // Set before the task starts, so that a second start() is turned away at once.
    running = picked;
    ending = std::nullopt;
    failure = std::nullopt;
    // A first step of 0 out of all charts, so that there is a progress text before the finder's
    // first report.
    progress = NicheFinder::Progress{NicheFinder::Phase::readingCharts, 0,
                                     static_cast<int64_t>(NicheFinder::charts.size())};
    // Copies of a stop source share one state: a request through task_ reaches the copy that the
    // run holds.
    std::stop_source stop;
    task_ = stop;
    startOnMain(*queue, run(*picked, today, stop));
}

// Only asks. The run ends when the finder notices, and run() then clears running and task_; with
// no run under way nothing happens.
void NicheModel::stop() {
    if (task_)
        task_->request_stop();
}

MainTask<void> NicheModel::run(NicheFinder::Niche niche, Day today, std::stop_source stop) {
    MainQueue* queue = MainQueue::current();
    const std::weak_ptr<int> life = life_;
    // A copy in the frame, so the worker reads no member of the model while the main queue uses
    // it.
    const Services services = services_;
    // Each report reaches the model on the main queue; during the searches the stored run is read
    // again at once, off the main queue, so that the map fills in while the finder goes on.
    auto report = [this, queue, life, db = services.db, niche](const NicheFinder::Progress& step) {
        queue->post([this, life, step] {
            if (!life.expired())
                progress = step;
        });
        // While charts are being read only the progress is passed on; the stored run is read again
        // in the later phases.
        if (step.phase == NicheFinder::Phase::readingCharts)
            return;
        // A failed read skips this one update and lets the finder go on, instead of ending the run
        // with an error.
        std::optional<Found> found = orElse(
            "reading the niche run", [&] { return latest(*db, niche); },
            [](const std::exception_ptr&) { return std::optional<Found>(); });
        if (!found)
            return;
        // The closure is mutable because it moves the reading out of its own capture.
        queue->post([this, life, found = std::move(*found)]() mutable {
            if (!life.expired())
                apply(std::move(found.reading), std::move(found.ideas));
        });
    };
    using Outcome = std::variant<std::monostate, NicheFinder::Ending, std::exception_ptr>;
    const std::shared_ptr<const TaskContext::Locals> locals = TaskContext::current().locals();
    // The outcome has three cases: nothing for a cancelled run, an ending the finder returned, or
    // the exception to be told as a failure.
    Outcome outcome = co_await offMain([&services, &niche, today, &report, &stop, &locals]() -> Outcome {
        // The run's own cancellation, which stop() requests; the task-local values stay the caller's.
        TaskContext::Scope scope(TaskContext(stop, locals));
        try {
            // When set, this function replaces the finder and gets the same niche, day and report.
            if (services.run)
                return services.run(niche, today, report);
            const NicheFinder finder{services.db, services.fetcher, services.search, services.sleeper,
                                     services.now};
            return finder.run(niche, today, report);
        } catch (const CancellationError&) {
            // The finder closes a cancelled run itself; nothing to tell here.
            return std::monostate();
        } catch (...) {
            logUnexpected("running the niche finder");
            return std::current_exception();
        }
    });
    if (const auto* ended = std::get_if<NicheFinder::Ending>(&outcome))
        ending = *ended;
    else if (const auto* error = std::get_if<std::exception_ptr>(&outcome))
        failure = Strings::Niche::notKept(Strings::Errors::plain(*error));
    // Cleared before the two reads below: while running is set, apply() chooses no defaults and
    // load() adopts no run.
    running = std::nullopt;
    progress = std::nullopt;
    task_.reset();
    // The refresh comes first, so that load() normally finds a reading shown and leaves it alone.
    co_await refresh(niche);
    co_await load();
}

// --- Selection and choice.

void NicheModel::select(std::optional<int64_t> ordinal) {
    // Counts as the user's act even when the selection is cleared, so apply() does not select the
    // best phrase again for this run.
    selected = ordinal;
    selectionTouched_ = true;
}

// Goes through select(), so moving by steps also marks the selection as touched.
void NicheModel::moveSelection(int64_t step, const std::vector<int64_t>& order) {
    select(NicheList::move(selected.untracked(), step, order));
}

void NicheModel::toggleChosen(int64_t ordinal) {
    chosenTouched_ = true;
    // erase() returns how many it removed: with 3 and 5 chosen, toggling 5 removes it and stops
    // there, while toggling 8 removes nothing and so inserts it.
    chosen.mutate([ordinal](std::set<int64_t>& set) {
        if (!set.erase(ordinal))
            set.insert(ordinal);
    });
}

// Needs a reading, because the request is built from its run; the phrases are taken as given, not
// from the chosen set.
std::optional<NichePlanRequest> NicheModel::planRequest(std::vector<std::string> phrases,
                                                        std::optional<std::string> title) const {
    const std::optional<NicheFinder::Result>& shown = result.get();
    if (!shown)
        return std::nullopt;
    return NichePlanRequest::of(shown->run, std::move(phrases), std::move(title));
}

}  // namespace quorvel
