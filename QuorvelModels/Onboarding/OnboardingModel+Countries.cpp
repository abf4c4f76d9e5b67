/*
 * Reads the storefronts of one of the user's apps country by country and keeps the list of chosen
 * countries. prepareCountries loads the apps and hands them to readCountries, which starts the
 * background reading; its answers come back through the main queue into take, where they feed the
 * review counts, the languages and the proposals. countryRun numbers the readings: starting or
 * stopping one moves it on, and take drops an answer with an older number. countriesAnswered
 * outlives a single reading, so a later one is told to skip what is already known. The methods
 * that change the chosen countries end in refreshPlan, because the plan holds copies and does not
 * follow by itself.
 */
#include <algorithm>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel {

namespace {

// The storefronts are read one after another on a thread of their own; each answer is handed to the
// model on the main thread, in the order read. The thread decides to go on by itself (the model gone,
// the run cancelled, or a stop answer end it), so it never waits for the main thread.
MainTask<void> readStorefronts(std::weak_ptr<OnboardingModel> weak, MainQueue& queue, Runtime runtime,
                               std::string appID, std::string first, std::vector<std::string> languages,
                               std::set<std::string> skip, int64_t run) {
    // The lambda borrows the coroutine's parameters by reference. They live in the coroutine's
    // frame, so the work has to be over before that frame goes away.
    auto reading = offMain([&] {
        const std::stop_token stop = Task::stopToken();
        OnboardingSetup::readCountries(
            first, languages, skip,
            [&](const std::string& country) {
                return OnboardingSetup::storefront(appID, country, *runtime.fetcher);
            },
            [&] {
                // The runtime's sleeper wakes at once when the run is cancelled.
                try {
                    // A cancelled pause is swallowed on purpose: the answer callback below is the
                    // place that ends the run, by returning false.
                    runtime.sleeper->sleep(
                        std::chrono::duration<double>(OnboardingModel::countryPause).count());
                } catch (const CancellationError&) {
                }
            },
            [&](const std::string& country, const StorefrontReading& reading) {
                if (weak.expired() || stop.stop_requested())
                    return false;
                // The stop is checked again when the posted work runs, because the run can be
                // cancelled between posting and running. The closure holds a weak pointer, so a
                // queued answer does not keep the model alive.
                queue.post([weak, country, reading, run, stop] {
                    if (const std::shared_ptr<OnboardingModel> model = weak.lock();
                        model && !stop.stop_requested())
                        model->take(reading, country, run);
                });
                return !reading.isStop();
            });
    });
    co_await reading;
    const std::shared_ptr<OnboardingModel> model = weak.lock();
    // A stop answer has already set the stopped state, and a newer run has its own. Both must
    // survive the end of this one, so finished is set only while this run is current and still
    // reading.
    if (model && model->countryRun == run && model->readingCountries.untracked().isReading())
        model->readingCountries = OnboardingModel::ReadingCountries::finished();
}

}  // namespace

MainTask<void> OnboardingModel::prepareCountries() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    // Leaving the step meanwhile stops its reading, and a newer reading started: either moves the run on.
    const int64_t run = countryRun;
    const std::vector<TrackedApp> apps = co_await myAppsOffMain();
    if (countryRun != run)
        co_return;
    // stores has to be set before refreshPlan, which copies it into the plan.
    stores = ownStores(apps);
    refreshPlan();
    readCountries(apps);
}

void OnboardingModel::readCountries(const std::vector<TrackedApp>& apps) {
    const std::shared_ptr<AppModel> model = lockOwner();
    const std::optional<Runtime> shared = runtime();
    if (!model || !shared)
        return;
    // The first app outside Google Play is enough, as one reading covers a single app. If there is
    // none, the state tells having no apps (idle) from having Google Play apps only (playOnly).
    const auto apple = std::find_if(apps.begin(), apps.end(),
                                    [](const TrackedApp& app) { return app.store != Store::googlePlay; });
    if (apple == apps.end()) {
        readingCountries = apps.empty() ? ReadingCountries::idle() : ReadingCountries::playOnly();
        return;
    }
    if (countriesAnswered.size() >= OnboardingCountries::all().size()) {
        readingCountries = ReadingCountries::finished();
        return;
    }
    if (countryReading)
        countryReading->cancel();
    const int64_t run = ++countryRun;
    const std::vector<std::string>& all = OnboardingCountries::all();
    const std::string& searched = searchCountry.untracked();
    // The reading starts with the country the user searched in, provided it is in the list, and
    // otherwise with "us".
    const std::string first = std::find(all.begin(), all.end(), searched) != all.end() ? searched : "us";
    // Called before the first answer, so the countries proposed at this point get their places
    // first and later ones line up behind them.
    noteProposals();
    // Progress goes on from earlier readings: with 5 countries already answered it starts at 5,
    // not at 0.
    readingCountries = ReadingCountries::reading(static_cast<int64_t>(countriesAnswered.size()));
    countryReading = RunningTask::start(
        mainOf(*model), readStorefronts(weak_from_this(), mainOf(*model), *shared, apple->storeID, first,
                                        appLanguages.untracked(), countriesAnswered, run));
}

// Takes one answer on the main thread and returns whether the reading may go on. An app missing
// from a storefront is an answer too, so that country is not asked again. A stop answer leaves its
// country unanswered, which lets a later reading retry it.
bool OnboardingModel::take(const StorefrontReading& reading, const std::string& country, int64_t run) {
    if (run != countryRun || (countryReading && countryReading->isCancelled()))
        return false;
    if (reading.get<StorefrontReading::NotThere>()) {
        countriesAnswered.insert(country);
    } else if (reading.isStop()) {
        readingCountries = ReadingCountries::stopped();
        return false;
    } else if (const StorefrontReading::Found* found = reading.get<StorefrontReading::Found>()) {
        countriesAnswered.insert(country);
        // A storefront without ratings counts as answered but gets no entry in countryReviews.
        if (found->ratings >= 1)
            countryReviews.mutate(
                [&](std::map<std::string, int64_t>& reviews) { reviews[country] = found->ratings; });
        // The first storefront with a non-empty value decides the languages and the description;
        // later ones do not replace them.
        if (appLanguages.untracked().empty())
            appLanguages = found->languages;
        if (appAbout.untracked().empty())
            appAbout = found->about;
    }
    noteProposals();
    readingCountries = ReadingCountries::reading(static_cast<int64_t>(countriesAnswered.size()));
    return true;
}

std::vector<CountryProposal> OnboardingModel::proposals() const {
    std::vector<CountryProposal> all =
        OnboardingCountries::proposals(appLanguages.get(), countryReviews.get(), macRegion.get());
    // Those proposed before keep their places; the others follow in the ranking's order.
    const auto place = [&](const CountryProposal& proposal) {
        return static_cast<size_t>(std::find(proposalOrder.begin(), proposalOrder.end(), proposal.country) -
                                   proposalOrder.begin());
    };
    // An unknown country gets the place past the end, and the stable sort keeps such countries in
    // ranking order. With us and de noted and a ranking of fr, de, us, jp, the places are 2, 1, 0,
    // 2 and the result is us, de, fr, jp.
    std::stable_sort(all.begin(), all.end(),
                     [&](const CountryProposal& a, const CountryProposal& b) { return place(a) < place(b); });
    return all;
}

// Places are only ever appended here, so a row the user already sees does not jump when a new
// answer changes the ranking.
void OnboardingModel::noteProposals() {
    for (const CountryProposal& proposal : OnboardingCountries::proposals(
             appLanguages.untracked(), countryReviews.untracked(), macRegion.untracked()))
        if (std::find(proposalOrder.begin(), proposalOrder.end(), proposal.country) == proposalOrder.end())
            proposalOrder.push_back(proposal.country);
}

void OnboardingModel::addCountry(const std::string& code) {
    const std::vector<std::string>& chosen = countries.untracked();
    if (std::find(chosen.begin(), chosen.end(), code) != chosen.end())
        return;
    std::vector<std::string> next = chosen;
    next.push_back(code);
    countries = std::move(next);
    refreshPlan();
}

void OnboardingModel::removeCountry(const std::string& code) {
    // The last remaining country cannot be removed, so the plan is not left without one.
    if (countries.untracked().size() < 2)
        return;
    std::vector<std::string> next = countries.untracked();
    std::erase(next, code);
    countries = std::move(next);
    refreshPlan();
}

void OnboardingModel::addSuggested() {
    std::vector<std::string> next = countries.untracked();
    for (const CountryProposal& proposal : proposals())
        if (std::find(next.begin(), next.end(), proposal.country) == next.end())
            next.push_back(proposal.country);
    countries = std::move(next);
    refreshPlan();
}

// Replaces the chosen countries, unlike addSuggested, which appends to them. With nothing to
// propose, the defaults for the Mac's region step in.
void OnboardingModel::keepSuggested() {
    std::vector<std::string> next;
    for (const CountryProposal& proposal : proposals())
        next.push_back(proposal.country);
    if (next.empty())
        next = OnboardingCountries::defaults(macRegion.untracked());
    countries = std::move(next);
    refreshPlan();
}

void OnboardingModel::addAllCountries() {
    std::vector<std::string> next = countries.untracked();
    for (const std::string& country : OnboardingCountries::all())
        if (std::find(next.begin(), next.end(), country) == next.end())
            next.push_back(country);
    countries = std::move(next);
    refreshPlan();
}

void OnboardingModel::stopReadingCountries() {
    if (countryReading) {
        countryReading->cancel();
        countryReading.reset();
    }
    // The run moves on even when no reading is active, because prepareCountries may still be
    // waiting for the apps and must then give up. A finished or stopped state is kept; only an
    // ongoing reading goes back to idle.
    ++countryRun;
    if (readingCountries.untracked().isReading())
        readingCountries = ReadingCountries::idle();
}

void OnboardingModel::refreshPlan() {
    plan = OnboardingPlan{static_cast<int64_t>(ticked.untracked().size()), countries.untracked(),
                          stores.untracked()};
}

}  // namespace quorvel
