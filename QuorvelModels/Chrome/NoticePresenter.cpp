/*
 * Gathers the model's notices into one record and writes it as JSON. present() copies the failure,
 * notice and problem as they stand, then picks at most one page problem by key from the problem
 * map. The fixed labels are filled in on each call, whether or not there is anything to report.
 */
#include "QuorvelModels/Chrome/NoticePresenter.h"

#include <map>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/WindowsPort.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"

namespace quorvel {

NoticePresenter::Notices NoticePresenter::present(const AppModel& model) {
    Notices notices;
    notices.failure = ShownNotices::failure(model);
    notices.notice = ShownNotices::notice(model);
    notices.problem = ShownNotices::problem(model);
    const std::map<std::string, std::string>& problems = ShownNotices::problems(model);
    // A database problem wins over the page's own. With problems under "database" and the page's
    // key, the first is shown; with one under another page's key alone, pageProblem stays unset.
    if (auto database = problems.find("database"); database != problems.end())
        notices.pageProblem = database->second;
    else if (const std::optional<std::string> key = ShownNotices::pageKey(model))
        if (auto own = problems.find(*key); own != problems.end())
            notices.pageProblem = own->second;
    if (ShownNotices::showsNoApp(model))
        notices.noApp = Strings::Notice::noApp();
    // Depends on the runtime alone, so it can be true while no problem is set.
    notices.canRetry = runtimeOf(model).has_value();
    notices.tryAgain = Strings::Notice::tryAgain();
    notices.close = Strings::Notice::close();
    notices.notYet = Strings::WindowsPort::notYet();
    return notices;
}

void to_json(JSON& json, const NoticePresenter::Notices& notices) {
    json = JSON::object();
    putOptional(json, "failure", notices.failure);
    putOptional(json, "notice", notices.notice);
    putOptional(json, "problem", notices.problem);
    putOptional(json, "pageProblem", notices.pageProblem);
    putOptional(json, "noApp", notices.noApp);
    json["canRetry"] = notices.canRetry;
    json["tryAgain"] = notices.tryAgain;
    json["close"] = notices.close;
    json["notYet"] = notices.notYet;
    json["warningCircle"] = rawValue(notices.warningCircle);
    json["warning"] = rawValue(notices.warning);
    json["x"] = rawValue(notices.x);
}

}  // namespace quorvel
