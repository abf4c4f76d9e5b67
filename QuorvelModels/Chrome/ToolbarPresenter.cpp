/*
 * Builds the toolbar's view from the model's page, product and measuring state, and turns it into
 * JSON. present decides which parts exist: a page under a day page gets a back button, a page with
 * a table gets the export menu, and the measure button is always there. segments joins the rules
 * of StoreSegments with the product's own stores, while exportName and fileName derive a file name
 * from the current table.
 */
#include "QuorvelModels/Chrome/ToolbarPresenter.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/Toolbar.h"
#include "QuorvelModels/AppModel/AppModel+Chrome.h"
#include "QuorvelModels/AppModel/AppModel+Launch.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+ReadsInPlace.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/Chrome/StoreSegments.h"
#include "QuorvelModels/Glyphs/StoreSegments+Logo.h"

namespace quorvel {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Whether the page hands out a table (AppModel::currentTable), with the reads that tell it: the day
// pages tell it by their reads in place, without copying and tabling their thousands of rows, the
// to-do page by its report.
bool offersTable(const AppModel& model, const std::optional<Page>& page) {
    // Only the presence of the read matters here, so a null check is enough and no table is built
    // for the two day pages.
    if (page && std::holds_alternative<Page::Today>(page->value))
        return ReadsInPlace::today(model) != nullptr;
    if (page && std::holds_alternative<Page::KeywordTable>(page->value))
        return ReadsInPlace::overview(model) != nullptr;
    return offersCurrentTableOf(model);
}

}  // namespace

ToolbarPresenter::View ToolbarPresenter::present(const AppModel& model) {
    View view;
    const std::optional<Page>& page = ShownPage::get(model);
    // The title names the page the user returns to: the keywords page if keywordReturn is the
    // keyword table, the overview otherwise.
    if (page && page->isUnderDayPage())
        view.back = Back{ShownPage::keywordReturn(model) == Page::keywordTable() ? Strings::Nav::keywords()
                                                                                 : Strings::Nav::overview(),
                         Ph::caretLeft};
    // The Today page leaves the list of stores empty; having no page at all does not.
    if (!(page && std::holds_alternative<Page::Today>(page->value)))
        view.stores = segments(model);
    if (offersTable(model, page))
        view.exportMenu = Export{Strings::Toolbar::exportButton(),
                                 Strings::Toolbar::exportHelp(),
                                 Ph::export_,
                                 Strings::Toolbar::copyTable(),
                                 Ph::copy,
                                 Strings::Toolbar::saveForSpreadsheets(),
                                 Ph::table,
                                 Ph::caretDown};
    // One reading of the flag sets the title, the running state and the enabled state, so the
    // button can't say it is measuring and still be pressed.
    const bool measuring = measuringOf(model);
    view.measure = Measure{measuring ? Strings::Toolbar::measuring() : Strings::Toolbar::measureNow(),
                           Strings::Toolbar::measureHelp(), Ph::arrowsClockwise, measuring, !measuring};
    return view;
}

std::vector<ToolbarPresenter::Segment> ToolbarPresenter::segments(const AppModel& model) {
    std::vector<Segment> result;
    // Without a current product there is no store switch, only an empty list.
    const std::optional<Product> product = currentProductOf(model);
    if (!product)
        return result;
    const std::vector<Store> stores = product->stores();
    const auto has = [&](Store store) {
        return std::find(stores.begin(), stores.end(), store) != stores.end();
    };
    // App Store and Google Play come back even if the product lacks them. For a product in Google
    // Play alone, the App Store segment is there with available false and a help text saying so.
    for (Store store : StoreSegments::segments(stores)) {
        Segment segment;
        segment.store = std::string(storedValue(store));
        segment.title = StoreSegments::title(store, stores);
        // The same condition as in StoreSegments::title, so the phone glyph goes with the title
        // "iPhone" and the store's logo with "App Store". Change both together.
        segment.glyph = store == Store::appStore && (has(Store::iPad) || has(Store::mac))
                            ? Ph::deviceMobile
                            : StoreSegments::logo(store);
        // chosen follows the shown store alone and does not look at available.
        segment.chosen = ShownPage::store(model) == store;
        segment.available = has(store);
        segment.help = segment.available ? segment.title : Strings::Toolbar::notTracked(segment.title);
        result.push_back(std::move(segment));
    }
    return result;
}

std::optional<std::string> ToolbarPresenter::exportName(const AppModel& model) {
    // The name is part of the table, so the table itself is needed here, where present gets by
    // with offersTable.
    const std::optional<DataTable> table = currentTableOf(model);
    if (!table)
        return std::nullopt;
    return fileName(table->name);
}

std::string ToolbarPresenter::fileName(std::string_view tableName) {
    std::string name(tableName);
    // "Keywords · US/UK: top" becomes "Keywords - US-UK top.csv". A middle dot without a space on
    // both sides stays as it is.
    replaceAll(name, " \u00B7 ", " - ");
    replaceAll(name, "/", "-");
    replaceAll(name, ":", "");
    return name + ".csv";
}

void to_json(JSON& json, const ToolbarPresenter::Back& back) {
    json = JSON::object();
    json["title"] = back.title;
    json["glyph"] = rawValue(back.glyph);
}

void to_json(JSON& json, const ToolbarPresenter::Segment& segment) {
    json = JSON::object();
    json["store"] = segment.store;
    json["title"] = segment.title;
    json["glyph"] = rawValue(segment.glyph);
    json["chosen"] = segment.chosen;
    json["available"] = segment.available;
    json["help"] = segment.help;
}

void to_json(JSON& json, const ToolbarPresenter::Export& menu) {
    json = JSON::object();
    json["title"] = menu.title;
    json["help"] = menu.help;
    json["glyph"] = rawValue(menu.glyph);
    json["copy"] = menu.copy;
    json["copyGlyph"] = rawValue(menu.copyGlyph);
    json["save"] = menu.save;
    json["saveGlyph"] = rawValue(menu.saveGlyph);
    json["indicator"] = rawValue(menu.indicator);
}

void to_json(JSON& json, const ToolbarPresenter::Measure& measure) {
    json = JSON::object();
    json["title"] = measure.title;
    json["help"] = measure.help;
    json["glyph"] = rawValue(measure.glyph);
    json["measuring"] = measure.measuring;
    json["enabled"] = measure.enabled;
}

void to_json(JSON& json, const ToolbarPresenter::View& view) {
    json = JSON::object();
    putOptional(json, "back", view.back);
    // The segments and the measure button are written by the overloads above, so a new field must
    // be added there to reach the JSON.
    json["stores"] = view.stores;
    putOptional(json, "export", view.exportMenu);
    json["measure"] = view.measure;
}

}  // namespace quorvel
