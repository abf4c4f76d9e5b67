/*
 * Builds the catalogue and import blocks as structs of finished words and flags, ready for the
 * JSON writers. catalogue() walks the model's lists, a list takes the apps that pass the model's
 * filter, and an app's row works out its own ticks. astro() adds a preview when the app model
 * holds one, worded from the plan of the file read. No state is kept between calls, so a change in
 * the models shows once the block is built again.
 */
#include "QuorvelModels/Apps/AppsPresenter+Blocks.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Search/AstroImport.h"
#include "QuorvelCore/Strings/Catalogue.h"
#include "QuorvelCore/Strings/Devices.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel+Astro.h"
#include "QuorvelModels/Shared/CatalogueModel.h"

namespace quorvel::AppsPresenter {

namespace {

// These words go out as the block's state, so renaming one changes what the page receives. With no
// default case a compiler can warn about an enumerator added later; a value that matches no case
// gives an empty string.
std::string stateName(CatalogueModel::State state) {
    switch (state) {
        case CatalogueModel::State::reading:
            return "reading";
        case CatalogueModel::State::read:
            return "read";
        case CatalogueModel::State::nothing:
            return "nothing";
    }
    return {};
}

// The row's id is the key into both model.here and model.chosen, so it has to be set before those
// lookups.
Catalogue::App catalogueApp(const CatalogueApp& app, const CatalogueModel& model) {
    Catalogue::App row;
    row.id = app.id();
    row.store = std::string(storedValue(app.store));
    row.storeID = app.storeID;
    row.name = app.name;
    row.icon = app.icon;
    if (app.unreleased)
        row.notOut = Strings::Devices::notOut();
    row.detail = Strings::device(app.store) + dot + app.storeID;
    row.here = model.here.contains(row.id);
    // An app followed already shows as ticked even when it is not among the chosen.
    row.ticked = row.here || model.chosen.get().contains(row.id);
    return row;
}

// The index must be the list's position in model.lists. A list whose apps are all filtered out
// still gets a block, with no rows, so the positions stay aligned.
Catalogue::List catalogueList(const CatalogueList& list, int64_t index, const CatalogueModel& model) {
    Catalogue::List block;
    block.index = index;
    block.store = std::string(storedValue(list.store));
    block.title = std::string(displayName(list.store));
    block.selectAll = Strings::Catalogue::selectAll();
    block.selectNone = Strings::Catalogue::selectNone();
    // The counts are of the whole list, whatever the filter shows.
    const auto count = static_cast<int64_t>(list.apps.size());
    // page() is null for a list read from an account; partial then stays absent and partialAmber
    // false.
    if (const CatalogueList::Source::DeveloperPage* page = list.source.page()) {
        block.source = Strings::Catalogue::fromPage(list.store, page->developer, count);
        // An Apple developer page may hold part of the catalogue even when it reads as complete.
        if (!page->complete || isApple(list.store))
            block.partial = Strings::Catalogue::partial(list.store);
        // An incomplete page gets the note in amber, a complete Apple page the note without amber,
        // and a complete page of another store neither.
        block.partialAmber = !page->complete;
    } else {
        block.source = Strings::Catalogue::fromAccount(list.store, count);
    }
    for (const CatalogueApp& app : model.shown(list))
        block.apps.push_back(catalogueApp(app, model));
    return block;
}

// The counts beside the summary, each only when above 0.
std::optional<std::string> more(const AstroImport::Plan& plan) {
    std::string joined;
    const auto append = [&](int64_t count, std::string (*text)(int64_t)) {
        if (count <= 0)
            return;
        // The separator goes before a part only when one is there already: 3 tracked, 0
        // popularities and 2 notes give two parts with one dot between them.
        if (!joined.empty())
            joined += dot;
        joined += text(count);
    };
    append(plan.alreadyTracked, &Strings::Import::alreadyTracked);
    append(plan.popularities, &Strings::Import::popularities);
    append(plan.notes, &Strings::Import::notes);
    append(plan.tagged, &Strings::Import::tagged);
    // An absent value, unlike an empty string, keeps the key out of the JSON.
    if (joined.empty())
        return std::nullopt;
    return joined;
}

Astro::Preview preview(const AstroPreview& read) {
    const AstroImport::Plan& plan = read.plan;
    // A plan without searches may still bring notes or tags: 0 searches, 2 notes and 1 tagged make
    // this true, which changes the summary and enables the button.
    const bool onlyNotes = plan.searches <= 0 && plan.notes + plan.tagged > 0;
    Astro::Preview preview;
    preview.file = read.file;
    if (!plan.apps.empty())
        preview.apps = Strings::Import::apps(plan.apps);
    preview.summary = onlyNotes ? Strings::Import::onlyNotes() : Strings::Import::summary(plan);
    preview.more = more(plan);
    if (!plan.outside.empty())
        preview.notes.push_back(Strings::Import::outside(plan.outside));
    if (!plan.unreleased.empty())
        preview.notes.push_back(Strings::Import::unreleased(plan.unreleased));
    if (!plan.otherStores.empty())
        preview.notes.push_back(Strings::Import::otherStores(plan.otherStores));
    // Tags past the cap are reported by their lines in a note of their own; a part left out for
    // another reason only raises the flag.
    std::vector<int64_t> pastCap;
    bool refused = false;
    for (const AstroLeftOut& part : plan.leftOut) {
        if (part.part == AstroLeftOut::Part::tagsPastCap)
            pastCap.push_back(part.line);
        else
            refused = true;
    }
    // The flag decides whether the note appears, but the wording receives the whole leftOut list,
    // parts past the tag cap included.
    if (refused)
        preview.notes.push_back(Strings::Import::leftOut(plan.leftOut));
    if (!pastCap.empty())
        preview.notes.push_back(Strings::Import::tagsPastCap(pastCap));
    if (!plan.skipped.empty())
        preview.skipped = Strings::Import::skipped(plan.skipped);
    // Searches win over notes: with both, the button counts the searches. With neither, it shows a
    // count of 0 and is disabled.
    if (plan.searches > 0) {
        preview.importTitle = Strings::Import::importButton(plan.searches);
        preview.importEnabled = true;
    } else if (onlyNotes) {
        preview.importTitle = Strings::Import::importNotes();
        preview.importEnabled = true;
    } else {
        preview.importTitle = Strings::Import::importButton(0);
        preview.importEnabled = false;
    }
    preview.cancel = Strings::Import::cancel();
    return preview;
}

}  // namespace

Catalogue catalogue(const CatalogueModel& model, int64_t iconsVersion) {
    // Taken from the model and not from the rows below, which hold just what the filter shows.
    const auto chosen = static_cast<int64_t>(model.chosenApps().size());
    const bool working = model.working.get();
    Catalogue block;
    block.title = Strings::Catalogue::title();
    // keepsForLater also picks the add button's words further down; the two have to agree.
    block.note = model.keepsForLater ? Strings::Catalogue::othersNote() : Strings::Catalogue::openHelp();
    block.filterPlaceholder = Strings::Catalogue::filter();
    block.filter = model.filter.get();
    block.state = stateName(model.state.get());
    block.reading = Strings::Catalogue::reading();
    block.nothing = model.offline.get() ? Strings::Catalogue::offline() : Strings::Catalogue::nothing();
    const std::vector<CatalogueList>& lists = model.lists.get();
    block.lists.reserve(lists.size());
    for (size_t i = 0; i < lists.size(); ++i)
        block.lists.push_back(catalogueList(lists[i], static_cast<int64_t>(i), model));
    block.outcome = ViewOutcome::of(model.outcome.get());
    block.cancel = Strings::Catalogue::cancel();
    block.add = model.keepsForLater ? Strings::Catalogue::keep(chosen) : Strings::Catalogue::add(chosen);
    // With 2 chosen this is true, and it turns false while the model is working, so a second add
    // cannot start from the button.
    block.canAdd = chosen > 0 && !working;
    block.working = working;
    block.tracked = Strings::Catalogue::tracked();
    block.iconsVersion = iconsVersion;
    return block;
}

// The caller passes busy because that flag lives in the page's AppsState, while the preview and
// the outcome come from the app model.
Astro astro(const AppModel& model, bool busy) {
    Astro block;
    block.title = Strings::Import::title();
    block.lead = Strings::Import::lead();
    block.choose = Strings::Import::choose();
    block.reading = Strings::Import::reading();
    block.busy = busy;
    if (const std::optional<AstroPreview>& read = astroPreviewOf(model))
        block.preview = preview(*read);
    block.outcome = ViewOutcome::of(astroOutcomeOf(model));
    return block;
}

}  // namespace quorvel::AppsPresenter
