// The competitors page and the history sheet as the page reads them: keys in field order, absent
// optionals left out, glyphs as code points.
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Competitors/CompetitorsPresenter.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"

namespace quorvel::CompetitorsPresenter {

namespace {

// Turns an optional icon into an optional number, so that callers can pass it to optional() and an
// absent icon leaves its key out instead of writing a placeholder number.
std::optional<uint32_t> glyph(const std::optional<Ph>& ph) {
    if (!ph)
        return std::nullopt;
    // Reads through the optional, so the check above has to come first.
    return rawValue(*ph);
}

}  // namespace

void to_json(JSON& json, const Found& found) {
    // The number passed to JSONFields matches the add and optional calls chained after it,
    // counting optionals that may turn out absent. Here that is ten add and four optional calls,
    // 14 in all. A field added to the struct needs its call here and a higher number.
    JSONFields(json, 14)
        .add("storeID", found.storeID)
        .add("store", found.store)
        .add("name", found.name)
        .optional("rating", found.rating)
        .optional("ratingChange", found.ratingChange)
        .optional("ratingHue", found.ratingHue)
        .optional("ratingHelp", found.ratingHelp)
        .add("why", found.why)
        .add("best", found.best)
        .add("following", found.following)
        .add("adding", found.adding)
        .add("waiting", found.waiting)
        .add("followHelp", found.followHelp)
        .add("theirKeywordsHelp", found.theirKeywordsHelp);
}

// A button is an object of its own, so its title and help come or stay away together with the
// optional that holds it.
void to_json(JSON& json, const Actions::Button& button) {
    JSONFields(json, 2).add("title", button.title).add("help", button.help);
}

// All six keys are optional. During a run the presenter sets only working and stop, so the object
// then has two keys and the page can tell the state from the keys it finds.
void to_json(JSON& json, const Actions& actions) {
    JSONFields(json, 6)
        .optional("working", actions.working)
        .optional("stop", actions.stop)
        .optional("top", actions.top)
        .optional("topDone", actions.topDone)
        .optional("all", actions.all)
        .optional("allDone", actions.allDone);
}

// Either before and after or without is filled by the presenter, so a reader of this object should
// test for the keys and not expect all three.
void to_json(JSON& json, const Change& change) {
    JSONFields(json, 14)
        .add("id", change.id)
        .add("storeID", change.storeID)
        .add("store", change.store)
        .add("name", change.name)
        .add("field", change.field)
        .add("countries", change.countries)
        .add("countryNames", change.countryNames)
        .optional("more", change.more)
        .optional("moreHelp", change.moreHelp)
        .add("day", change.day)
        .optional("before", change.before)
        .optional("after", change.after)
        .optional("without", change.without)
        .add("help", change.help);
}

// The sheet behind such a row is asked for by storeID, so that key must stay the same text the
// presenter's history compares with.
void to_json(JSON& json, const History& history) {
    JSONFields(json, 5)
        .add("storeID", history.storeID)
        .add("store", history.store)
        .add("name", history.name)
        .add("count", history.count)
        .add("help", history.help);
}

// Every row and history is written, also those past shown and appsShown; these two numbers only
// tell the page how many to start with.
void to_json(JSON& json, const Changes& changes) {
    JSONFields(json, 12)
        .add("title", changes.title)
        .optional("detail", changes.detail)
        .optional("showAll", changes.showAll)
        .add("showLess", changes.showLess)
        .add("shown", changes.shown)
        .optional("empty", changes.empty)
        .optional("emptyGlyph", glyph(changes.emptyGlyph))
        .add("rows", changes.rows)
        .add("byApp", changes.byApp)
        .add("histories", changes.histories)
        .optional("historiesShowAll", changes.historiesShowAll)
        .add("appsShown", changes.appsShown);
}

// The icons are built as a nested object first, because they go out under the single key "glyphs"
// while the other members are written directly.
void to_json(JSON& json, const View& view) {
    JSON glyphs;
    glyphsToJSON(glyphs, {{"check", view.glyphs.check},
                          {"plus", view.glyphs.plus},
                          {"binoculars", view.glyphs.binoculars},
                          {"caretRight", view.glyphs.caretRight}});
    // The glyphs object is moved into the last call, so nothing may read it afterwards. It counts
    // as one of the 21 fields, whatever number of icons it holds.
    JSONFields(json, 21)
        .add("eyebrow", view.eyebrow)
        .add("title", view.title)
        .add("lead", view.lead)
        .optional("actions", view.actions)
        .optional("changes", view.changes)
        .optional("empty", view.empty)
        .optional("emptyGlyph", glyph(view.emptyGlyph))
        .optional("listTitle", view.listTitle)
        .optional("showAll", view.showAll)
        .add("showLess", view.showLess)
        .add("shown", view.shown)
        .optional("showMore", view.showMore)
        .add("found", view.found)
        .add("notInTheList", view.notInTheList)
        .add("addByLink", view.addByLink)
        .add("follow", view.follow)
        .add("following", view.following)
        .add("adding", view.adding)
        .add("followingHelp", view.followingHelp)
        .add("theirKeywords", view.theirKeywords)
        .add("glyphs", std::move(glyphs));
}

void to_json(JSON& json, const HistorySheet::Day& day) {
    JSONFields(json, 2).add("label", day.label).add("changes", day.changes);
}

// Here the icon is not optional, so emptyGlyph is written even when empty is left out, and
// rawValue is called without the helper above.
void to_json(JSON& json, const HistorySheet& sheet) {
    JSONFields(json, 9)
        .add("storeID", sheet.storeID)
        .add("store", sheet.store)
        .add("name", sheet.name)
        .add("eyebrow", sheet.eyebrow)
        .add("done", sheet.done)
        .add("reading", sheet.reading)
        .optional("empty", sheet.empty)
        .add("emptyGlyph", rawValue(sheet.emptyGlyph))
        .add("days", sheet.days);
}

}  // namespace quorvel::CompetitorsPresenter
