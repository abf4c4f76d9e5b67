#pragma once
// The application model's local-words sheet, for the sheet's presenter and requests, which need no
// more of the model: the same reads of AppModel::localWords (recorded or not), the same opening and
// closing.
#include <memory>
#include <optional>
#include <string>

namespace quorvel {

class AppModel;
class LocalWordsModel;

namespace LocalWordsSheet {

// The open sheet, the read recorded; none when none is open.
std::shared_ptr<LocalWordsModel> shown(const AppModel& model);
// The open sheet, the read not recorded.
std::shared_ptr<LocalWordsModel> untracked(const AppModel& model);
// AppModel::openLocalWords().
void open(AppModel& model, const std::optional<std::string>& focus);
// The sheet closed: AppModel::localWords assigned none.
void close(AppModel& model);
// AppModel::localWordsClosed(): the follow-up of a sheet the page closed.
void followUp(AppModel& model, const std::shared_ptr<LocalWordsModel>& closed);

}  // namespace LocalWordsSheet

}  // namespace quorvel
