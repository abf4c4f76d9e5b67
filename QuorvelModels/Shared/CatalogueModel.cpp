/*
 * Filters catalogue lists for display and edits the set of ticked ids. Ticking a whole list goes
 * through the filtered view, while collecting the chosen apps ignores the filter. Each edit copies
 * the set, changes the copy and assigns it back once.
 */
#include "QuorvelModels/Shared/CatalogueModel.h"

#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

// registrar is declared before chosen, so it already exists when chosen is built on it.
CatalogueModel::CatalogueModel(std::set<std::string> here, bool keepsForLater, std::set<std::string> chosen)
    : id(Random::uuid()),
      chosen(registrar, std::move(chosen)),
      here(std::move(here)),
      keepsForLater(keepsForLater) {}

std::vector<CatalogueApp> CatalogueModel::shown(const CatalogueList& list) const {
    const std::string needle = folded(trimmingWhitespace(filter.get()));
    // A filter of blanks alone counts as none.
    if (needle.empty())
        return list.apps;
    std::vector<CatalogueApp> result;
    for (const CatalogueApp& app : list.apps)
        if (folded(app.name).find(needle) != std::string::npos ||
            lowercased(app.storeID).find(needle) != std::string::npos)
            result.push_back(app);
    return result;
}

std::vector<CatalogueApp> CatalogueModel::chosenApps() const {
    std::vector<CatalogueApp> result;
    const std::set<std::string>& ticked = chosen.get();
    // The constructor accepts ticks unchecked, so apps already here are excluded again at this
    // point.
    for (const CatalogueList& list : lists.get())
        for (const CatalogueApp& app : list.apps)
            if (const std::string key = app.id(); ticked.contains(key) && !here.contains(key))
                result.push_back(app);
    return result;
}

void CatalogueModel::choose(bool on, const CatalogueList& list) {
    std::set<std::string> ticked = chosen.untracked();
    for (const CatalogueApp& app : shown(list)) {
        const std::string key = app.id();
        if (here.contains(key))
            continue;
        if (on)
            ticked.insert(key);
        else
            ticked.erase(key);
    }
    chosen = std::move(ticked);
}

void CatalogueModel::toggle(const CatalogueApp& app) {
    const std::string key = app.id();
    if (here.contains(key))
        return;
    std::set<std::string> ticked = chosen.untracked();
    // erase returns how many ids it removed; 0 means the app was not ticked, so it is added.
    if (!ticked.erase(key))
        ticked.insert(key);
    chosen = std::move(ticked);
}

}  // namespace quorvel
