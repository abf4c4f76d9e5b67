// The table the shown page hands out for copying and saving.
#include "QuorvelCore/DeveloperAccounts/DataTables+Accounts.h"
#include "QuorvelCore/ReadModels/DataTables+Screens.h"
#include "QuorvelCore/ReadModels/LaunchPlan.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

namespace {

// The screens whose own models keep their tables.
bool keepsOwnTable(Page::Screen screen) {
    // Both functions below test this first, so a screen listed here is answered by its own model
    // and does not reach the switch in currentTable().
    return screen == Page::Screen::nextSteps || screen == Page::Screen::reviews ||
           screen == Page::Screen::proposer;
}

}  // namespace

// For pages without a model of their own, this builds the whole table through currentTable() and
// drops it, so the answer costs as much as the table.
bool AppModel::offersCurrentTable() const {
    const std::optional<Page> shown = page.get();
    const auto* screen = shown ? std::get_if<Page::Screen>(&shown->value) : nullptr;
    if (screen && keepsOwnTable(*screen)) {
        // The same test as in currentTable(), so that with no product both say there is no table.
        if (!currentProduct())
            return false;
        const std::shared_ptr<ScreenModel> own = ownerOf(*shown);
        return own && own->offersTable(*this);
    }
    return currentTable().has_value();
}

// Tries the kinds of page in turn, then the sidebar screens. Wherever the page's read is still
// missing the answer is none, so an absent table can mean not loaded as well as not offered.
std::optional<DataTable> AppModel::currentTable() const {
    const std::optional<Page> shown = page.get();
    if (!shown)
        return std::nullopt;
    if (std::holds_alternative<Page::Today>(shown->value)) {
        const std::optional<TodayModel> loaded = today();
        return loaded ? std::optional(DataTables::today(*loaded)) : std::nullopt;
    }
    if (std::holds_alternative<Page::Keyword>(shown->value)) {
        const std::optional<KeywordDetailModel> loaded = keyword();
        return loaded ? std::optional(DataTables::keyword(*loaded)) : std::nullopt;
    }
    if (std::holds_alternative<Page::Market>(shown->value)) {
        const std::optional<MarketModel> loaded = market();
        return loaded ? std::optional(DataTables::market(*loaded)) : std::nullopt;
    }
    if (std::holds_alternative<Page::KeywordTable>(shown->value)) {
        const std::optional<OverviewModel> loaded = overview();
        return loaded ? std::optional(DataTables::keywords(*loaded)) : std::nullopt;
    }
    // Points into the local copy shown, which therefore has to outlive every use of screen.
    const auto* screen = std::get_if<Page::Screen>(&shown->value);
    if (!screen)
        return std::nullopt;
    if (keepsOwnTable(*screen)) {
        // With no app the page shows the no-app state: no table of it to hand out.
        if (!currentProduct())
            return std::nullopt;
        const std::shared_ptr<ScreenModel> own = ownerOf(*shown);
        return own ? own->table(*this) : std::nullopt;
    }
    switch (*screen) {
        case Page::Screen::ideas: {
            const IdeasSlot slot = ideasSlot();
            if (slot.ideas.empty())
                return std::nullopt;
            // The slot's own market wins over the chosen country: with a market of fr and
            // ideasCountry() at de, the table is made for fr. The choice counts only while the
            // slot has no market.
            const std::string country = slot.market ? slot.market->country : ideasCountry();
            return DataTables::ideas(slot.foundSeed, store.get(), country, slot.ideas, slot.checks);
        }
        // Answered above.
        case Page::Screen::nextSteps:
        // Listed although unreachable, because the switch has no default: a compiler that warns
        // about unhandled enum values can then point out a new screen.
        case Page::Screen::reviews:
        case Page::Screen::proposer:
            return std::nullopt;
        case Page::Screen::storeHistory: {
            const std::optional<StoreHistoryModel> loaded = storeHistory();
            return loaded ? std::optional(DataTables::storeHistory(*loaded)) : std::nullopt;
        }
        case Page::Screen::launchPlan: {
            const std::optional<LaunchPlanModel>& plan = pageReads().launchPlan.get();
            // A plan that is loaded but has no rows gives no table, whereas for store history
            // being loaded is enough.
            return plan && !plan->rows.empty() ? std::optional(DataTables::launchPlan(*plan)) : std::nullopt;
        }
        // The other pages offer no table.
        case Page::Screen::competitors:
        case Page::Screen::apps:
        case Page::Screen::settings:
        case Page::Screen::niche:
            return std::nullopt;
    }
    // Reached only by a value the switch does not name.
    return std::nullopt;
}

}  // namespace quorvel
