#include "QuorvelModels/AppModel/PageLoad.h"

#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/ProblemTexts.h"

namespace quorvel {

PageLoad::PageLoad(AppModel& model, TrackedApp app)
    : model(model),
      app(std::move(app)),
      day(model.pageDay()),
      run(model.loadRun()),
      db(model.runtime()->db),
      calendar(model.runtime()->calendar) {}

bool PageLoad::current() const {
    return model.stillShown(run, app);
}

bool PageLoad::latest() const {
    return run == model.loadRun();
}

PageReads& PageLoad::reads() const {
    return model.pageReads();
}

const std::optional<Page>& PageLoad::shownPage() const {
    return model.page.untracked();
}

int64_t PageLoad::keywordDays() const {
    return model.keywordDays.untracked();
}

void PageLoad::failed(const std::string& key, const std::exception_ptr& error) {
    ProblemTexts::set(model.problems, key, Strings::Notice::readFailed(Strings::Errors::plain(error)));
}

void PageLoad::succeeded(const std::string& key) {
    ProblemTexts::clear(model.problems, key);
}

}  // namespace quorvel
