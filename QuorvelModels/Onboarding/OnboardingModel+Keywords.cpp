// The keyword step: candidates from the own apps' listings, store suggestions prefix by prefix, one
// store check per candidate, the ticks, and the commit that turns the ticks into trackings.
#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/OnboardingKeywords.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

namespace {

// The order matters: listing candidates come first and suggested ones after them, so
// tickedKeywords hands over its texts in that order, whatever order they were ticked in.
// Duplicates are not removed here.
std::vector<KeywordCandidate> joined(const std::vector<KeywordCandidate>& first,
                                     const std::vector<KeywordCandidate>& second) {
    std::vector<KeywordCandidate> all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

}  // namespace

// Runs the whole chain of the step: the listings reset it, gatherSuggestions then asks the store
// and in turn starts checkCandidates. The candidates are rebuilt only when the ids of the own apps
// differ from the last run, so coming back with the same apps keeps ticks, suggestions and checks.
MainTask<void> OnboardingModel::prepareKeywords() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::optional<Runtime> runtime = this->runtime();
    if (!runtime)
        co_return;
    // Apple listings first: their subtitles carry the words people search for.
    std::vector<TrackedApp> apps = co_await myAppsOffMain();
    // The sort is stable, so apps keep their order inside the two groups. That order counts twice:
    // the first app to bring a word keeps it, and the id list below is compared in this order.
    std::stable_sort(apps.begin(), apps.end(), [](const TrackedApp& a, const TrackedApp& b) {
        return a.store != Store::googlePlay && b.store == Store::googlePlay;
    });
    // Set before the early return below, so these facts are renewed even when the candidates are
    // kept.
    stores = ownStores(apps);
    hasCompetitors = !competitors.untracked().empty();
    refreshPlan();

    std::vector<int64_t> ids;
    for (const TrackedApp& app : apps) {
        if (app.id)
            ids.push_back(*app.id);
    }
    // The comparison includes the order: ids 3, 7 after 7, 3 count as a change and rebuild the
    // step.
    if (ids == candidatesFor)
        co_return;
    candidatesFor = ids;
    // The waits below let other main-thread work in, including a second call of this method.
    // Raising the counter outdates the older call, which stops at its next comparison.
    const int64_t run = ++keywordsRun;

    const std::string country = countries.untracked().empty() ? "us" : countries.untracked().front();
    std::vector<std::string> names;
    for (const TrackedApp& app : apps)
        names.push_back(app.name);
    appNames = names;

    std::vector<KeywordCandidate> gathered;
    std::set<std::string> keys;
    for (const TrackedApp& app : apps) {
        std::optional<std::string> known;
        // A subtitle already held for the picked app is passed along, but only when store and
        // store id both match; otherwise it would belong to a different app of that store.
        if (auto marked = mine.untracked().find(app.store);
            marked != mine.untracked().end() && marked->second.storeID == app.storeID)
            known = marked->second.subtitle;
        // Read again for each app, because the runtime may have changed during a wait. If it is
        // gone, the read goes on with a null fetcher and the current calendar, while the database
        // stays the one from the start.
        const std::optional<Runtime> current = this->runtime();
        const Day today = Day::of(now(), current ? current->calendar : Calendar::current());
        const std::shared_ptr<Fetcher> fetcher = current ? current->fetcher : nullptr;
        const std::shared_ptr<QuorvelDatabase> db = runtime->db;
        // Everything is captured by value because the work runs off the main thread; the shared
        // pointers keep the database and the fetcher alive while the call uses them as plain
        // reference and pointer.
        auto reading = offMain([app, known, country, today, db, fetcher] {
            return OnboardingSetup::subtitle(app, known, country, today, *db, fetcher.get());
        });
        const std::optional<std::string> subtitle = co_await reading;
        if (keywordsRun != run)
            co_return;
        for (KeywordCandidate& candidate : OnboardingKeywords::listing(app.name, subtitle)) {
            // insert tells whether the key was new: when two apps yield the same key, the
            // candidate of the earlier app stays and the later one is dropped.
            if (keys.insert(candidate.id()).second)
                gathered.push_back(std::move(candidate));
        }
    }

    // Old suggestions and checks go along with the old candidates, and ticks set by hand give way
    // to the preselection. No wait stands between these assignments, so no other coroutine can run
    // while old and new are mixed.
    listing = gathered;
    suggested = {};
    checks = {};
    chosenForYou = false;
    ticked = OnboardingKeywords::preselected(gathered);
    refreshPlan();
    co_await gatherSuggestions();
}

// Asks the prefixes one after another and publishes the grown list after each answer, so early
// suggestions appear before the last prefix is done. The store checks start only after the loop.
MainTask<void> OnboardingModel::gatherSuggestions() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::optional<Runtime> runtime = this->runtime();
    if (!runtime)
        co_return;
    const int64_t run = ++suggestionRun;
    const std::vector<std::string> prefixes = OnboardingKeywords::prefixes(listing.untracked());
    const std::optional<Market> market = suggestionMarket(countries.untracked(), stores.untracked());
    // With nothing to ask the state is answered; silent is kept for prefixes that were asked and
    // brought nothing back.
    if (!market || prefixes.empty()) {
        suggesting = Suggesting::answered;
        co_return;
    }
    suggestionPlace = market;
    suggesting = Suggesting::asking;

    std::map<std::string, std::vector<std::string>> found;
    for (const std::string& prefix : prefixes) {
        const std::optional<Runtime> current = this->runtime();
        const std::shared_ptr<const SearchService> search = current ? searchFor(*current) : nullptr;
        const Instant at = now();
        const Day today = Day::of(at, runtime->calendar);
        auto asking = offMain([prefix, market = *market, db = runtime->db, search, today, at] {
            return OnboardingSetup::suggestions({prefix}, market, db, search, today, at);
        });
        std::map<std::string, std::vector<std::string>> answer = co_await asking;
        if (suggestionRun != run)
            co_return;
        // A prefix missing from the answer leaves no entry in found, while one answered with an
        // empty list does. The final state depends on this difference.
        if (auto list = answer.find(prefix); list != answer.end())
            found[prefix] = std::move(list->second);
        const std::vector<KeywordCandidate>& listed = listing.untracked();
        std::vector<KeywordCandidate> all = OnboardingKeywords::candidates(listed, found);
        // candidates() has to return the listed ones first and unshortened, since the slice cuts
        // them off by count: with 5 listed and 8 in all, the last 3 are the suggestions.
        suggested = std::vector<KeywordCandidate>(all.begin() + static_cast<std::ptrdiff_t>(listed.size()),
                                                  all.end());
    }
    // One answering prefix is enough: if 1 of 3 has an entry, the state is answered.
    suggesting = found.empty() ? Suggesting::silent : Suggesting::answered;
    co_await checkCandidates();
}

std::optional<Market> OnboardingModel::suggestionMarket(const std::vector<std::string>& countries,
                                                        const std::vector<Store>& stores) {
    // Stores form the outer loop, so the first store wins if any country has a market there. For
    // stores A, B and countries de, us the order tried is A/de, A/us, B/de, B/us.
    for (Store store : stores) {
        for (const std::string& country : countries) {
            if (std::optional<Market> market = OnboardingCountries::market(country, store))
                return market;
        }
    }
    return std::nullopt;
}

MainTask<void> OnboardingModel::checkCandidates() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::optional<Runtime> runtime = this->runtime();
    if (!runtime)
        co_return;
    const std::optional<Market> market = suggestionPlace.untracked();
    if (!market)
        co_return;
    // A commit or a newer check meanwhile makes this one of no use.
    const int64_t before = checkRun;
    // The counter is compared after this wait but raised only further down, so a call that finds
    // no app in the market's store does not outdate a check already running.
    const std::vector<TrackedApp> apps = co_await myAppsOffMain();
    if (checkRun != before)
        co_return;
    const auto app = std::find_if(apps.begin(), apps.end(),
                                  [&](const TrackedApp& one) { return one.store == market->store; });
    if (app == apps.end())
        co_return;
    const int64_t run = ++checkRun;

    std::set<std::string> done;
    // Keys with a result are left out, so a repeated call goes on where an earlier one stopped
    // instead of asking the store again.
    for (const auto& [key, checked] : checks.untracked())
        done.insert(key);
    const std::vector<KeywordCandidate> candidates = OnboardingKeywords::toCheck(
        joined(listing.untracked(), suggested.untracked()), done, OnboardingKeywords::checkCap);
    const std::shared_ptr<const SearchService> search = searchFor(*runtime);
    const std::string appStoreID = app->storeID;
    for (const KeywordCandidate& candidate : candidates) {
        auto checking = offMain([text = candidate.text, market = *market, appStoreID, search] {
            return Fetcher::interactive.withValue(
                true, [&] { return Ideas::check(text, market, appStoreID, *search); });
        });
        Ideas::Checked checked = co_await checking;
        if (checkRun != run)
            co_return;
        // Results are stored one by one as they arrive, so those already in stay when a newer run
        // or a commit stops this loop.
        checks.mutate(
            [&](std::map<std::string, Ideas::Checked>& all) { all[candidate.id()] = std::move(checked); });
    }
}

void OnboardingModel::chooseForMe() {
    const std::string& about = appAbout.untracked();
    // Replaces the current ticks rather than adding to them. An empty description is passed as
    // none.
    ticked = OnboardingKeywords::chooseForMe(
        joined(listing.untracked(), suggested.untracked()), appNames.untracked(),
        about.empty() ? std::nullopt : std::optional<std::string>(about), OnboardingKeywords::cap);
    chosenForYou = true;
    refreshPlan();
}

void OnboardingModel::toggle(const KeywordCandidate& candidate) {
    const std::string key = OnboardingKeywords::key(candidate.text);
    std::vector<std::string> keys = ticked.untracked();
    // Unticking works even at the cap; a new tick beyond it is ignored without a message.
    if (auto found = std::find(keys.begin(), keys.end(), key); found != keys.end())
        keys.erase(found);
    else if (static_cast<int64_t>(keys.size()) < OnboardingKeywords::cap)
        keys.push_back(key);
    ticked = std::move(keys);
    refreshPlan();
}

std::vector<std::string> OnboardingModel::tickedKeywords() const {
    const std::vector<std::string>& keys = ticked.get();
    std::vector<std::string> texts;
    // Goes through the candidates, not the ticks, so a ticked key whose candidate is no longer in
    // either list yields no text.
    for (const KeywordCandidate& candidate : joined(listing.get(), suggested.get())) {
        if (std::find(keys.begin(), keys.end(), candidate.id()) != keys.end())
            texts.push_back(candidate.text);
    }
    return texts;
}

MainTask<bool> OnboardingModel::commitKeywords() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::optional<Runtime> runtime = this->runtime();
    // The committing flag is tested here and set below without a wait in between, so a second call
    // cannot slip in while a commit is running.
    if (!runtime || ticked.untracked().empty() || committing.untracked())
        co_return false;
    ++checkRun;  // a check still under way is of no use any more
    appMessage = std::nullopt;
    committing = true;
    // Taken before the first wait, so ticks changed while the commit runs do not alter what is
    // written.
    const std::vector<std::string> words = tickedKeywords();

    const std::optional<std::vector<TrackedApp>> apps = co_await appsToCommit(runtime->db);
    if (!apps)
        co_return false;
    const std::vector<TrackedApp> targets = tracking(*apps, competitors.untracked());
    const Day today = Day::of(now(), runtime->calendar);
    // The trackings of the last commit go in as replacing, and the result takes their place in
    // tracked below, so a repeated commit knows which ones it made before.
    auto writing = readOffMain(
        "tracking the chosen keywords",
        [words, countries = countries.untracked(), targets, replacing = tracked, today, db = runtime->db] {
            return OnboardingSetup::track(words, countries, targets, replacing, today, *db);
        });
    Reading<std::vector<Tracking>> made = co_await writing;
    // On failure tracked keeps its former value, so a further attempt still passes the right
    // trackings to replace.
    if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&made)) {
        appMessage = Strings::Notice::trackFailed(Strings::Errors::plain(*error));
        committing = false;
        co_return false;
    }
    tracked = std::move(std::get<std::vector<Tracking>>(made));
    co_await refreshOwner();
    committing = false;
    co_return true;
}

}  // namespace quorvel
