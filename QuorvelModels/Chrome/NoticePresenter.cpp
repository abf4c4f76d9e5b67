#include "QuorvelModels/Chrome/NoticePresenter.h"

#include <map>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/WindowsPort.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

NoticePresenter::Notices NoticePresenter::present(const AppModel& model) {
    Notices notices;
    notices.failure = model.failure.get();
    notices.notice = model.notice.get();
    notices.problem = model.problem();
    const std::map<std::string, std::string>& problems = model.problems.get();
    if (auto database = problems.find("database"); database != problems.end())
        notices.pageProblem = database->second;
    else if (const std::optional<std::string> key = model.pageKey())
        if (auto own = problems.find(*key); own != problems.end())
            notices.pageProblem = own->second;
    if (model.showsNoApp())
        notices.noApp = Strings::Notice::noApp();
    notices.canRetry = model.runtime().has_value();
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
