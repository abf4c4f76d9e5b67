/*
 * Shows the stored keywords of one competitor for the country on screen and runs the search that
 * fills them. choose(), a run's reports, its end and track() lead to load(), which reads off the
 * main thread and writes the observed fields only while its ticket is the latest. start() sets the
 * run's marks and hands over to runLater(), which searches off the main thread, posts progress to
 * the main queue and clears the marks at the end. TheirKeywordsModels keeps one model per own app
 * and competitor, so asking again finds the same state.
 */
#include "QuorvelModels/TheirKeywords/TheirKeywordsModel.h"

#include <algorithm>
#include <array>
#include <utility>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"
#include "QuorvelCore/Runtime/Connectivity.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/TheirKeywords.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/Product.h"

namespace quorvel {

namespace {

constexpr std::array<std::string_view, 13> preferred = {"us", "fr", "de", "gb", "it", "es", "br",
                                                        "jp", "kr", "ru", "tr", "mx", "cn"};

// The place in `preferred`, from 0 for "us" to 12 for "cn". A code outside it gets 99, which only
// has to exceed the last place: such codes tie, and order() then compares the codes themselves.
size_t rank(const std::string& code) {
    const auto found = std::find(preferred.begin(), preferred.end(), code);
    return found == preferred.end() ? 99 : static_cast<size_t>(found - preferred.begin());
}

std::vector<std::string> keys(const std::map<std::string, Market>& markets) {
    std::vector<std::string> codes;
    for (const auto& [code, market] : markets)
        codes.push_back(code);
    return codes;
}

}  // namespace

// The parameters hide the members of the same name. `target` has been moved from by the time the
// country is chosen, hence this->target; `markets` is copied into its member, not moved, because
// firstCountry() still reads it. The registrar is declared before the observed fields that are
// built with it.
TheirKeywordsModel::TheirKeywordsModel(MainQueue& main, TheirKeywords::Target target, TrackedApp yours,
                                       Runtime runtime, std::map<std::string, Market> markets)
    : target(std::move(target)),
      yours(std::move(yours)),
      runtime(std::move(runtime)),
      markets(registrar, markets),
      country(registrar, firstCountry(this->target.country, markets)),
      main_(main) {}

std::vector<std::string> TheirKeywordsModel::order(std::vector<std::string> codes) {
    // For example "se", "de", "at", "us" become "us" (0), "de" (2), "at", "se" (both 99, so by
    // code).
    std::stable_sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        const size_t ra = rank(a);
        const size_t rb = rank(b);
        return ra != rb ? ra < rb : a < b;
    });
    return codes;
}

// With markets for "de" and "fr" and "ca" wanted, the result is "fr": "ca" is not offered, and
// "fr" has rank 1 against 2 for "de".
std::string TheirKeywordsModel::firstCountry(const std::optional<std::string>& wanted,
                                             const std::map<std::string, Market>& markets) {
    if (wanted && markets.contains(*wanted))
        return *wanted;
    const std::vector<std::string> ordered = order(keys(markets));
    return ordered.empty() ? std::string() : ordered.front();
}

// Looked up anew at each call, because the markets of a kept model can be replaced while its
// country stays. A country that is no longer among them gives nothing, and load(), start() and
// track() each handle that case first.
std::optional<Market> TheirKeywordsModel::market() const {
    const std::map<std::string, Market>& all = markets.get();
    const auto found = all.find(country.get());
    if (found == all.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> TheirKeywordsModel::countries() const {
    return order(keys(markets.get()));
}

// The country is set before the load starts, since load() takes its market from it. Until that
// read ends, `result` still holds the former country's list.
void TheirKeywordsModel::choose(const std::string& code) {
    if (country.untracked() == code)
        return;
    country = code;
    startOnMain(main_, load(shared_from_this()));
}

// Takes the model as a shared pointer, so the coroutine keeps it alive across the wait for the
// read.
MainTask<void> TheirKeywordsModel::load(std::shared_ptr<TheirKeywordsModel> model) {
    const std::optional<Market> market = model->market();
    // Taken before the test for a market, so a load that finds none also outdates the reads still
    // under way; otherwise one of them could put a list back over the cleared result.
    const uint64_t ticket = ++model->reads_;
    if (!market) {
        model->result = std::nullopt;
        model->loaded = true;
        co_return;
    }
    // Copies for the closure, which runs off the main thread and so never touches the model.
    const std::shared_ptr<QuorvelDatabase> db = model->runtime.db;
    const TrackedApp yours = model->yours;
    const std::string competitor = model->target.storeID;
    std::optional<TheirKeywords::Result> read;
    try {
        auto reading = offMain([db, yours, competitor, market] {
            return TheirKeywords::latest(*db, yours, competitor, *market);
        });
        read = co_await reading;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // An unreadable result shows as nothing searched yet.
        logUnexpected("reading a competitor's keywords");
    }
    // Both can have changed during the wait. If loads 4 and 5 overlap and 5 ends first, 4 finds
    // reads_ at 5 and drops what it read. The first test compares the country with the market's
    // own, so each Market must carry the same code as its key in `markets`, or its result would
    // never show.
    if (model->country.untracked() != market->country || ticket != model->reads_)
        co_return;
    model->result = std::move(read);
    model->loaded = true;
}

void TheirKeywordsModel::start() {
    if (runningCountry.untracked())
        return;
    const std::optional<Market> chosen = market();
    if (!chosen)
        return;
    // The marks are set before the run is started: a second start() then returns at its first
    // test, and the end of the run clears them after they were set, not before.
    runningCountry = country.untracked();
    ending = std::nullopt;
    notice = std::nullopt;
    progress = TheirKeywords::Progress{TheirKeywords::Phase::reading, 0, 0};
    // The day is fixed here for the whole run. A run that goes past midnight still stores, checks
    // and counts under the day it began.
    const Day today = Day::of(now(), runtime.calendar);
    std::stop_source stop;
    // Copies of a stop source share one stop state, so stop(), which asks through task_, reaches
    // the copy that the run holds.
    task_ = stop;
    startOnMain(main_, runLater(shared_from_this(), *chosen, today, std::move(stop)));
}

// Only asks. The run's marks stay until runLater() clears them, and without a run this does
// nothing.
void TheirKeywordsModel::stop() {
    if (task_)
        task_->request_stop();
}

MainTask<void> TheirKeywordsModel::runLater(std::shared_ptr<TheirKeywordsModel> model, Market market, Day day,
                                            std::stop_source stop) {
    MainQueue* queue = &model->main_;
    // The progress closure holds the model weakly, so a report still in the queue does not keep it
    // alive and does nothing once it is gone. The queue is captured by itself because it is needed
    // before the model is locked.
    const std::weak_ptr<TheirKeywordsModel> weak = model;
    const std::string runCountry = market.country;
    // Each report hops to the main queue; a search or estimate reloads the list shown, so it grows
    // term by term.
    const TheirKeywords::Report progress = [queue, weak, runCountry](const TheirKeywords::Progress& report) {
        queue->post([queue, weak, runCountry, report] {
            const std::shared_ptr<TheirKeywordsModel> self = weak.lock();
            if (!self)
                return;
            self->progress = report;
            // Progress is kept for whatever country is on screen, but the list is reloaded only
            // for the run's own: a run for "fr" leaves the list of "de" alone.
            if (report.phase != TheirKeywords::Phase::reading && self->country.untracked() == runCountry)
                startOnMain(*queue, load(self));
        });
    };
    const TheirKeywords::Target target = model->target;
    const TrackedApp yours = model->yours;
    const std::shared_ptr<const QuorvelDatabase> db = model->runtime.db;
    const std::shared_ptr<const SearchService> search = model->runtime.search;

    std::optional<std::string> message;
    try {
        // A run that ended early is told with what it stored, counted on the same thread.
        auto running = offMain([target, yours, market, db, search, day, progress, stop,
                                transports = model->runtime.transports] {
            // Called on the spot, so that each way out gives one constant ending. The store is
            // asked about a finished run only when the probe finds no connection, and no answer
            // counts as not finished.
            const TheirKeywords::Ending ending = [&] {
                // Offline, every search would fail in turn after its retries: the probe tells at once,
                // and leaves what an offline run leaves, today's run begun, which the sheet offers to
                // go on with. A run finished today needs no connection: it ends as it would.
                if (yours.id && !Connectivity::online(transports) &&
                    !TheirKeywordStore::theirKeywordsRunFinished(*db, *yours.id, target.storeID,
                                                                 market.country, day)
                         .value_or(false)) {
                    TheirKeywordStore::startTheirKeywordsRun(*db, *yours.id, target.storeID, market.country,
                                                             day, now());
                    return TheirKeywords::Ending::offline;
                }
                // Puts the run's stop source in the task context of this thread and keeps the
                // context's other values. The scope ends with this inner function, so the count
                // below is made outside it.
                TaskContext::Scope scope(TaskContext(stop, TaskContext::current().locals()));
                return Fetcher::interactive.withValue(true, [&] {
                    return TheirKeywords::run(
                        target, yours, market, db, search, day, [] { return now(); }, progress);
                });
            }();
            int64_t count = 0;
            // The count serves only the messages of a run that ended early; for the two other
            // endings it stays 0 and is not used.
            if (ending != TheirKeywords::Ending::finished && ending != TheirKeywords::Ending::alreadyToday) {
                try {
                    count = static_cast<int64_t>(TheirKeywordStore::theirKeywords(*db, yours.id.value_or(-1),
                                                                                  target.storeID,
                                                                                  market.country, day)
                                                     .size());
                } catch (const std::exception&) {
                    // A failed count leaves 0 and the ending as it was. Let through, it would
                    // reach the outer handler and be told as a failed search.
                    logUnexpected("counting a competitor's searched keywords");
                }
            }
            return std::pair{ending, count};
        });
        const auto [ending, count] = co_await running;
        // A finished run, or one already done today, leaves the message empty, which clears
        // `ending`. An ending that is neither of these nor stopped or offline is told as
        // unanswered.
        if (ending != TheirKeywords::Ending::finished && ending != TheirKeywords::Ending::alreadyToday) {
            if (ending == TheirKeywords::Ending::stopped)
                message = Strings::TheirKeywords::stopped(count);
            else if (ending == TheirKeywords::Ending::offline)
                message = Strings::TheirKeywords::offline(count);
            else
                message = Strings::TheirKeywords::unanswered(count);
        }
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("searching a competitor's keywords");
        message = Strings::TheirKeywords::notKept(Strings::Errors::plain(error));
    }
    // The marks go before the last load, so the sheet shows the run as over while its final list
    // is still being read.
    model->task_.reset();
    model->runningCountry = std::nullopt;
    model->progress = std::nullopt;
    model->ending = message;
    // With another country on screen nothing is read here; going back through choose() starts a
    // load of its own.
    if (model->country.untracked() == runCountry)
        co_await load(model);
}

MainTask<void> TheirKeywordsModel::track(std::shared_ptr<TheirKeywordsModel> model, TheirKeywords::Row row,
                                         std::shared_ptr<AppModel> owner) {
    const std::optional<Market> market = model->market();
    if (!market)
        co_return;
    const std::string id = row.id();
    // The row's id stays in `tracking` through the write and the reload, so a second request for
    // the same row ends here.
    if (model->tracking.untracked().contains(id))
        co_return;
    model->tracking.mutate([&](std::set<std::string>& ids) { ids.insert(id); });
    const AppModel::Outcome outcome =
        co_await owner->track(model->yours, row.term, market->country, market->language, row.term);
    // Reloaded before the id is removed, so the row can already read as tracked when its adding
    // mark goes, instead of offering the action again in between.
    co_await load(model);
    model->tracking.mutate([&](std::set<std::string>& ids) { ids.erase(id); });
    model->notice = outcome;
}

TheirKeywords::Target targetOf(const FoundCompetitor& found) {
    TheirKeywords::Target target;
    target.store = found.app.store;
    target.storeID = found.app.storeID;
    target.name = found.app.name;
    target.subtitle = found.app.subtitle;
    target.country = found.countries.empty() ? found.best.country : found.countries.front();
    return target;
}

std::shared_ptr<TheirKeywordsModel> TheirKeywordsModels::model(const TheirKeywords::Target& target,
                                                               AppModel& owner) {
    const std::optional<Runtime>& runtime = owner.runtime();
    if (!runtime)
        return nullptr;
    const std::optional<Product> product = owner.currentProduct();
    if (!product)
        return nullptr;
    const std::optional<TrackedApp>& yours = product->app(target.store);
    if (!yours || !yours->id)
        return nullptr;
    // An own app without an entry in the tracked markets still gets a model, with an empty map;
    // start() then does nothing.
    std::map<std::string, Market> markets;
    const auto& tracked = owner.trackedMarkets.get();
    if (const auto found = tracked.find(*yours->id); found != tracked.end())
        markets = found->second;
    const std::string key = std::to_string(*yours->id) + "|" + TheirKeywords::targetID(target);
    if (const auto kept = kept_.find(key); kept != kept_.end()) {
        // Only the markets are renewed. The target, the own app and the runtime stay those of the
        // first call, and the chosen country stays even when its market has gone.
        kept->second->markets = std::move(markets);
        return kept->second;
    }
    auto made =
        std::make_shared<TheirKeywordsModel>(owner.main(), target, *yours, *runtime, std::move(markets));
    kept_.emplace(key, made);
    return made;
}

bool theirKeywordsShown(const AppModel& owner) {
    return owner.theirKeywords.get().has_value();
}

void showTheirKeywords(AppModel& owner, std::optional<TheirKeywords::Target> target) {
    owner.theirKeywords = std::move(target);
}

}  // namespace quorvel
