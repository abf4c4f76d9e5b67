// What the window's frame reads of the model: the not-out marks, the switcher's own entries, the
// sidebar's moves, the shown page's table and the folders.
#include <algorithm>

#include "QuorvelCore/Onboarding/AppPlanner.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Chrome/SidebarLayout.h"

namespace quorvel {

bool AppModel::isNotOut(const Product& product) const {
    if (!product.isMine)
        return false;
    const std::vector<TrackedApp> apps = product.apps();
    if (apps.empty())
        return false;
    const std::set<int64_t>& notOut = unreleased.get();
    return std::all_of(apps.begin(), apps.end(),
                       [&](const TrackedApp& app) { return app.id && notOut.contains(*app.id); });
}

bool AppModel::shownNotOut() const {
    const std::optional<Product> shown = shownProduct();
    return shown && isNotOut(*shown);
}

std::vector<SwitcherList::Entry> AppModel::switcherMine() const {
    std::vector<SwitcherList::Entry> entries;
    const std::optional<Product> shown = shownProduct();
    const std::map<int64_t, int64_t>& tens = topTens.get();
    for (const Product& product : products.get()) {
        if (!product.isMine)
            continue;
        SwitcherList::Entry entry;
        entry.id = product.id;
        entry.name = product.name;
        entry.notOut = isNotOut(product);
        const std::vector<TrackedApp> apps = product.apps();
        if (entry.notOut) {
            int64_t keywords = 0;
            for (const TrackedApp& app : apps)
                keywords += phraseCount(app);
            entry.detail = Strings::SideNav::draftKeywords(keywords);
        } else {
            entry.detail = SidebarLayout::stage(product, false);
            int64_t sum = 0;
            for (const TrackedApp& app : apps)
                if (app.id)
                    if (auto found = tens.find(*app.id); found != tens.end())
                        sum += found->second;
            entry.topTen = sum;
        }
        entry.current = shown && shown->id == product.id;
        if (!apps.empty()) {
            entry.iconStore = apps.front().store;
            entry.iconStoreID = apps.front().storeID;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void AppModel::open(SidebarLayout::Item item) {
    using Item = SidebarLayout::Item;
    switch (item) {
        case Item::launchPlan:
        case Item::overview:
            if (std::optional<Product> shown = shownProduct())
                selectProduct(shown->id);
            return;
        case Item::keywords:
            page = Page::keywordTable();
            return;
        case Item::competitors:
            page = Page::competitors();
            return;
        case Item::reviews:
            page = Page::reviews();
            return;
        case Item::traffic:
            page = Page::storeHistory();
            return;
        case Item::toDo:
            page = Page::nextSteps();
            return;
        case Item::listing:
            page = Page::proposer();
            return;
        case Item::findKeywords:
            page = Page::ideas();
            return;
        case Item::niche:
            page = Page::niche();
            return;
        case Item::planApp:
            planApp(PlanPrefill{});
            return;
        case Item::apps:
            page = Page::apps();
            return;
        case Item::settings:
            page = Page::settings();
            return;
    }
}

std::optional<std::filesystem::path> AppModel::dataFolder() const {
    if (!runtime_)
        return std::nullopt;
    return runtime_->paths.root;
}

std::optional<std::filesystem::path> AppModel::backupsFolder() const {
    if (!runtime_)
        return std::nullopt;
    return runtime_->paths.backups();
}

}  // namespace quorvel
