#pragma once
// The alert block of the settings page as the page draws it, and the one action entry of its
// controls ("alertsAct"). The view only reads the model's observed properties, so any later change
// of them raises the server's change event.
#include <functional>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainTask.h"

namespace quorvel {

class AlertSettingsModel;

namespace AlertsPresenter {

// A sample address of a reserved example domain, shown in the empty address field.
inline constexpr const char* placeholder = "you@example.com";

// The block; `webhook` is the settings page's webhook block, carried whole (null when none).
JSON present(const AlertSettingsModel& model, const JSON& webhook);
// The e-mail part of the block.
JSON email(const AlertSettingsModel& model);
// Carries out one action; false, changing nothing, for an unknown action or a missing parameter.
// The asynchronous operations are handed to `start` as main-actor tasks and not awaited.
bool act(const std::shared_ptr<AlertSettingsModel>& model, const std::string& action,
         const std::optional<std::string>& text, std::optional<bool> on,
         const std::optional<std::string>& topic, const std::function<void(MainTask<void>)>& start);

}  // namespace AlertsPresenter

}  // namespace quorvel
