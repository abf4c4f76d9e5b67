// The apps page's actions called on the state: what each guard drops, what a task writes back when its
// operation ends, the keyword-export file written for the model to read, and the catalogue's life.
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Strings/Catalogue.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/AstroPreview.h"
#include "QuorvelModels/Shared/CatalogueModel.h"
#include "models/Apps/AppsSessionRig.h"
#include "support/TestPaths.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Outcome = ActionOutcome;

// The fixture whose text the export tests hand over; the name they pass with it is chosen freely,
// so this file's own name never reaches the state.
const std::filesystem::path exportFile =
    std::filesystem::path(quorvel::testpaths::fixtures()) / "astro" / "export.csv";

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and so
// cannot stand in a function that returns a string. A failed read therefore marks the test failed
// and still passes on whatever contents came back.
std::string exportText() {
    Files::FileRead read = Files::read(exportFile);
    EXPECT_TRUE(read.wasRead());
    return read.contents;
}

// Walks subfolders too, so a folder left behind counts as much as a file. The iterator throws when
// the folder itself does not exist, so an empty result means that it exists and holds nothing.
std::vector<std::filesystem::path> entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        found.push_back(entry.path());
    return found;
}

TEST(AppsState, SearchClearsTheMessageAndKeepsTheAnswersUntilItEnds) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    // An answer that finds nothing, for a text no search here uses, makes the old answers
    // recognisable: still equal right after the call, different once the search has ended.
    const std::map<Store, StoreAnswer> earlier{{Store::googlePlay, StoreAnswer::found({}, "soup")}};
    state.answers = earlier;
    state.message = Outcome{"Added: Notes", true};

    // The checks after this call run before the queue is served, so they see only what search()
    // does at once: it raises the flag and clears the message but leaves the answers to the task.
    state.search(rig.model, "  Notes\n");
    EXPECT_TRUE(state.searching.untracked());
    EXPECT_EQ(state.message.untracked(), std::nullopt);
    EXPECT_EQ(state.answers.untracked(), earlier);
    // A second search while one runs is dropped; an add by reference runs beside it.
    state.search(rig.model, "Soup");
    // The bare number is taken as a store reference, so this call goes the adding way. That way
    // has its own flag, which is why the running search does not block it.
    state.addOrSearch(rig.model, "1234567890", false, "");
    EXPECT_TRUE(state.adding.untracked());

    EXPECT_TRUE(rig.until([&] { return !state.searching.untracked() && !state.adding.untracked(); }));
    EXPECT_NE(state.answers.untracked(), earlier);
}

TEST(AppsState, EmptySearchesStartNothing) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    const Outcome shown{"Added: Notes", true};
    state.message = shown;
    // Blank means empty once spaces, tabs and newlines are trimmed. The message set above must
    // survive, so the guard has to return before the point where a real search clears it.
    for (const char* name : {"", "  ", "\n\t "}) {
        state.search(rig.model, name);
        EXPECT_FALSE(state.searching.untracked()) << '"' << name << '"';
    }
    EXPECT_EQ(state.message.untracked(), shown);
}

TEST(AppsState, SecondAddByReferenceIsDropped) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    state.addOrSearch(rig.model, "https://apps.apple.com/us/app/notes/id1234567890", true, "");
    state.addOrSearch(rig.model, "https://apps.apple.com/us/app/soup/id9876543210", true, "");
    EXPECT_TRUE(rig.until([&] { return !state.adding.untracked(); }));
    // Serves what is still queued after the first add has ended, so that a second add wrongly kept
    // for later would show up among the sent requests.
    rig.settle();
    bool askedFirst = false;
    for (const HTTPRequest& request : rig.transport->sent()) {
        EXPECT_EQ(request.url.find("9876543210"), std::string::npos) << request.url;
        askedFirst = askedFirst || request.url.find("1234567890") != std::string::npos;
    }
    // Without this the loop would also pass when nothing was sent at all.
    EXPECT_TRUE(askedFirst);
}

// Restores ICU's default locale when it goes.
struct DefaultLocale {
    // Changes ICU's default for the whole process, not just for one rig, so an instance must go
    // out of scope before other code relies on the usual locale.
    explicit DefaultLocale(const char* name) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~DefaultLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(before, status);
    }
    // Member initialisers run before the constructor's body, so this holds the default from before
    // the change even though it is declared last.
    const icu::Locale before = icu::Locale::getDefault();
};

TEST(AppsState, CountryIsTheChosenOneElseTheComputersEachTime) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    {
        DefaultLocale german("de_DE");
        EXPECT_EQ(state.country(), "de");
        // The default is worked out each time and never kept as a choice.
        state.search(rig.model, "Notes");
        EXPECT_TRUE(rig.until([&] { return !state.searching.untracked(); }));
        EXPECT_EQ(state.searchCountry.untracked(), std::nullopt);
    }
    {
        // AQ is a valid region but not one the page offers as a country, so the answer falls back
        // to "us" instead of "aq".
        DefaultLocale antarctic("en_AQ");
        EXPECT_EQ(state.country(), "us");
    }
    // From here a choice exists and wins over the locale: the German default below would give
    // "de", yet "jp" is answered.
    state.searchCountry = "jp";
    DefaultLocale german("de_DE");
    EXPECT_EQ(state.country(), "jp");
}

TEST(AppsState, LinkNeedsASavedApp) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    state.link(rig.model, TrackedApp{std::nullopt, Store::googlePlay, "draft-soon", "Soon", true, {}},
               "com.example.soon");
    // The flag shows that nothing began, and the row message checked after settling shows that no
    // task reported later either.
    EXPECT_EQ(state.linking.untracked(), std::nullopt);
    rig.settle();
    EXPECT_EQ(state.rowMessage.untracked(), std::nullopt);
}

TEST(AppsState, TwinOfAnUnsavedAppIsWrittenWithIdZero) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    state.alsoMeasure(rig.model, TrackedApp{std::nullopt, Store::appStore, "1234567890", "Notes", true, {}},
                      Store::mac);
    // The key joins the app's id and the store to measure, with 0 in place of a missing id. The
    // row message's id below stays empty instead of becoming 0.
    EXPECT_EQ(state.twinning.untracked(), "0|mac");
    EXPECT_TRUE(rig.until([&] { return !state.twinning.untracked(); }));
    EXPECT_TRUE(state.rowMessage.untracked().has_value());
    EXPECT_EQ(state.rowMessageID.untracked(), std::nullopt);
}

// Only the last part of the given name is kept, so "../../keywords.csv" becomes "keywords.csv" and
// cannot lead out of the temporary folder. Where no usable last part remains, as with "", ".." or
// "exports/", the name is "astro.csv".
TEST(AppsState, ExportIsWrittenUnderItsOwnNameAndRemovedAfterTheRead) {
    struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        {"keywords.csv", "keywords.csv"},
        {"", "astro.csv"},
        {"/home/someone/exports/keywords.csv", "keywords.csv"},
        {"exports/keywords.csv", "keywords.csv"},
        {"../../keywords.csv", "keywords.csv"},
        {"..", "astro.csv"},
        {"exports/", "astro.csv"},
    };
    for (const Case& test : cases) {
        // A fresh rig for each name, so neither a preview nor a leftover file from the case before
        // can satisfy the checks.
        AppsSessionRig rig;
        AppsState& state = rig.state();
        state.readAstro(rig.model, test.name, exportText());
        EXPECT_TRUE(state.astroBusy.untracked()) << test.name;
        EXPECT_TRUE(rig.until([&] { return !state.astroBusy.untracked(); })) << test.name;
        ASSERT_TRUE(rig.handle().astroPreview().untracked().has_value()) << test.name;
        EXPECT_EQ(rig.handle().astroPreview().untracked()->file, test.shown) << test.name;
        EXPECT_EQ(rig.handle().astroOutcome().untracked(), std::nullopt) << test.name;
        EXPECT_EQ(state.message.untracked(), std::nullopt) << test.name;
        // The read has ended by now, so the file written for it must be gone, along with any
        // folder made to hold it.
        EXPECT_TRUE(entries(rig.temporary()).empty()) << test.name;
    }
}

TEST(AppsState, ExportThatCannotBeWrittenSaysSoAndKeepsThePreview) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    state.readAstro(rig.model, "first.csv", exportText());
    EXPECT_TRUE(rig.until([&] { return !state.astroBusy.untracked(); }));
    ASSERT_TRUE(rig.handle().astroPreview().untracked().has_value());

    // Set only after the first read has succeeded, so there is a preview to lose. The folder named
    // here does not exist, so the second export cannot be written.
    ScopedVariable gone{"TMPDIR", (rig.folder.path() / "no such folder").string()};
    state.readAstro(rig.model, "second.csv", exportText());
    EXPECT_TRUE(rig.until([&] { return !state.astroBusy.untracked(); }));
    ASSERT_TRUE(state.message.untracked().has_value());
    EXPECT_FALSE(state.message.untracked()->succeeded);
    // The read's own text with the error's short text after it.
    const std::string prefix = Strings::Import::unreadable("");
    const std::string& message = state.message.untracked()->message;
    // rfind with position 0 looks only at the start, which makes this a check that the message
    // begins with the prefix.
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    EXPECT_GT(message.size(), prefix.size()) << message;
    EXPECT_EQ(rig.handle().astroPreview().untracked()->file, "first.csv");
}

TEST(AppsState, ExportReadAndImportTakeTurns) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    state.readAstro(rig.model, "first.csv", exportText());
    // Busy: neither a second read nor an import starts.
    state.readAstro(rig.model, "second.csv", exportText());
    state.importAstro(rig.model);
    EXPECT_TRUE(rig.until([&] { return !state.astroBusy.untracked(); }));
    // Gives a wrongly queued second read or import the chance to run before the preview and
    // outcome are checked.
    rig.settle();
    ASSERT_TRUE(rig.handle().astroPreview().untracked().has_value());
    EXPECT_EQ(rig.handle().astroPreview().untracked()->file, "first.csv");
    EXPECT_EQ(rig.handle().astroOutcome().untracked(), std::nullopt);

    // With the flag down again the same call is accepted. It uses up the preview and leaves an
    // outcome in its place.
    state.importAstro(rig.model);
    EXPECT_TRUE(state.astroBusy.untracked());
    EXPECT_TRUE(rig.until([&] { return !state.astroBusy.untracked(); }));
    EXPECT_EQ(rig.handle().astroPreview().untracked(), std::nullopt);
    ASSERT_TRUE(rig.handle().astroOutcome().untracked().has_value());
    EXPECT_TRUE(rig.handle().astroOutcome().untracked()->succeeded)
        << rig.handle().astroOutcome().untracked()->message;
}

CatalogueApp catalogueApp(const std::string& storeID, const std::string& name) {
    return CatalogueApp{Store::appStore, storeID, name, std::nullopt, false};
}

TEST(AppsState, CatalogueOpensWithTheOwnAppsAsHere) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    rig.follow(Store::appStore, "1234567890", "Notes", true);
    rig.follow(Store::appStore, "555", "Soup", false);
    rig.settle();
    state.addCatalogue(rig.model);  // nothing open: nothing happens
    EXPECT_EQ(state.catalogue.untracked(), nullptr);

    state.openCatalogue(rig.model);
    const std::shared_ptr<CatalogueModel> first = state.catalogue.untracked();
    ASSERT_NE(first, nullptr);
    // Soup is followed but is not the user's own, so the two followed apps differ in just the
    // property that decides what belongs in this list.
    EXPECT_EQ(first->here, rig.handle().yourAppKeys());
    EXPECT_FALSE(first->keepsForLater);
    EXPECT_TRUE(first->chosen.untracked().empty());
    EXPECT_EQ(first->state.untracked(), CatalogueModel::State::reading);
    // Opening again replaces it.
    state.openCatalogue(rig.model);
    EXPECT_NE(state.catalogue.untracked(), first);
    // Serves the queue until the replacement's read has ended, so the test does not finish while
    // it is under way.
    EXPECT_TRUE(rig.until(
        [&] { return state.catalogue.untracked()->state.untracked() != CatalogueModel::State::reading; }));
}

TEST(AppsState, FailedCatalogueAddStaysOpenWithItsOutcome) {
    AppsSessionRig rig;
    AppsState& state = rig.state();
    state.openCatalogue(rig.model);
    const std::shared_ptr<CatalogueModel> open = state.catalogue.untracked();
    rig.settle();
    state.addCatalogue(rig.model);
    EXPECT_TRUE(open->working.untracked());
    EXPECT_TRUE(rig.until([&] { return !open->working.untracked(); }));
    EXPECT_EQ(state.catalogue.untracked(), open);
    // Nothing was chosen, so the failure goes to the catalogue's own outcome, and the page's
    // message stays empty.
    EXPECT_EQ(open->outcome.untracked(), (CatalogueModel::Outcome{Strings::Catalogue::noneChosen(), false}));
    EXPECT_EQ(state.message.untracked(), std::nullopt);
}

TEST(AppsState, SucceededCatalogueAddClosesItUnlessReopened) {
    for (const bool reopen : {false, true}) {
        AppsSessionRig rig;
        AppsState& state = rig.state();
        state.openCatalogue(rig.model);
        // This pointer keeps the first catalogue alive after the state has dropped or replaced it,
        // so its flags can still be read below.
        const std::shared_ptr<CatalogueModel> open = state.catalogue.untracked();
        // Lets the read begun by opening end before the lists are set by hand, so that its result
        // does not land on top of them.
        rig.settle();
        const CatalogueApp notes = catalogueApp("1234567890", "Notes");
        open->lists = std::vector<CatalogueList>{CatalogueList{
            Store::appStore, CatalogueList::Source::account(), {notes, catalogueApp("555", "Soup")}}};
        open->toggle(notes);
        state.addCatalogue(rig.model);
        state.addCatalogue(rig.model);  // working: dropped
        // Swaps in another catalogue while the add is still working. When the add ends it may
        // close only the catalogue it came from, so the new one must remain, while the message on
        // the page is the same in both runs.
        if (reopen)
            state.openCatalogue(rig.model);
        EXPECT_TRUE(rig.until([&] { return !open->working.untracked(); })) << reopen;
        EXPECT_EQ(state.message.untracked(), (Outcome{Strings::Catalogue::added(1), true})) << reopen;
        EXPECT_EQ(open->outcome.untracked(), std::nullopt) << reopen;
        if (reopen) {
            ASSERT_NE(state.catalogue.untracked(), nullptr);
            EXPECT_NE(state.catalogue.untracked(), open);
        } else {
            EXPECT_EQ(state.catalogue.untracked(), nullptr);
        }
        // Puts the store id and the ownership mark into one text, so a single comparison covers
        // both. Soup, "555", was listed but not toggled and must be absent, which also agrees with
        // the count of 1 in the message.
        std::set<std::string> saved;
        for (const TrackedApp& app : rig.db().apps())
            saved.insert(app.storeID + (app.isMine ? " mine" : ""));
        EXPECT_EQ(saved, std::set<std::string>{"1234567890 mine"}) << reopen;
    }
}

}  // namespace
