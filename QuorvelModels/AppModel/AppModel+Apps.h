#pragma once
// The application model's followed apps as the apps page changes them (adding, searching, the
// developer's catalogue, linking a draft, removal), for the page's state and requests, which need no
// more of the model. Each call is the member's; the caller keeps the model alive while a task runs.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

class AppModel;
class CatalogueModel;
class StoreAnswer;
struct CatalogueApp;
struct FoundApp;

namespace FollowedApps {

// AppModel::addApp(), alsoMeasure(), addUnreleased(), linkDraft() and removeApp().
MainTask<ActionOutcome> add(AppModel& model, std::string text, bool isMine, std::string label);
MainTask<ActionOutcome> alsoMeasure(AppModel& model, TrackedApp app, Store on);
MainTask<ActionOutcome> addUnreleased(AppModel& model, std::string name, Store store, std::string storeID,
                                      bool isMine);
MainTask<ActionOutcome> linkDraft(AppModel& model, TrackedApp draft, std::string to);
MainTask<void> remove(AppModel& model, TrackedApp app);
// AppModel::findApps() and addFound().
MainTask<std::map<Store, StoreAnswer>> find(AppModel& model, std::string name, std::string country);
MainTask<ActionOutcome> addFound(AppModel& model, FoundApp found, bool isMine, std::string label,
                                 std::string country);
// AppModel::yourAppKeys() and localeCountry().
std::set<std::string> yourAppKeys(const AppModel& model);
std::string localeCountry();
// AppModel::readCatalogue() and addCatalogue().
MainTask<void> readCatalogue(AppModel& model, std::shared_ptr<CatalogueModel> catalogue,
                             std::optional<std::vector<TrackedApp>> yourApps);
MainTask<ActionOutcome> addCatalogue(AppModel& model, std::vector<CatalogueApp> apps);

}  // namespace FollowedApps

}  // namespace quorvel
