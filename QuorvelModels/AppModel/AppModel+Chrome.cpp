// What the window's frame reads of the model and the moves it makes: the product on screen, the
// not-out marks, the switcher's own entries, the problem line, the folders, and the moves between
// pages and products.
#include <algorithm>
#include <array>

#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Chrome/SidebarLayout.h"

namespace quorvel {

namespace {

const Product* byID(const std::vector<Product>& products, const std::string& id) {
    auto found = std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.id == id; });
    return found == products.end() ? nullptr : &*found;
}

const Product* byApp(const std::vector<Product>& products, int64_t appID) {
    for (const Product& product : products)
        for (const TrackedApp& app : product.apps())
            if (app.id == appID)
                return &product;
    return nullptr;
}

const Product* firstOwn(const std::vector<Product>& products) {
    auto found = std::find_if(products.begin(), products.end(), [](const Product& p) { return p.isMine; });
    return found == products.end() ? nullptr : &*found;
}

std::optional<int64_t> appOfPage(const Page& page) {
    if (const auto* keyword = std::get_if<Page::Keyword>(&page.value))
        return keyword->appID;
    if (const auto* market = std::get_if<Page::Market>(&page.value))
        return market->appID;
    if (const auto* watch = std::get_if<Page::NameWatch>(&page.value))
        return watch->appID;
    return std::nullopt;
}

// The id of the current product's app in the shown store.
std::optional<int64_t> appOnStore(const std::optional<Product>& product, Store store) {
    if (!product)
        return std::nullopt;
    for (const TrackedApp& app : product->apps())
        if (app.store == store)
            return app.id;
    return std::nullopt;
}

std::optional<Product> copied(const Product* product) {
    return product ? std::optional<Product>(*product) : std::nullopt;
}

}  // namespace

std::optional<Product> AppModel::currentProduct() const {
    const std::optional<Page>& shown = page.get();
    const std::vector<Product>& all = products.get();
    if (!shown || all.empty())
        return std::nullopt;
    if (const auto* today = std::get_if<Page::Today>(&shown->value))
        return copied(byID(all, today->productID));
    if (const auto* experiment = std::get_if<Page::Experiment>(&shown->value))
        return copied(byID(all, experiment->productID));
    if (std::optional<int64_t> app = appOfPage(*shown))
        return copied(byApp(all, *app));
    if (lastProductID)
        if (const Product* last = byID(all, *lastProductID))
            return *last;
    return copied(firstOwn(all));
}

std::optional<Product> AppModel::shownProduct() const {
    if (std::optional<Product> current = currentProduct())
        return current;
    const std::vector<Product>& all = products.get();
    if (lastProductID)
        if (const Product* last = byID(all, *lastProductID))
            return *last;
    if (const Product* own = firstOwn(all))
        return *own;
    return all.empty() ? std::nullopt : std::optional<Product>(all.front());
}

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

std::optional<std::string> AppModel::pageKey() const {
    const std::optional<Page>& shown = page.get();
    if (!shown)
        return std::nullopt;
    if (std::holds_alternative<Page::Today>(shown->value))
        return "today";
    if (std::holds_alternative<Page::KeywordTable>(shown->value))
        return "keywordTable";
    if (std::holds_alternative<Page::Keyword>(shown->value))
        return "keyword";
    if (std::holds_alternative<Page::Market>(shown->value))
        return "market";
    if (std::holds_alternative<Page::NameWatch>(shown->value))
        return "nameWatch";
    if (shown == Page::storeHistory())
        return "storeHistory";
    if (shown == Page::competitors())
        return "competitors";
    if (shown == Page::launchPlan())
        return "launchPlan";
    return std::nullopt;
}

std::optional<std::string> AppModel::problem() const {
    static const std::array<std::string_view, 8> pageKeys = {
        "today", "keywordTable", "keyword", "market", "nameWatch", "storeHistory", "competitors", "launchPlan"};
    const std::map<std::string, std::string>& all = problems.get();
    if (auto database = all.find("database"); database != all.end())
        return database->second;
    if (std::optional<std::string> key = pageKey())
        if (auto own = all.find(*key); own != all.end())
            return own->second;
    // The map is ordered by key, so the first other key is the smallest.
    for (const auto& [key, text] : all)
        if (std::find(pageKeys.begin(), pageKeys.end(), key) == pageKeys.end())
            return text;
    return std::nullopt;
}

void AppModel::selectProduct(const std::string& id) {
    lastProductID = id;
    const std::vector<Product>& all = products.untracked();
    const Product* product = byID(all, id);
    page = product && isNotOut(*product) ? Page::launchPlan() : Page::today(id);
}

void AppModel::open(SidebarLayout::Item item) {
    using Item = SidebarLayout::Item;
    switch (item) {
        case Item::launchPlan:
        case Item::overview:
            if (std::optional<Product> shown = shownProduct())
                selectProduct(shown->id);
            return;
        case Item::keywords: page = Page::keywordTable(); return;
        case Item::competitors: page = Page::competitors(); return;
        case Item::reviews: page = Page::reviews(); return;
        case Item::traffic: page = Page::storeHistory(); return;
        case Item::toDo: page = Page::nextSteps(); return;
        case Item::listing: page = Page::proposer(); return;
        case Item::findKeywords: page = Page::ideas(); return;
        case Item::niche: page = Page::niche(); return;
        // The new-app plan sheet is not part of this server yet.
        case Item::planApp: return;
        case Item::apps: page = Page::apps(); return;
        case Item::settings: page = Page::settings(); return;
    }
}

void AppModel::backToToday() {
    if (keywordReturn) {
        Page back = *keywordReturn;
        keywordReturn.reset();
        page = std::move(back);
        return;
    }
    if (std::optional<Product> current = currentProduct())
        page = Page::today(current->id);
}

void AppModel::showApp(int64_t offset) {
    if (offset == 0)
        return;
    std::vector<Product> mine;
    for (const Product& product : products.untracked())
        if (product.isMine)
            mine.push_back(product);
    const std::optional<Product> shown = shownProduct();
    const bool other = std::any_of(mine.begin(), mine.end(), [&](const Product& p) { return !shown || p.id != shown->id; });
    if (!other)
        return;
    const auto count = static_cast<int64_t>(mine.size());
    auto at = std::find_if(mine.begin(), mine.end(), [&](const Product& p) { return shown && p.id == shown->id; });
    const Product* target = nullptr;
    if (at == mine.end()) {
        target = offset < 0 ? &mine.back() : &mine.front();
    } else {
        // Reduced first, so that no offset overflows.
        const int64_t step = ((offset % count) + count) % count;
        target = &mine[static_cast<size_t>(((at - mine.begin()) + step) % count)];
    }
    static const std::array<Page, 7> staying = {Page::keywordTable(), Page::ideas(), Page::nextSteps(),
                                                Page::proposer(), Page::storeHistory(), Page::competitors(),
                                                Page::reviews()};
    const std::optional<Page>& current = page.untracked();
    if (current && std::find(staying.begin(), staying.end(), *current) != staying.end()) {
        lastProductID = target->id;
        const std::vector<Store> stores = target->stores();
        if (!stores.empty() && std::find(stores.begin(), stores.end(), store.untracked()) == stores.end())
            store = stores.front();
        return;
    }
    selectProduct(target->id);
}

void AppModel::openKeyword(int64_t phraseID) {
    const std::optional<int64_t> app = appOnStore(currentProduct(), store.untracked());
    if (!app)
        return;
    const std::optional<Page>& current = page.untracked();
    const bool fromDetail = current && (std::holds_alternative<Page::Keyword>(current->value) ||
                                        std::holds_alternative<Page::Market>(current->value));
    if (!fromDetail)
        keywordReturn = current;
    page = Page::keyword(*app, phraseID);
}

void AppModel::openCountry(const std::string& country) {
    const std::optional<int64_t> app = appOnStore(currentProduct(), store.untracked());
    if (!app)
        return;
    page = Page::market(*app, country);
}

void AppModel::openNameWatch(const std::string& storeID) {
    const std::optional<int64_t> app = appOnStore(currentProduct(), store.untracked());
    if (!app)
        return;
    const std::optional<Page>& current = page.untracked();
    if (!(current && current->isUnderDayPage()))
        keywordReturn = current;
    page = Page::nameWatch(*app, storeID);
}

std::optional<DataTable> AppModel::currentTable() const {
    // The pages' data are not loaded into the model yet, so no page has a table to offer.
    return std::nullopt;
}

std::optional<IconCache> AppModel::icons() const {
    if (!runtime_)
        return std::nullopt;
    return runtime_->icons();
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
