#pragma once
// The application model's failure message, notice line and problem texts, for a presenter or a
// request that shows or sets one and needs no more of the model: the same reads and writes.
#include <map>
#include <optional>
#include <string>

namespace quorvel {

class AppModel;

namespace ShownNotices {

// AppModel::failure and notice, the reads recorded.
const std::optional<std::string>& failure(const AppModel& model);
const std::optional<std::string>& notice(const AppModel& model);
// AppModel::problems, the read recorded.
const std::map<std::string, std::string>& problems(const AppModel& model);
// AppModel::problem() and pageKey().
std::optional<std::string> problem(const AppModel& model);
std::optional<std::string> pageKey(const AppModel& model);
// AppModel::showsNoApp().
bool showsNoApp(const AppModel& model);
// AppModel::fail(), show() and dismissFailure().
void fail(AppModel& model, const std::string& message);
void show(AppModel& model, const std::string& text);
void dismissFailure(AppModel& model);
// The problem under `key` set to `text`, or cleared without one (ProblemTexts::set of
// AppModel::problems: announced only when the texts change).
void setProblem(AppModel& model, const std::string& key, std::optional<std::string> text);

}  // namespace ShownNotices

}  // namespace quorvel
