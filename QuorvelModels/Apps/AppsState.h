#pragma once
// The apps page's working state: what the user is doing there right now (an add by link, a name
// search with its per-store answers, an add from them, a removal waiting for confirmation, a keyword
// being tracked, an app not out yet, a second Apple store, a placeholder being linked, the developer
// catalogue, the keyword-export import) and the last outcome of each. One per server process; it
// survives leaving and re-entering the page.
//
// Main thread only. Each action checks its busy flag, sets it, and starts one main-actor task that
// awaits the model's operation and writes the result back here; an action with nothing to do changes
// nothing. Every property but `catalogue` notifies only on real changes.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Catalogue/StoreAnswer.h"
#include "QuorvelCore/Competitors/FoundApp.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/Shared/CatalogueModel.h"

namespace quorvel {

class AppModel;

class AppsState : public std::enable_shared_from_this<AppsState> {
  public:
    using Outcome = ActionOutcome;

    AppsState() = default;
    AppsState(const AppsState&) = delete;
    AppsState& operator=(const AppsState&) = delete;

    ObservationRegistrar registrar;

    // The add field's text reads as a store reference (a link, an App Store id, an Android package).
    Observed<bool> reference{registrar, false};
    // The page's general outcome; cleared when a name search starts.
    Observed<std::optional<Outcome>> message{registrar, std::nullopt};
    Observed<bool> adding{registrar, false};
    // The per-store answers of the last finished name search, replaced whole.
    Observed<std::map<Store, StoreAnswer>> answers{registrar, {}};
    Observed<bool> searching{registrar, false};
    // The chosen two-letter search country; none means the computer's (AppModel::localeCountry()).
    Observed<std::optional<std::string>> searchCountry{registrar, std::nullopt};
    // FoundApp::id() of the found app being added.
    Observed<std::optional<std::string>> addingFound{registrar, std::nullopt};
    // The followed app whose removal waits for confirmation.
    Observed<std::optional<TrackedApp>> removing{registrar, std::nullopt};
    Observed<std::optional<int64_t>> removingID{registrar, std::nullopt};
    Observed<bool> tracking{registrar, false};
    Observed<std::optional<Outcome>> trackMessage{registrar, std::nullopt};
    Observed<bool> draftAdding{registrar, false};
    Observed<std::optional<Outcome>> draftMessage{registrar, std::nullopt};
    // "<app id>|<store code>" of the second-store offer being carried out.
    Observed<std::optional<std::string>> twinning{registrar, std::nullopt};
    Observed<std::optional<int64_t>> linking{registrar, std::nullopt};
    // The followed app whose row shows rowMessage.
    Observed<std::optional<int64_t>> rowMessageID{registrar, std::nullopt};
    Observed<std::optional<Outcome>> rowMessage{registrar, std::nullopt};
    // The open developer catalogue; every assignment notifies.
    AlwaysObserved<std::shared_ptr<CatalogueModel>> catalogue{registrar, nullptr};
    Observed<bool> astroBusy{registrar, false};

    // The search country: the chosen one, else the computer's.
    std::string country() const;

    // The add field's button: a store reference is added at once, any other text searched by name.
    void addOrSearch(const std::shared_ptr<AppModel>& model, std::string text, bool isMine,
                     std::string label);
    void search(const std::shared_ptr<AppModel>& model, std::string name);
    void addFound(const std::shared_ptr<AppModel>& model, FoundApp found, bool isMine, std::string label);
    // Removes the app waiting in `removing`.
    void remove(const std::shared_ptr<AppModel>& model);
    void track(const std::shared_ptr<AppModel>& model, int64_t appID, std::string concept_,
               std::string country, std::string language, std::string phrase);
    void addDraft(const std::shared_ptr<AppModel>& model, std::string name, Store store, std::string storeID,
                  bool isMine);
    void alsoMeasure(const std::shared_ptr<AppModel>& model, TrackedApp app, Store store);
    void link(const std::shared_ptr<AppModel>& model, TrackedApp app, std::string text);
    // The picked file's name and whole content: written to a private temporary file the model reads.
    void readAstro(const std::shared_ptr<AppModel>& model, std::string name, std::string text);
    void importAstro(const std::shared_ptr<AppModel>& model);
    void openCatalogue(const std::shared_ptr<AppModel>& model);
    void addCatalogue(const std::shared_ptr<AppModel>& model);

  private:
    void add(const std::shared_ptr<AppModel>& model, std::string text, bool isMine, std::string label);
};

}  // namespace quorvel
