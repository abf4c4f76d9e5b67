#include "QuorvelModels/NextSteps/NextStepsModel.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string_view>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/ObservationOwner.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/DataVersion.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/NextSteps/DataTables+NextSteps.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/NextSteps/VisibleSteps.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

NextStepsModel::NextStepsModel(std::optional<Runtime> runtime, DismissalStore store)
    : dismissals(registrar, NextStepDismissals{}),
      runtime_(std::move(runtime)),
      store_(std::move(store)),
      readKept_(false),
      life_(std::make_shared<NextStepsModel*>(this)) {
    ObservationOwner::bindToThisThread(registrar);
}

NextStepsModel::NextStepsModel(NextStepsReport preview, NextStepDismissals shown, DismissalStore store)
    : report(registrar, std::move(preview)),
      dismissals(registrar, std::move(shown)),
      store_(std::move(store)),
      life_(std::make_shared<NextStepsModel*>(this)) {
    ObservationOwner::bindToThisThread(registrar);
}

// The waits for a write end: none will be answered now.
NextStepsModel::~NextStepsModel() {
    settle(changes_, Strings::Notice::noDatabase());
}

Day NextStepsModel::day() const {
    if (const std::optional<NextStepsReport>& shown = report.get())
        return shown->day;
    return Day::of(now(), runtime_ ? runtime_->calendar : Calendar::current());
}

std::vector<NextStep> NextStepsModel::mine() const {
    const std::optional<NextStepsReport>& shown = report.get();
    if (!shown)
        return {};
    const std::optional<std::set<int64_t>> apps = scope();
    if (!apps)
        return shown->steps;
    std::vector<NextStep> kept;
    for (const NextStep& step : shown->steps)
        if (step.app.id && apps->contains(*step.app.id))
            kept.push_back(step);
    return kept;
}

std::vector<NextStep> NextStepsModel::open() const {
    const Day today = day();
    const NextStepDismissals& hidden = dismissals.get();
    std::vector<NextStep> kept;
    for (const NextStep& step : mine())
        if (!hidden.isHidden(step.id, today))
            kept.push_back(step);
    return kept;
}

std::vector<NextStep> NextStepsModel::hidden() const {
    const Day today = day();
    const NextStepDismissals& kept = dismissals.get();
    std::vector<NextStep> put;
    for (const NextStep& step : mine())
        if (kept.isHidden(step.id, today))
            put.push_back(step);
    return put;
}

std::vector<NextStep> NextStepsModel::shown() const {
    std::vector<NextStep> all = open();
    if (showsAll.get() || static_cast<int64_t>(all.size()) <= NextSteps::shownFirst)
        return all;
    all.resize(static_cast<size_t>(NextSteps::shownFirst));
    return all;
}

std::optional<Day> NextStepsModel::firstBack() const {
    std::optional<Day> first;
    const NextStepDismissals& kept = dismissals.get();
    for (const NextStep& step : hidden())
        if (const std::optional<Day> back = kept.back(step.id); back && (!first || *back < *first))
            first = back;
    return first;
}

std::optional<DataTable> NextStepsModel::table() const {
    const std::optional<NextStepsReport>& shownReport = report.get();
    if (!shownReport)
        return std::nullopt;
    return DataTables::nextSteps(open(), shownReport->day);
}

std::vector<NextStep> NextStepsModel::visible(int64_t appID) const {
    std::vector<NextStep> all;
    for (const NextStep* step : visibleSteps(*this, appID))
        all.push_back(*step);
    return all;
}

namespace {

// The app's cards by id, in no page order: its report's steps not hidden, the ones coming back, and
// the ones on their way out (a folded departure takes its card away). The ids are the model's own,
// not copies.
std::map<std::string_view, const NextStep*> cardsOf(const NextStepsModel& model, int64_t appID) {
    const std::optional<NextStepsReport>& shownReport = model.report.get();
    std::map<std::string_view, const NextStep*> cards;
    if (shownReport) {
        const Day today = model.day();
        const NextStepDismissals& kept = model.dismissals.get();
        for (const NextStep& step : shownReport->steps)
            if (step.app.id == appID && !kept.isHidden(step.id, today))
                cards.emplace(step.id, &step);
    }
    for (const auto& [id, back] : model.returning.get())
        if (back.step.app.id == appID)
            cards.emplace(id, &back.step);
    for (const auto& [id, departure] : model.departures.get()) {
        if (departure.step.app.id != appID)
            continue;
        if (departure.folded)
            cards.erase(id);
        else
            cards.emplace(id, &departure.step);
    }
    return cards;
}

}  // namespace

std::vector<const NextStep*> visibleSteps(const NextStepsModel& model, int64_t appID) {
    const std::map<std::string_view, const NextStep*> cards = cardsOf(model, appID);
    std::vector<const NextStep*> all;
    all.reserve(cards.size());
    for (const auto& [id, step] : cards)
        all.push_back(step);
    std::stable_sort(all.begin(), all.end(),
                     [](const NextStep* a, const NextStep* b) { return NextSteps::precedes(*a, *b); });
    return all;
}

std::set<std::string> NextStepsModel::leaving() const {
    std::set<std::string> ids;
    for (const auto& [id, departure] : departures.get())
        if (!departure.folded && departure.why == Why::track)
            ids.insert(id);
    return ids;
}

int64_t NextStepsModel::pageCount(std::optional<int64_t> appID) const {
    if (!appID || !report.get())
        return 0;
    // Counted, not put in page order: the sidebar asks for the count at every refresh.
    const std::set<std::string> going = leaving();
    int64_t n = 0;
    for (const auto& [id, step] : cardsOf(*this, *appID))
        if (!going.contains(step->id))
            ++n;
    return n;
}

ToDoEmpty NextStepsModel::empty(const NextStepsReport& shown) {
    if (!shown.firstMeasured)
        return {Strings::Steps::noMeasurementTitle(), {Strings::Steps::noMeasurementDetail()}};
    const std::optional<Day> near = shown.nearStarts();
    if (!near)
        return {Strings::Steps::quietTitle(), {Strings::Steps::quietDetail()}};
    const std::optional<Day> lost = shown.lostStarts();
    return {Strings::Steps::earlyTitle(),
            {Strings::Steps::earlyDetail(shown.measuredDays, Strings::shortDay(*near),
                                         Strings::shortDay(lost ? *lost : *near))}};
}

MainTask<void> NextStepsModel::refresh() {
    if (reading_)
        co_return;
    if (!runtime_) {
        co_await readKept();
        co_return;
    }
    // Under way from here, the kept dismissals' read and the mark's included: a refresh asked
    // meanwhile (the start's and the one after its page) finds this one rather than computing the
    // same report beside it.
    reading_ = true;
    const auto ended = [this] {
        reading_ = false;
        for (const std::function<void()>& then : std::exchange(afterComputing_, {}))
            then();
    };
    try {
        co_await readKept();
        co_await computeUnlessRead();
    } catch (const CancellationError&) {
        ended();
        throw;
    }
    ended();
}

void NextStepsModel::afterComputing(std::function<void()> then) {
    if (reading_)
        afterComputing_.push_back(std::move(then));
    else
        then();
}

namespace {

// The database's data mark, none when it does not read.
std::optional<std::string> markOf(const QuorvelDatabase& db) {
    return orElse(
        "reading the data mark", [&db] { return std::optional(db.dataMark()); },
        [](const std::exception_ptr&) { return std::optional<std::string>(); });
}

// The key of a computation over `mark`: an unreadable mark never matches an earlier key, so the
// report is computed again.
std::string keyOf(const std::optional<std::string>& mark, Day today) {
    return (mark ? *mark : Random::uuid()) + "|" + today.string();
}

}  // namespace

MainTask<void> NextStepsModel::computeUnlessRead() {
    const Day today = Day::of(now(), runtime_->calendar);
    const std::shared_ptr<const QuorvelDatabase> db = runtime_->db;
    if (unkeyed_) {
        std::shared_ptr<DataVersion> version = unkeyed_->version;
        auto asking = offMain([version] {
            return orElse(
                "reading the data version", [&version] { return version->moved(); },
                [](const std::exception_ptr&) { return true; });
        });
        const bool moved = co_await asking;
        if (!moved && unkeyed_ && unkeyed_->day == today)
            co_return;
        unkeyed_.reset();
    }
    // A report with no key to compare waits for no mark: the mark reads the whole observation table,
    // which takes longer than the report. The first one's key is not read at all while no commit
    // comes after it (the start's work ends with the report); a later one's is read after it, from
    // a version taken before, and kept only when no commit came in between. A database in memory
    // tells no commits apart: its mark is read first, as at every later refresh, where an unchanged
    // mark keeps the report as it is.
    const bool keyAfter = !readFrom_ && !db->writer().isInMemory();
    std::optional<std::string> key;
    if (!keyAfter) {
        auto readingMark = offMain([&db] { return markOf(*db); });
        key = keyOf(co_await readingMark, today);
        if (readFrom_ == key)
            co_return;
    }
    const auto version = std::make_shared<DataVersion>(db);
    const bool first = !computed_;
    auto reading = readOffMain("next steps", [&db, &version, keyAfter, first, today] {
        // A version that does not read answers moved at the next ask: the key is then not kept.
        if (keyAfter)
            orElse(
                "reading the data version", [&version] { version->mark(); },
                [](const std::exception_ptr&) {});
        // The first report is one the start's page waits for (ServerSession::holdEventsUntilFirstLine),
        // as it waits for its page read. A later one runs beside what the user waits for: the
        // page's reads and the window come first, as the report (a second of processor over many
        // threads) would otherwise take an equal share of the cores.
        // The report's many threads take fresh pages beside what the page's reads just freed, and
        // free theirs into arenas where it would stay resident through the data mark's read to the
        // refresh's end: what is free is given back before and after it (on a large file the
        // server's peak comes with the report).
        Linux::giveBackFreedMemory();
        NextStepsReport report =
            first ? NextSteps::compute(db, today)
                  : atLowerPriority([&db, today] { return NextSteps::compute(db, today); });
        Linux::giveBackFreedMemory();
        return report;
    });
    Reading<NextStepsReport> computed = co_await reading;
    if (const auto* failure = std::get_if<std::exception_ptr>(&computed)) {
        problem = Strings::Notice::readFailed(Strings::Errors::plain(*failure));
        co_return;
    }
    install(std::move(std::get<NextStepsReport>(computed)));
    if (problem.untracked())
        problem = std::nullopt;
    if (keyAfter && !std::exchange(computed_, true)) {
        unkeyed_ = Unkeyed{version, today};
        co_return;
    }
    computed_ = true;
    if (keyAfter) {
        auto readingKey = offMain([&db, &version, today]() -> std::optional<std::string> {
            std::optional<std::string> mark = markOf(*db);
            const bool moved = orElse(
                "reading the data version", [&version] { return version->moved(); },
                [](const std::exception_ptr&) { return true; });
            return moved ? std::nullopt : std::optional(keyOf(mark, today));
        });
        key = co_await readingKey;
    }
    readFrom_ = key;
}

}  // namespace quorvel
