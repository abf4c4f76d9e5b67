#pragma once
// The chooser over the developer's own catalogue on the apps page: the lists read, the filter typed
// over them, the ticked apps and whether adding is under way. Ticks are held by app id, so an app
// ticked in one list counts wherever else it stands, and a tick survives a change of the filter.
//
// Main thread only. Its observable fields notify only on real changes.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Catalogue/CatalogueApp.h"

namespace quorvel {

class CatalogueModel {
  public:
    // reading until the catalogue is read; read when some list holds an app; nothing otherwise, or
    // without a database.
    enum class State { reading, read, nothing };

    // The result of the last attempt to add, shown inside the chooser when it failed.
    struct Outcome {
        std::string message;
        bool succeeded = false;
        bool operator==(const Outcome&) const = default;
    };

    CatalogueModel(std::set<std::string> here, bool keepsForLater, std::set<std::string> chosen);
    CatalogueModel(const CatalogueModel&) = delete;
    CatalogueModel& operator=(const CatalogueModel&) = delete;

    ObservationRegistrar registrar;

    const std::string id;  // made at creation
    Observed<State> state{registrar, State::reading};
    // Whether a source could not be read because the computer was offline; nothing then says so.
    Observed<bool> offline{registrar, false};
    Observed<std::vector<CatalogueList>> lists{registrar, {}};
    Observed<std::set<std::string>> chosen;  // ids of the ticked apps
    Observed<std::string> filter{registrar, ""};
    Observed<bool> working{registrar, false};
    Observed<std::optional<Outcome>> outcome{registrar, std::nullopt};
    // Apps already followed as the user's own: they can be neither ticked nor added.
    const std::set<std::string> here;
    const bool keepsForLater;

    // The list's apps the filter lets through, by folded name or lower-cased store id.
    std::vector<CatalogueApp> shown(const CatalogueList& list) const;
    // The ticked apps that would be added, list by list; an app in two lists comes twice.
    std::vector<CatalogueApp> chosenApps() const;
    // Ticks or unticks every app of the list that the filter shows, never one already here.
    void choose(bool on, const CatalogueList& list);
    void toggle(const CatalogueApp& app);
};

}  // namespace quorvel
