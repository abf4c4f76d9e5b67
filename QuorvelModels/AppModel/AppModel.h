#pragma once
// The server's single observable model: what the window shows. It lives on the main actor for the
// whole life of quorvel-server; presenters read it, requests change it, and the session's change
// watch turns changes of what was read into change events.
//
// Observed properties record their reads and announce real changes (Observed<T>: by equality);
// `keywordReturn` is plain and never announced. Every member is used on the main thread only.
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Records/TrackedApp.h"
#include "QuorvelCore/Records/DataTable.h"
#include "QuorvelCore/Records/Store.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Web/Icons/IconCache.h"
#include "QuorvelModels/Chrome/SidebarLayout.h"
#include "QuorvelModels/Chrome/SwitcherList.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/SharedModels/KeywordFilter.h"

namespace quorvel {

class AppModel : public std::enable_shared_from_this<AppModel> {
  public:
    // Opens the process's runtime; throws when the database cannot be opened.
    using RuntimeOpener = std::function<Runtime()>;
    // The data folder of the environment, the user's calendar, a busy timeout of 15 s.
    static Runtime openLive();

    // Never fails: a runtime that cannot be opened leaves the model without one and records the
    // problem "database" (Strings::Notice::databaseUnreadable of the error's text).
    explicit AppModel(MainQueue& main, const RuntimeOpener& open = openLive);
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    MainQueue& main() const { return main_; }
    // The process's runtime; none when the database could not be opened.
    const std::optional<Runtime>& runtime() const { return runtime_; }

    ObservationRegistrar registrar;

    // Every product, own and competitors', in the order refresh builds them.
    Observed<std::vector<Product>> products{registrar, {}};
    // The number of tracked phrases of each app, by app id.
    Observed<std::map<int64_t, int64_t>> appPhraseCounts{registrar, {}};
    // The screen shown. Every assignment, equal or not, clears keywordReturn unless the new page is
    // a keyword, market or name-watch page.
    Observed<std::optional<Page>> page{registrar, std::nullopt, [this] { pageAssigned(); }};
    // The page the keyword, market and name-watch pages go back to.
    std::optional<Page> keywordReturn;
    Observed<KeywordFilter> keywordFilter{registrar, KeywordFilter::all()};
    // The keyword table's country; none for every country.
    Observed<std::optional<std::string>> keywordCountry{registrar, std::nullopt};
    // The window's transient notice line (show()).
    Observed<std::optional<std::string>> notice{registrar, std::nullopt};
    // The failure message of the last failed action, shown until dismissed.
    Observed<std::optional<std::string>> failure{registrar, std::nullopt};
    // Problem texts by key: a page key, or "apps", "database", "schedule".
    Observed<std::map<std::string, std::string>> problems{registrar, {}};
    // Grows whenever the icon files change.
    Observed<int64_t> iconsVersion{registrar, 0};

    // How long a notice stays.
    static constexpr std::chrono::seconds noticeTime{4};
    // Shows the notice, and clears it noticeTime later when it still holds the same text.
    void show(const std::string& text);
    void dismissFailure();

    // The app's entry in appPhraseCounts; 0 for an app without an id or an entry.
    int64_t phraseCount(const TrackedApp& app) const;

    // Rebuilds the state derived from the database, then reloads the shown page. Never throws.
    MainTask<void> refresh();

    // ---- What the window's frame reads (AppModel+Chrome.cpp).

    // The store shown for the current product.
    Observed<Store> store{registrar, Store::appStore};
    // The ids of tracked apps that are not out yet.
    Observed<std::set<int64_t>> unreleased{registrar, {}};
    // A competitor app's id -> the id of the user's app it is followed for.
    Observed<std::map<int64_t, int64_t>> owners{registrar, {}};
    // The number of each app's tracked keywords in the top ten, by app id.
    Observed<std::map<int64_t, int64_t>> topTens{registrar, {}};
    // A measuring run started from the window is going on.
    Observed<bool> measuring{registrar, false};
    // The product last chosen; plain, like keywordReturn.
    std::optional<std::string> lastProductID;

    // The product of the current page: by product id on the today and experiment pages, by app id on
    // the keyword, market and name-watch pages, else the last chosen product, else the first own one;
    // none without a page or products.
    std::optional<Product> currentProduct() const;
    // The product on screen: the current product, else the last chosen, else the first own product,
    // else the first product.
    std::optional<Product> shownProduct() const;
    // Own, with at least one app, and every app saved and in unreleased.
    bool isNotOut(const Product& product) const;
    bool shownNotOut() const;
    // The switcher entries of the user's own products, in model order.
    std::vector<SwitcherList::Entry> switcherMine() const;

    // The problem key of the shown page: "today", "keywordTable", "keyword", "market", "nameWatch",
    // "storeHistory", "competitors", "launchPlan"; none for the other pages.
    std::optional<std::string> pageKey() const;
    // The problem line to show: "database", else the shown page's own, else the smallest key that
    // is no page's.
    std::optional<std::string> problem() const;

    // Remembers the product as the last chosen one and shows its launch plan when it is the user's
    // own and not out yet, else its today page.
    void selectProduct(const std::string& id);
    // Shows the page of a sidebar item (the overview and launch plan through selectProduct).
    void open(SidebarLayout::Item item);
    // Back to the remembered return page (forgetting it), else the current product's today page.
    void backToToday();
    // Steps through the user's own products with wrap-around; nothing for 0 or without another one.
    void showApp(int64_t offset);
    // The keyword, market and name-watch pages of the current product's app in the shown store;
    // nothing without one. The keyword and name-watch pages remember where they were opened from.
    void openKeyword(int64_t phraseID);
    void openCountry(const std::string& country);
    void openNameWatch(const std::string& storeID);

    // The shown page's table for copying and export; none while no page keeps one.
    std::optional<DataTable> currentTable() const;

    // The icon cache in the data folder; none without a runtime.
    std::optional<IconCache> icons() const;
    // The data folder and its backups folder; none without a runtime.
    std::optional<std::filesystem::path> dataFolder() const;
    std::optional<std::filesystem::path> backupsFolder() const;

  private:
    void pageAssigned();
    static MainTask<void> clearNotice(std::weak_ptr<AppModel> model, std::string text);

    MainQueue& main_;
    std::optional<Runtime> runtime_;
};

}  // namespace quorvel
