/*
 * Captures the run number, day, database, calendar and clock reading as a page load starts, so
 * that later answers are given against that snapshot. A reading comes through read() and lands
 * through apply(), which asks current() before it stores a value or a problem.
 */
#include "QuorvelModels/AppModel/PageLoad.h"

#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel+Loading.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"

namespace quorvel {

// These are const members, so a load that spans several awaits keeps one day and one instant
// throughout; the model is held by reference and must outlive the load.
PageLoad::PageLoad(AppModel& model, TrackedApp app)
    : model(model),
      app(std::move(app)),
      day(ShownLoad::day(model)),
      run(ShownLoad::run(model)),
      db(runtimeOf(model)->db),
      calendar(runtimeOf(model)->calendar),
      now(runtimeOf(model)->now()) {}

bool PageLoad::current() const {
    return ShownLoad::stillShown(model, run, app);
}

bool PageLoad::latest() const {
    // Compares run numbers alone: a load made at run 4 stops being the latest once the model's run
    // is 5.
    return run == ShownLoad::run(model);
}

PageReads& PageLoad::reads() const {
    return pageReadsOf(model);
}

const std::optional<Page>& PageLoad::shownPage() const {
    return ShownPage::untracked(model);
}

int64_t PageLoad::keywordDays() const {
    return ShownPage::untrackedKeywordDays(model);
}

MainTask<void> PageLoad::countsSet() const {
    return ShownLoad::countsSet(model);
}

void PageLoad::failed(const std::string& key, const std::exception_ptr& error) {
    // Does not ask current() itself; apply() does so first, and a direct caller must decide that
    // for itself.
    ShownNotices::setProblem(model, key, Strings::Notice::readFailed(Strings::Errors::plain(error)));
}

void PageLoad::succeeded(const std::string& key) {
    ShownNotices::setProblem(model, key, std::nullopt);
}

}  // namespace quorvel
