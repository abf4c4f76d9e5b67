#pragma once
// The application model's name watch page and the webhook host it names, for the page's load and
// presenter, which need no more of the model.
#include <optional>
#include <string>

namespace quorvel {

class AppModel;
struct NameWatchPage;

// AppModel::webhookHost(): the host of the saved chat webhook; none when none is saved.
std::optional<std::string> savedWebhookHost();
// AppModel::nameWatch(): the page's read while its apps are on screen, the reads recorded.
std::optional<NameWatchPage> nameWatchOf(const AppModel& model);
// AppModel::followNameWatch() and dismissNameWatch().
void followNameWatchOf(AppModel& model);
void dismissNameWatchOf(AppModel& model);

}  // namespace quorvel
