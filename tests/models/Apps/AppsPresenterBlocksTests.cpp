// The apps page's catalogue and import blocks: the lists with their sources, limits, filter and
// ticks, the add button's count; the import preview's texts and button for each kind of file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Search/AstroImport.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/AstroPreview.h"
#include "QuorvelModels/Apps/AppsPresenter.h"
#include "QuorvelModels/Shared/CatalogueModel.h"
#include "models/Apps/AppsRig.h"
#include "support/JSONKeys.h"
#include "support/TextCases.h"

using namespace quorvel;
using namespace quorvel::testing;
using textcases::in;

namespace {

// Alpha is followed already; Beta has an icon; Gamma is not out yet; Bravo is on Google Play.
std::shared_ptr<CatalogueModel> catalogueOf(std::set<std::string> chosen, bool keepsForLater = false) {
    // The first set holds the apps followed already and the last the ticked ones, both as store
    // and id joined, such as "ios:1". Because "ios:1" is fixed here, ticking Alpha adds nothing to
    // the button's count.
    auto model =
        std::make_shared<CatalogueModel>(std::set<std::string>{"ios:1"}, keepsForLater, std::move(chosen));
    // The order matters to the tests below: they read lists[0] as the App Store's three apps, with
    // Gamma at apps[2], and lists[1] as Google Play's single app.
    model->lists = std::vector<CatalogueList>{
        {Store::appStore,
         CatalogueList::Source::developerPage("Ada", true),
         {CatalogueApp{Store::appStore, "1", "Alpha", std::nullopt, false},
          CatalogueApp{Store::appStore, "2", "Beta", "https://example.com/beta.png", false},
          CatalogueApp{Store::appStore, "3", "Gamma", std::nullopt, true}}},
        {Store::googlePlay,
         CatalogueList::Source::account(),
         {CatalogueApp{Store::googlePlay, "com.b", "Bravo", std::nullopt, false}}},
    };
    // The lists are filled by hand, so the state has to be moved on by hand too: a newly built
    // model says "reading".
    model->state = CatalogueModel::State::read;
    return model;
}

// The plan is taken by value and moved into the preview. The file's name is fixed, which is why
// the expected previews below all say "astro.csv".
AstroPreview previewOf(AstroImport::Plan plan) {
    return AstroPreview{"astro.csv", {}, std::move(plan)};
}

}  // namespace

// Beta's row carries its picture's address; the page still draws no picture from the network, and asks
// the icon cache for every app's icon again when the cache's version grows.
TEST(AppsPresenterCatalogue, TheWholeBlockInEnglish) {
    // Three keys are ticked, yet the button must say "Add 2 Apps": "ios:1" is followed already, so
    // Beta and Bravo are left to count. Alpha's row still shows both "here" and "ticked".
    const std::shared_ptr<CatalogueModel> model = catalogueOf({"ios:1", "ios:2", "android:com.b"});
    // The comparison is between texts, so the order of the fields counts as much as their values.
    // An optional without a value must leave no key at all: Alpha has no "icon", and Google Play's
    // list no "partial". The 7 passed in has to come back as "iconsVersion".
    EXPECT_EQ(writeJSON(JSON(AppsPresenter::catalogue(*model, 7))), compact(R"json({
        "title": "All Your Apps",
        "note": "Every app of your developer account at once, from your store accounts or the stores' developer pages.",
        "filterPlaceholder": "Filter your apps", "filter": "", "state": "read",
        "reading": "Reading your developer catalogue…",
        "nothing": "No catalogue found: add one of your apps first, or connect App Store Connect or the Play Console in Settings.",
        "lists": [
          {"index": 0, "store": "ios", "title": "App Store", "selectAll": "Select All", "selectNone": "Select None",
           "source": "From Ada's page on the App Store: 3 apps.",
           "partial": "Apple's page lists 200 apps at most and no Mac app: connect App Store Connect in Settings to see them all.",
           "partialAmber": false,
           "apps": [
             {"id": "ios:1", "store": "ios", "storeID": "1", "name": "Alpha", "detail": "iPhone · 1", "here": true, "ticked": true},
             {"id": "ios:2", "store": "ios", "storeID": "2", "name": "Beta", "icon": "https://example.com/beta.png",
              "detail": "iPhone · 2", "here": false, "ticked": true},
             {"id": "ios:3", "store": "ios", "storeID": "3", "name": "Gamma", "notOut": "Not out yet",
              "detail": "iPhone · 3", "here": false, "ticked": false}]},
          {"index": 1, "store": "android", "title": "Google Play", "selectAll": "Select All", "selectNone": "Select None",
           "source": "From your Play Console account: its one app.", "partialAmber": false,
           "apps": [{"id": "android:com.b", "store": "android", "storeID": "com.b", "name": "Bravo",
                     "detail": "Google Play · com.b", "here": false, "ticked": true}]}],
        "cancel": "Cancel", "add": "Add 2 Apps", "canAdd": true, "working": false, "tracked": "Already here", "iconsVersion": 7,
        "glyphs": {"magnifyingGlass": 58124, "info": 58062, "square": 58462, "checkSquare": 57734,
                   "appStore": 59764, "googlePlay": 58004}
    })json"));
}

// Two separate answers are checked: whether a list carries the warning, and whether it is amber. A
// store account gives neither, whatever the store; a developer page gives both once it is
// incomplete.
TEST(AppsPresenterCatalogue, ApplePagesAlwaysWarnAndIncompletePagesWarnInAmber) {
    struct Case {
        Store store;
        CatalogueList::Source source;
        bool partial;
        bool amber;
    };
    // The first row keeps the two answers apart: a complete App Store page still warns, but not in
    // amber. The same complete page on Google Play has no warning, so the store decides there.
    for (const Case& c : std::vector<Case>{
             {Store::appStore, CatalogueList::Source::developerPage("Ada", true), true, false},
             {Store::mac, CatalogueList::Source::developerPage("Ada", false), true, true},
             {Store::googlePlay, CatalogueList::Source::developerPage("Ada", false), true, true},
             {Store::googlePlay, CatalogueList::Source::developerPage("Ada", true), false, false},
             {Store::googlePlay, CatalogueList::Source::account(), false, false},
             {Store::appStore, CatalogueList::Source::account(), false, false},
         }) {
        // Nothing is followed, ticked or listed, which leaves the store and the source as the only
        // things that differ from one case to the next.
        CatalogueModel model({}, false, {});
        model.lists = std::vector<CatalogueList>{{c.store, c.source, {}}};
        const AppsPresenter::Catalogue::List list = AppsPresenter::catalogue(model, 0).lists.at(0);
        EXPECT_EQ(list.partial.has_value(), c.partial) << storedValue(c.store);
        EXPECT_EQ(list.partialAmber, c.amber) << storedValue(c.store);
    }
}

TEST(AppsPresenterCatalogue, AFilterMatchingNothingKeepsEveryListAndItsWholeCount) {
    const std::shared_ptr<CatalogueModel> model = catalogueOf({"ios:2"});
    // No name in the fixture contains "zzz", so both lists lose all their rows while the lists
    // themselves must stay.
    model->filter = std::string("zzz");
    const AppsPresenter::Catalogue block = AppsPresenter::catalogue(*model, 0);
    // An assertion that stops the test, since the checks below index both lists.
    ASSERT_EQ(block.lists.size(), 2u);
    // The sentence counts what was read from the source, 3 apps, not the rows the filter lets
    // through, which are none.
    EXPECT_EQ(block.lists[0].source, "From Ada's page on the App Store: 3 apps.");
    EXPECT_TRUE(block.lists[0].apps.empty());
    EXPECT_TRUE(block.lists[1].apps.empty());
    EXPECT_EQ(block.filter, "zzz");
    // An empty list must be written as [] and not dropped like an absent optional, so the view can
    // count on the key.
    EXPECT_EQ(writeJSON(JSON(block)["lists"][1]["apps"]), "[]");
    // The filter hides, it does not untick: the hidden choice still counts.
    EXPECT_EQ(block.add, "Add 1 App");
}

// The count is the chosen apps less those followed already. The button is enabled when that count
// is above zero and no add is running.
TEST(AppsPresenterCatalogue, OnlyChosenAppsNotFollowedYetCountAndNoneWhileAnAddRuns) {
    struct Case {
        std::set<std::string> chosen;
        bool working;
        bool keepsForLater;
        std::string add;
        bool canAdd;
    };
    // With "ios:1" and "ios:3" chosen, "ios:1" falls out as followed and one app is left. While an
    // add runs the count stays at 2 and the button alone goes off. Keeping for later changes the
    // verb, not the count.
    for (const Case& c : std::vector<Case>{
             {{}, false, false, "Add 0 Apps", false},
             {{"ios:1"}, false, false, "Add 0 Apps", false},  // only one followed already
             {{"ios:1", "ios:3"}, false, false, "Add 1 App", true},
             {{"ios:2", "ios:3"}, true, false, "Add 2 Apps", false},
             {{"ios:2"}, false, true, "Keep 1 App", true},
         }) {
        const std::shared_ptr<CatalogueModel> model = catalogueOf(c.chosen, c.keepsForLater);
        model->working = c.working;
        const AppsPresenter::Catalogue block = AppsPresenter::catalogue(*model, 0);
        EXPECT_EQ(block.add, c.add);
        EXPECT_EQ(block.canAdd, c.canAdd) << c.add;
        EXPECT_EQ(block.working, c.working);
    }
    // The note depends on the flag for keeping apps for later, not on what is ticked: here nothing
    // is.
    EXPECT_EQ(AppsPresenter::catalogue(*catalogueOf({}, true), 0).note,
              "Set up one app now; add your others here, each set up later from its own page.");
}

TEST(AppsPresenterCatalogue, TheStateTheOutcomeAndThePagesBlock) {
    AppsRig rig;
    // Without a catalogue in the state the page has no such key, rather than a null one.
    EXPECT_FALSE(rig.json().contains("catalogue"));
    // The test keeps its own pointer to the model the state holds, so it can change the model
    // later and see the change in the next rig.json().
    const std::shared_ptr<CatalogueModel> model =
        std::make_shared<CatalogueModel>(std::set<std::string>{}, false, std::set<std::string>{});
    rig.state.catalogue = model;
    // A model straight from its constructor is reading, with an empty list of lists and no outcome
    // key.
    EXPECT_EQ(rig.json()["catalogue"]["state"], "reading");
    EXPECT_EQ(writeJSON(rig.json()["catalogue"]["lists"]), "[]");
    EXPECT_FALSE(rig.json()["catalogue"].contains("outcome"));
    model->state = CatalogueModel::State::nothing;
    model->outcome = CatalogueModel::Outcome{"Couldn’t add: offline", false};
    // This JSON is a picture of the model at this moment. The changes made to the model further
    // down do not reach it.
    const JSON block = rig.json()["catalogue"];
    EXPECT_EQ(block["state"], "nothing");
    EXPECT_EQ(writeJSON(block["outcome"]), R"json({"text":"Couldn’t add: offline","succeeded":false})json");
    // The exact list of keys fixes their order too: "outcome" comes between "lists" and "cancel",
    // and is there because an outcome was set above.
    EXPECT_EQ(keysOf(block),
              (std::vector<std::string>{"title", "note", "filterPlaceholder", "filter", "state", "reading",
                                        "nothing", "lists", "outcome", "cancel", "add", "canAdd", "working",
                                        "tracked", "iconsVersion", "glyphs"}));
    // The icons' version is the model's, so that the view changes when pictures reach the cache.
    rig.handle().iconsVersion() = 3;
    EXPECT_EQ(rig.json()["catalogue"]["iconsVersion"], 3);
    // Nothing read because the computer was offline says so, not that there is no catalogue.
    model->offline = true;
    // The state is still "nothing" from above. Being offline changes the text under the same key,
    // so the view needs no other case for it.
    EXPECT_EQ(rig.json()["catalogue"]["nothing"],
              "No connection: your catalogue couldn’t be read. Try again once the PC is back online.");
}

TEST(AppsPresenterCatalogue, FrenchTexts) {
    const std::shared_ptr<CatalogueModel> model = catalogueOf({"ios:2", "ios:3"});
    // The presenter has to run inside the call that sets the language, because it returns finished
    // strings. The checks afterwards read those strings and no longer depend on the language.
    const AppsPresenter::Catalogue block =
        in(UILanguage::fr, [&] { return AppsPresenter::catalogue(*model, 0); });
    EXPECT_EQ(block.title, "Toutes tes apps");
    // Beta and Gamma are ticked and neither is followed, which makes two. Gamma counts although it
    // is not out yet.
    EXPECT_EQ(block.add, "Ajouter 2 apps");
    EXPECT_EQ(block.lists[0].source, "Depuis la page développeur « Ada » sur l'App Store : 3 apps.");
    EXPECT_EQ(block.lists[0].selectAll, "Tout cocher");
    EXPECT_EQ(block.lists[0].apps[2].notOut, "Pas encore sortie");
    EXPECT_EQ(block.lists[0].apps[2].detail, "iPhone · 3");  // the same words in both languages
    EXPECT_EQ(block.tracked, "Déjà là");
}

TEST(AppsPresenterAstro, WithoutAFileTheBlockHasNoPreview) {
    AppsRig rig;
    // A busy import and an outcome are both set, to show that neither of them brings a preview:
    // that takes a file's plan.
    rig.state.astroBusy = true;
    rig.handle().astroOutcome() = ActionOutcome{"Nothing to import.", false};
    const JSON astro = rig.json()["astro"];
    // "preview" must be missing from the keys, and "outcome" has its place between "busy" and the
    // glyphs.
    EXPECT_EQ(keysOf(astro), (std::vector<std::string>{"title", "lead", "choose", "reading", "busy",
                                                       "outcome", "fileGlyph", "downloadGlyph"}));
    EXPECT_TRUE(astro["busy"].get<bool>());
    EXPECT_EQ(writeJSON(astro["outcome"]), R"json({"text":"Nothing to import.","succeeded":false})json");
}

TEST(AppsPresenterAstro, ThePreviewOfEachKindOfFile) {
    // The figures are set by hand and each feeds its own piece of text: 3 searches, 2 keywords and
    // one country make the summary, while the tracked, popularity and tag counts make the "more"
    // line.
    AstroImport::Plan searches;
    searches.apps = {{"123", "Notes", true, 3, Store::appStore}};
    searches.searches = 3;
    searches.keywords = 2;
    searches.countries = {"fr"};
    searches.alreadyTracked = 2;
    searches.popularities = 1;
    searches.tagged = 3;

    // There is no search to add here, but the notes of 2 keywords are still worth importing, so
    // the button stays enabled under another title. These notes belong to keywords; the preview's
    // own "notes" list is something else, the lines about what is left out.
    AstroImport::Plan onlyNotes;
    onlyNotes.alreadyTracked = 4;
    onlyNotes.notes = 2;

    // An untouched plan has nothing to bring: the button is disabled, and "apps" and "more" are
    // absent instead of empty.
    AstroImport::Plan nothing;

    struct Case {
        std::string what;
        AstroImport::Plan plan;
        std::string json;
    };
    for (const Case& c : std::vector<Case>{
             {"searches to add", searches,
              R"json({"file": "astro.csv", "apps": "1 app: Notes (new, added as yours)",
                 "summary": "3 searches to add: 2 keywords in 1 country",
                 "more": "2 already tracked · Apple’s popularity for 1 search, as Astro read it · tags on 3 keywords",
                 "notes": [], "importTitle": "Import 3 Searches", "importEnabled": true, "cancel": "Cancel"})json"},
             {"only notes", onlyNotes, R"json({"file": "astro.csv",
                 "summary": "Every search is tracked already: the file brings notes and tags.",
                 "more": "4 already tracked · the notes of 2 keywords",
                 "notes": [], "importTitle": "Import Notes and Tags", "importEnabled": true, "cancel": "Cancel"})json"},
             {"nothing", nothing, R"json({"file": "astro.csv", "summary": "Nothing to add.", "notes": [],
                 "importTitle": "Import 0 Searches", "importEnabled": false, "cancel": "Cancel"})json"},
         }) {
        // Each case has a rig of its own, so no preview or outcome carries over from the case
        // before.
        AppsRig rig;
        rig.handle().astroPreview() = previewOf(c.plan);
        EXPECT_EQ(writeJSON(rig.json()["astro"]["preview"]), compact(c.json)) << c.what;
    }
}

TEST(AppsPresenterAstro, WhatIsLeftOutComesInAFixedOrderAndTheSkippedLinesApart) {
    AstroImport::Plan plan;
    // One search keeps the plan from being empty, so the lines about what is left out appear
    // beside something to import.
    plan.searches = 1;
    plan.otherStores = {{"Gamma", "watchos"}};
    plan.unreleased = {"Beta"};
    plan.outside = {"zz"};
    plan.skipped = {{4, AstroImport::Skip::Reason::noKeyword}};
    AppsRig rig;
    rig.handle().astroPreview() = previewOf(plan);
    const AppsPresenter::Astro block = AppsPresenter::astro(*rig.model, false);
    // The preview is optional and is dereferenced below, so the test has to stop here if it is
    // missing.
    ASSERT_TRUE(block.preview);
    // The expected lines are built with the same text functions the app has, so this checks their
    // order, not their wording: outside, then unreleased, then other stores.
    EXPECT_EQ(
        block.preview->notes,
        (std::vector<std::string>{Strings::Import::outside({"zz"}), Strings::Import::unreleased({"Beta"}),
                                  Strings::Import::otherStores({{"Gamma", "watchos"}})}));
    EXPECT_EQ(block.preview->skipped, Strings::Import::skipped(plan.skipped));
    EXPECT_EQ(block.preview->skipped, "1 line skipped: without a keyword (line 4)");
    // Nothing is tracked already and there are no popularities, notes or tags, so the "more" line
    // is absent even though other things were left out.
    EXPECT_FALSE(block.preview->more.has_value());
}

// The tags past a row's cap are named on a line of their own, after what is left out as a typed text
// would be refused.
TEST(AppsPresenterAstro, TheTagsPastTheCapAreNamedApart) {
    using Part = AstroLeftOut::Part;
    AstroImport::Plan plan;
    plan.searches = 1;
    plan.leftOut = {{2, Part::tagsPastCap, 0}, {3, Part::note, 0}, {4, Part::tagsPastCap, 0}};
    AppsRig rig;
    rig.handle().astroPreview() = previewOf(plan);
    const AppsPresenter::Astro block = AppsPresenter::astro(*rig.model, false);
    ASSERT_TRUE(block.preview);
    EXPECT_EQ(block.preview->notes, (std::vector<std::string>{Strings::Import::leftOut({{3, Part::note, 0}}),
                                                              Strings::Import::tagsPastCap({2, 4})}));
    // The plan gives the line numbers alone; the 100th comes from the text itself, so a change of
    // the cap shows up here.
    EXPECT_EQ(block.preview->notes.back(), "Left out: the tags past the 100th of lines 2 and 4");
}
