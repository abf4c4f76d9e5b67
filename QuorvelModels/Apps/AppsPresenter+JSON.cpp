/*
 * Writes the apps page's view structs as JSON objects, from the whole View down to single rows and
 * choices. Assigning a nested struct or a vector of them to a key calls the overload for its type,
 * so the View writer sets off all the others it needs. A writer first replaces what json held with
 * an empty object, then adds keys in field order. putOptional leaves a key out when its value is
 * absent, while lists and flags are written even when empty or false. The key names are the
 * contract with the page, so a rename has to be made on both sides.
 */
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Apps/AppsPresenter.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"

namespace quorvel::AppsPresenter {

void to_json(JSON& json, const Choice& choice) {
    json = JSON::object();
    json["value"] = choice.value;
    json["label"] = choice.label;
    // Store choices carry a glyph and the app choices of the track block do not; for the latter
    // the key is missing, not null.
    if (choice.glyph)
        json["glyph"] = rawValue(*choice.glyph);
}

// Three flags describe the row's button: here for an app followed already, adding for the one
// being added, and enabled, which is false on all rows while an add runs.
void to_json(JSON& json, const Results::Row& row) {
    json = JSON::object();
    json["id"] = row.id;
    json["store"] = row.store;
    json["storeID"] = row.storeID;
    json["name"] = row.name;
    json["detail"] = row.detail;
    json["here"] = row.here;
    json["adding"] = row.adding;
    json["enabled"] = row.enabled;
}

void to_json(JSON& json, const Results::Column& column) {
    json = JSON::object();
    json["store"] = column.store;
    json["title"] = column.title;
    putOptional(json, "answering", column.answering);
    putOptional(json, "note", column.note);
    // This is a name set in column(), "wifiX" or "magnifyingGlass", and not a glyph's raw value.
    // Both names are also keys of the glyphs object written for View, so renaming a key there
    // means changing column() too.
    putOptional(json, "noteGlyph", column.noteGlyph);
    json["rows"] = column.rows;
    putOptional(json, "corrected", column.corrected);
}

// The words add, tracked and adding are written once here for the rows of both columns, which
// carry flags instead of repeating the texts.
void to_json(JSON& json, const Results& results) {
    json = JSON::object();
    json["searchedIn"] = results.searchedIn;
    json["country"] = results.country;
    json["chooser"] = results.chooser;
    json["columns"] = results.columns;
    json["add"] = results.add;
    json["tracked"] = results.tracked;
    json["adding"] = results.adding;
}

void to_json(JSON& json, const Add& add) {
    json = JSON::object();
    json["title"] = add.title;
    json["placeholder"] = add.placeholder;
    json["shortName"] = add.shortName;
    json["itsMine"] = add.itsMine;
    json["button"] = add.button;
    // Present only while a search or an add runs, so the key itself tells the page that work is
    // under way.
    putOptional(json, "working", add.working);
    putOptional(json, "message", add.message);
    putOptional(json, "results", add.results);
}

void to_json(JSON& json, const NotOut& notOut) {
    json = JSON::object();
    json["title"] = notOut.title;
    json["note"] = notOut.note;
    json["name"] = notOut.name;
    json["storeLabel"] = notOut.storeLabel;
    json["stores"] = notOut.stores;
    json["storeID"] = notOut.storeID;
    json["storeIDHelp"] = notOut.storeIDHelp;
    json["itsMine"] = notOut.itsMine;
    json["add"] = notOut.add;
    json["busy"] = notOut.busy;
    putOptional(json, "message", notOut.message);
}

// busy and enabled are not opposites: while one row's link is being made, the other rows are
// neither busy nor enabled.
void to_json(JSON& json, const Tracked::Link& link) {
    json = JSON::object();
    json["placeholder"] = link.placeholder;
    json["title"] = link.title;
    json["busy"] = link.busy;
    json["enabled"] = link.enabled;
    json["help"] = link.help;
}

void to_json(JSON& json, const Tracked::Twin& twin) {
    json = JSON::object();
    json["store"] = twin.store;
    json["title"] = twin.title;
    json["busy"] = twin.busy;
    json["enabled"] = twin.enabled;
}

void to_json(JSON& json, const Tracked::Row& row) {
    json = JSON::object();
    json["id"] = row.id;
    json["store"] = row.store;
    json["storeGlyph"] = rawValue(row.storeGlyph);
    json["name"] = row.name;
    putOptional(json, "notOut", row.notOut);
    json["detail"] = row.detail;
    putOptional(json, "message", row.message);
    // Only placeholders have a link, so for other apps the key is missing, whereas twins below is
    // an empty list when there is nothing to offer.
    putOptional(json, "link", row.link);
    json["twins"] = row.twins;
    json["remove"] = row.remove;
    putOptional(json, "removing", row.removing);
}

void to_json(JSON& json, const Tracked& tracked) {
    json = JSON::object();
    json["title"] = tracked.title;
    json["rows"] = tracked.rows;
    // The same key has two shapes: on a row it is the text shown while the removal runs, here it
    // is the confirmation with its question and buttons.
    putOptional(json, "removing", tracked.removing);
}

void to_json(JSON& json, const Track& track) {
    json = JSON::object();
    json["title"] = track.title;
    json["choose"] = track.choose;
    // A choice's value is the app's id as decimal text, 12 becoming "12", because Choice holds
    // text.
    json["apps"] = track.apps;
    json["meaning"] = track.meaning;
    json["country"] = track.country;
    json["language"] = track.language;
    json["word"] = track.word;
    json["button"] = track.button;
    json["busy"] = track.busy;
    putOptional(json, "message", track.message);
    json["note"] = track.note;
}

void to_json(JSON& json, const View::Glyphs& glyphs) {
    // The helper gets json as it came, without the reset the other writers do first. The names on
    // the left are what the page looks glyphs up by; column() refers to two of them.
    glyphsToJSON(json, {{"appStore", glyphs.appStore},
                        {"googlePlay", glyphs.googlePlay},
                        {"wifiX", glyphs.wifiX},
                        {"magnifyingGlass", glyphs.magnifyingGlass},
                        {"caretDown", glyphs.caretDown},
                        {"checkCircle", glyphs.checkCircle},
                        {"warningCircle", glyphs.warningCircle},
                        {"stack", glyphs.stack},
                        {"check", glyphs.check}});
}

void to_json(JSON& json, const View& view) {
    json = JSON::object();
    json["title"] = view.title;
    json["catalogueOpen"] = view.catalogueOpen;
    json["catalogueHelp"] = view.catalogueHelp;
    // The key exists only while a catalogue is open, so closing it removes the block instead of
    // emptying it.
    putOptional(json, "catalogue", view.catalogue);
    json["add"] = view.add;
    json["astro"] = view.astro;
    json["notOut"] = view.notOut;
    json["tracked"] = view.tracked;
    json["track"] = view.track;
    json["glyphs"] = view.glyphs;
}

// --- The catalogue and import blocks.

void to_json(JSON& json, const Catalogue::App& app) {
    json = JSON::object();
    json["id"] = app.id;
    json["store"] = app.store;
    json["storeID"] = app.storeID;
    json["name"] = app.name;
    // An app without a picture has no icon key, and notOut likewise appears just for unreleased
    // apps.
    putOptional(json, "icon", app.icon);
    putOptional(json, "notOut", app.notOut);
    json["detail"] = app.detail;
    json["here"] = app.here;
    json["ticked"] = app.ticked;
}

void to_json(JSON& json, const Catalogue::List& list) {
    json = JSON::object();
    // The page sends this number back to tick a whole list, so it has to stay the model's position
    // and not a count of visible lists.
    json["index"] = list.index;
    json["store"] = list.store;
    json["title"] = list.title;
    json["selectAll"] = list.selectAll;
    json["selectNone"] = list.selectNone;
    json["source"] = list.source;
    putOptional(json, "partial", list.partial);
    // Written even without a partial note, and false in that case.
    json["partialAmber"] = list.partialAmber;
    json["apps"] = list.apps;
}

void to_json(JSON& json, const Catalogue::Glyphs& glyphs) {
    // This set is separate from the one of View: magnifyingGlass, appStore and googlePlay occur in
    // both, and a change to one does not reach the other.
    glyphsToJSON(json, {{"magnifyingGlass", glyphs.magnifyingGlass},
                        {"info", glyphs.info},
                        {"square", glyphs.square},
                        {"checkSquare", glyphs.checkSquare},
                        {"appStore", glyphs.appStore},
                        {"googlePlay", glyphs.googlePlay}});
}

void to_json(JSON& json, const Catalogue& catalogue) {
    json = JSON::object();
    json["title"] = catalogue.title;
    json["note"] = catalogue.note;
    json["filterPlaceholder"] = catalogue.filterPlaceholder;
    json["filter"] = catalogue.filter;
    json["state"] = catalogue.state;
    json["reading"] = catalogue.reading;
    json["nothing"] = catalogue.nothing;
    // Empty while no list is held, but still written as an array, so the page can loop over it
    // without a check.
    json["lists"] = catalogue.lists;
    putOptional(json, "outcome", catalogue.outcome);
    json["cancel"] = catalogue.cancel;
    json["add"] = catalogue.add;
    json["canAdd"] = catalogue.canAdd;
    json["working"] = catalogue.working;
    json["tracked"] = catalogue.tracked;
    json["iconsVersion"] = catalogue.iconsVersion;
    json["glyphs"] = catalogue.glyphs;
}

void to_json(JSON& json, const Astro::Preview& preview) {
    json = JSON::object();
    json["file"] = preview.file;
    putOptional(json, "apps", preview.apps);
    json["summary"] = preview.summary;
    putOptional(json, "more", preview.more);
    // The sentences keep the order in which preview() adds them; an import that leaves nothing out
    // gives an empty array.
    json["notes"] = preview.notes;
    putOptional(json, "skipped", preview.skipped);
    json["importTitle"] = preview.importTitle;
    json["importEnabled"] = preview.importEnabled;
    json["cancel"] = preview.cancel;
}

void to_json(JSON& json, const Astro& astro) {
    json = JSON::object();
    json["title"] = astro.title;
    json["lead"] = astro.lead;
    json["choose"] = astro.choose;
    json["reading"] = astro.reading;
    json["busy"] = astro.busy;
    // Absent until a file has been read; the title, lead and button words around it are there
    // regardless.
    putOptional(json, "preview", astro.preview);
    putOptional(json, "outcome", astro.outcome);
    // The two glyphs sit directly in the block, without a glyphs object, so they are turned into
    // raw values one by one.
    json["fileGlyph"] = rawValue(astro.fileGlyph);
    json["downloadGlyph"] = rawValue(astro.downloadGlyph);
}

}  // namespace quorvel::AppsPresenter
