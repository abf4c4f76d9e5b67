// The followed apps' operations of the model: adding from a pasted link, a second Apple store, an app
// not out yet and its link, and removal, over a real database and scripted store answers.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Strings/Devices.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "models/Onboarding/OnboardingRig.h"
#include "support/Fixtures.h"
#include "support/HiddenTextCases.h"
#include "support/OutcomePrinters.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Runs the model's operations on followed apps against a database and a scripted transport, then
// compares the outcome, the stored rows and the model's own state with what is expected. Tests
// seed rows through the rig, wait for an operation with rig.run, and build expected messages from
// the same Strings functions that word the notices. A hook on the transport counts requests sent
// while Fetcher::interactive is set; the test of pasted links holds that count against the number
// of sends. Rows written straight to the database reach the model's lists through a refresh, so
// several tests refresh first or check that the operation did.
class AppOperations : public ::testing::Test {
  protected:
    OnboardingRig rig;
    // Atomic, so the count holds even if the hook runs on another thread than the test body that
    // resets and reads it.
    std::atomic<int> impatient{0};  // requests sent while a person waits

    void SetUp() override {
        rig.transport->onSend = [this](const HTTPRequest&) {
            // The flag is read at the moment of sending, so the count tells how each request went
            // out, a retry included, not how the operation was started.
            if (Fetcher::interactive.get())
                ++impatient;
        };
    }
    AppModel& model() { return *rig.model; }
    QuorvelDatabase& db() { return rig.db(); }
    // Empty when no row has this store and store id, which is how the tests show that a refused or
    // removed app is not in the file.
    std::optional<TrackedApp> stored(Store store, const std::string& storeID) {
        return rig.stored(store, storeID);
    }
    // The app must have a row id. The market is built from the app's own store with the language
    // fixed to English, so the same app tracked in "us" and "gb" gets two phrases in two markets.
    void trackOn(const TrackedApp& app, const std::string& text, const std::string& country) {
        // The order follows the ids: the phrase needs its concept's id, and the tracking joins the
        // app's id to the phrase's.
        const Concept concept_ = db().addConcept(text);
        const Phrase phrase = db().addPhrase(*concept_.id, Market::on(app.store, country, "en"), text);
        db().track(*app.id, *phrase.id, Day{2026, 12, 1});
    }
};

TEST_F(AppOperations, WithoutADatabaseNothingIsDone) {
    const std::shared_ptr<AppModel> closed = makeAppModel(rig.queue, noDatabase);
    // The app has a row id and a well-formed store id, so the refusals below can come from nothing
    // but the closed database.
    const TrackedApp app{int64_t{1}, Store::appStore, "123456", "Notes", true, std::nullopt};
    const AppModel::Outcome none{Strings::Notice::noDatabase(), false};
    EXPECT_EQ(rig.run(closed->addApp("123456", true, "")), none);
    EXPECT_EQ(rig.run(closed->alsoMeasure(app, Store::iPad)), none);
    EXPECT_EQ(rig.run(closed->addUnreleased("Notes", Store::appStore, "", true)), none);
    EXPECT_EQ(rig.run(closed->linkDraft(app, "123456")), none);
    rig.run(closed->removeApp(app));
    // The database is checked before the store is asked: valid ids were given above, and still no
    // request went out.
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST_F(AppOperations, AddingFromAPastedLinkOrId) {
    rig.follow(Store::appStore, "310633997", "Rival Chat", false);
    rig.follow(Store::appStore, "444444", "Labelled", false);
    // This write has no row id and relies on the store and store id to find the row followed
    // above, which gets the label "Old" that two cases below start from.
    db().upsert(TrackedApp{std::nullopt, Store::appStore, "444444", "Labelled", false, "Old"});
    rig.transport->script(lookupAddress("310633997", "us"), {replyWith(lookupOf("310633997", "Rival Chat"))});
    rig.transport->script(lookupAddress("444444", "us"), {replyWith(lookupOf("444444", "Labelled"))});
    rig.transport->script(lookupAddress("555555", "us"), {replyWith(noResults)});
    // A 503 counts as a transient failure. The case for this id expects two sends, the first try
    // and one retry, before the add gives up.
    rig.transport->script(lookupAddress("666666", "us"), {replyStatus(503)});
    // The lookup address has the same form as for a phone app; the kind in the answer is what
    // makes the add store the row under Store::mac.
    rig.transport->script(lookupAddress("777777", "us"),
                          {replyWith(lookupOf("777777", "Paper: Sketch", "mac-software"))});
    const std::string unavailable =
        Strings::Errors::plain(AppAdder::Error::storeUnavailable(FailureReason::transient));

    // The cases run in order on one database and build on each other: "a competitor made one's
    // own" turns 310633997 into an own app, and "and back" expects to find it so. Moving a row
    // changes what a later one starts from.
    const struct {
        const char* what;
        std::string text;
        bool isMine;
        std::string label;
        AppModel::Outcome outcome;
        size_t requests;
        // Without a value the loop checks no row; the two ids the store did not confirm are looked
        // up after the loop instead.
        std::optional<TrackedApp> after;  // the stored app afterwards (id left out)
    } cases[] = {
        {"not a link", "a notes app", true, "", {Strings::Notice::pasteALink(), false}, 0, std::nullopt},
        {"tracked so already",
         "https://apps.apple.com/us/app/rival-chat/id310633997",
         false,
         "",
         {Strings::Notice::alreadyHere("Rival Chat"), true},
         0,
         TrackedApp{std::nullopt, Store::appStore, "310633997", "Rival Chat", false, std::nullopt}},
        {"the same label",
         "444444",
         false,
         "Old",
         {Strings::Notice::alreadyHere("Old"), true},
         0,
         TrackedApp{std::nullopt, Store::appStore, "444444", "Labelled", false, "Old"}},
        {"a competitor made one's own",
         "310633997",
         true,
         "",
         {Strings::Notice::nowMine("Rival Chat"), true},
         1,
         TrackedApp{std::nullopt, Store::appStore, "310633997", "Rival Chat", true, std::nullopt}},
        {"and back",
         "310633997",
         false,
         "",
         {Strings::Notice::nowCompetitor("Rival Chat"), true},
         1,
         TrackedApp{std::nullopt, Store::appStore, "310633997", "Rival Chat", false, std::nullopt}},
        {"another label goes through the store",
         "444444",
         false,
         "New",
         {Strings::Notice::added("Labelled"), true},
         1,
         TrackedApp{std::nullopt, Store::appStore, "444444", "Labelled", false, "New"}},
        {"a Mac app is stored on the Mac store",
         "777777",
         true,
         "",
         {Strings::Notice::added("Paper: Sketch"), true},
         1,
         TrackedApp{std::nullopt, Store::mac, "777777", "Paper: Sketch", true, std::nullopt}},
        {"unknown in the US store",
         "555555",
         true,
         "",
         {Strings::Notice::notFoundInUS("555555"), false},
         1,
         std::nullopt},
        {"the store does not answer",
         "666666",
         true,
         "",
         {Strings::Notice::addFailed(unavailable), false},
         2,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The transport counts sends over the whole test, so a case is measured by the difference:
        // the 503 case raises the total by 2, whatever came before it.
        const size_t before = rig.transport->sends();
        impatient = 0;
        EXPECT_EQ(rig.run(model().addApp(c.text, c.isMine, c.label)), c.outcome);
        EXPECT_EQ(rig.transport->sends() - before, c.requests);
        // Equal counts mean that no request of the add went out without the interactive flag. For
        // the 503 case both the first try and the retry have to carry it.
        EXPECT_EQ(impatient, static_cast<int>(c.requests));
        if (c.after) {
            std::optional<TrackedApp> app = stored(c.after->store, c.after->storeID);
            ASSERT_TRUE(app);
            // The row id is given by the database and not known to the table, so it is cleared and
            // the comparison covers the remaining fields, label and ownership among them.
            app->id.reset();
            EXPECT_EQ(*app, *c.after);
        }
    }
    EXPECT_FALSE(stored(Store::appStore, "555555"));
    EXPECT_FALSE(stored(Store::appStore, "666666"));
    // The model was refreshed after the adds.
    bool listed = false;
    // The id 777777 entered the database through addApp alone and the test asks for no refresh, so
    // finding it here shows that the add reloads the list.
    for (const TrackedApp& app : model().allApps())
        listed = listed || app.storeID == "777777";
    EXPECT_TRUE(listed);
}

TEST_F(AppOperations, AGooglePlayPackageIsAskedInTheUSInEnglish) {
    // The script names just the host, so the answer does not depend on the query. That is why
    // language and country are checked on the sent URL below.
    rig.transport->script("play.google.com",
                          {replyWith(fixtures::storeFixture("play-details/minecraft-en-us-2026.html"))});
    const AppModel::Outcome outcome = rig.run(model().addApp("com.mojang.minecraftpe", false, ""));
    EXPECT_TRUE(outcome.succeeded) << outcome.message;
    // Stops the test unless exactly one request went out, which also makes the index 0 on the next
    // line valid.
    ASSERT_EQ(rig.transport->sends(), 1u);
    const std::string url = rig.transport->sentURLs()[0];
    EXPECT_NE(url.find("hl=en"), std::string::npos) << url;
    EXPECT_NE(url.find("gl=US"), std::string::npos) << url;
    const std::optional<TrackedApp> app = stored(Store::googlePlay, "com.mojang.minecraftpe");
    ASSERT_TRUE(app);
    // The name comes from the fixture page, so the expected message is built from the stored row
    // and not from a name written here.
    EXPECT_EQ(outcome, (AppModel::Outcome{Strings::Notice::added(app->name), true}));
}

TEST_F(AppOperations, MeasuringOnASecondAppleStore) {
    const TrackedApp phone = rig.follow(Store::appStore, "123456", "Notes: Daily", true);
    // Two keywords in two countries make two trackings, the 2 expected in the message and again on
    // the new row.
    trackOn(phone, "notes", "us");
    trackOn(phone, "journal", "gb");
    const AppModel::Outcome outcome = rig.run(model().alsoMeasure(phone, Store::iPad));
    // The message uses "Notes", the part of "Notes: Daily" before the colon, whereas the notice
    // for a pasted link keeps the full name, as with "Paper: Sketch".
    EXPECT_EQ(outcome, (AppModel::Outcome{Strings::Devices::nowAlsoOn("Notes", Store::iPad, 2), true}));
    const std::optional<TrackedApp> tablet = stored(Store::iPad, "123456");
    ASSERT_TRUE(tablet);
    // The iPad app is a row of its own with its own id, so the trackings counted here are those
    // added for it, not the phone's.
    EXPECT_EQ(db().trackings(*tablet->id).size(), 2u);
    EXPECT_EQ(model().phraseCount(*tablet), 2);  // refreshed

    // A refusal is a failed add with the plain text of its error.
    const TrackedApp play = rig.follow(Store::googlePlay, "com.notes", "Notes", true);
    // A Google Play app has no counterpart under an Apple store, so the request ends as notFound
    // with the package name as its id.
    EXPECT_EQ(rig.run(model().alsoMeasure(play, Store::appStore)),
              (AppModel::Outcome{
                  Strings::Notice::addFailed(Strings::Errors::plain(AppAdder::Error::notFound("com.notes"))),
                  false}));
    // The store asked for is the one the app is already on, which is refused as well; just the
    // failure is checked, not its wording.
    EXPECT_EQ(rig.run(model().alsoMeasure(phone, Store::appStore)).succeeded, false);
}

// The id of an app not out yet is one of its store's (the App Store's digits, a Google Play package
// name), given as it is or in a pasted link; anything else is refused, one with a character no one
// sees for that, and nothing is stored.
TEST_F(AppOperations, AddingAnAppNotOutYet) {
    // The iPad case expects this same text: the refusal names the App Store, whose id form the
    // iPad store shares.
    const AppModel::Outcome notAnAppStoreID{
        Strings::Notice::addFailed(Strings::Devices::notAStoreID(Store::appStore)), false};
    const AppModel::Outcome notAPackage{
        Strings::Notice::addFailed(Strings::Devices::notAStoreID(Store::googlePlay)), false};
    const AppModel::Outcome hidden{Strings::Notice::addFailed(Strings::Notes::hiddenCharacter()), false};
    // Ids are trimmed before they are judged, so " 987654321 " is kept as "987654321" and two
    // blanks count as no id. From the French link the digits after "id" are kept, without the
    // query that follows them.
    const struct {
        const char* what;
        std::string name, storeID;
        Store store;
        AppModel::Outcome outcome;
        // Compared as a prefix: a given id has to begin with this text, and a generated one is
        // known just by its "draft-" start. No value means that the case must store nothing.
        std::optional<std::string> kept;  // the stored store id; "draft-" for a generated one
    } cases[] = {
        {"a blank name", " \n\t", "", Store::appStore, {Strings::Devices::nameNeeded(), false}, std::nullopt},
        {"a pasted link gives its id",
         " Notes ",
         "https://apps.apple.com/fr/app/notes/id1234567890?l=en",
         Store::appStore,
         {Strings::Devices::addedNotOut("Notes"), true},
         "1234567890"},
        {"an App Store id",
         "Mac notes",
         " 987654321 ",
         Store::mac,
         {Strings::Devices::addedNotOut("Mac notes"), true},
         "987654321"},
        {"a package",
         "Pad",
         "com.example.pad",
         Store::googlePlay,
         {Strings::Devices::addedNotOut("Pad"), true},
         "com.example.pad"},
        {"a pasted Google Play link",
         "Pad two",
         "https://play.google.com/store/apps/details?id=com.example.two",
         Store::googlePlay,
         {Strings::Devices::addedNotOut("Pad two"), true},
         "com.example.two"},
        {"no id", "Idea", "", Store::appStore, {Strings::Devices::addedNotOut("Idea"), true}, "draft-"},
        {"only blanks as id",
         "Idea two",
         "  ",
         Store::googlePlay,
         {Strings::Devices::addedNotOut("Idea two"), true},
         "draft-"},
        {"text that names no store", "Other", " my-own ", Store::appStore, notAnAppStoreID, std::nullopt},
        {"a package in the App Store", "Pad", "com.example.pad", Store::iPad, notAnAppStoreID, std::nullopt},
        {"digits on Google Play", "Digits", "1234567890", Store::googlePlay, notAPackage, std::nullopt},
        {"a package with a space", "Spaced", "com.example pad", Store::googlePlay, notAPackage, std::nullopt},
        {"direction, zero-width, escape and line characters", "Draft ok", "K13x\u202E\u200B\x1b\u2028\ny",
         Store::googlePlay, hidden, std::nullopt},
        {"a direction override", "Draft ok", "com.example\u202Epad", Store::googlePlay, hidden, std::nullopt},
        {"a zero-width space", "Draft ok", "12345\u200B6789", Store::appStore, hidden, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Accepted cases leave their rows behind for the next ones, so growth is measured against
        // the count just before the call.
        const size_t before = db().apps().size();
        EXPECT_EQ(rig.run(model().addUnreleased(c.name, c.store, c.storeID, true)), c.outcome);
        const std::vector<TrackedApp> apps = db().apps();
        if (!c.kept) {
            EXPECT_EQ(apps.size(), before);
            continue;
        }
        ASSERT_EQ(apps.size(), before + 1);
        // Relies on the database listing the newest row last; the count checked above makes sure
        // that there is a new one.
        const TrackedApp& added = apps.back();
        EXPECT_TRUE(added.storeID.starts_with(*c.kept)) << added.storeID;
        EXPECT_EQ(added.store, c.store);
        // " Notes " is stored as "Notes": the name is trimmed on its way in, and the message in
        // the table has the trimmed form too.
        EXPECT_EQ(added.name, trimmingWhitespace(c.name));
        EXPECT_TRUE(model().unreleased.untracked().contains(*added.id));  // refreshed
    }
}

// An app's name is held to what is drawn as every stored text is.
TEST_F(AppOperations, TheNameOfAnAppNotOutYetKeepsOnlyWhatIsDrawn) {
    const AppModel::Outcome hidden{Strings::Notice::addFailed(Strings::Notes::hiddenCharacter()), false};
    for (const quorvel::testing::HiddenTextCase& c : quorvel::testing::hiddenTextCases()) {
        SCOPED_TRACE(c.what);
        const size_t before = db().apps().size();
        // The empty id gets a generated one, so a refusal in this loop can come from nothing but
        // the name.
        const AppModel::Outcome outcome = rig.run(model().addUnreleased(c.text, Store::googlePlay, "", true));
        if (!c.drawn) {
            EXPECT_EQ(outcome, hidden);
            EXPECT_EQ(db().apps().size(), before);
            continue;
        }
        EXPECT_TRUE(outcome.succeeded) << outcome.message;
        ASSERT_EQ(db().apps().size(), before + 1);
        // Text that is drawn is kept as given apart from the blanks around it, so accepting a name
        // must not change characters inside it.
        EXPECT_EQ(db().apps().back().name, trimmingWhitespace(c.text));
    }
}

TEST_F(AppOperations, LinkingAnAppNotOutYet) {
    const TrackedApp draft = rig.follow(Store::appStore, "draft-0a1b2c3d", "Soon", true);
    trackOn(draft, "notes", "us");
    // The link given for this app is well formed, so its refusal rests on the absent row id, and
    // the error names its draft id.
    const TrackedApp unsaved{std::nullopt, Store::appStore, "draft-ffffffff", "Unsaved", true, std::nullopt};

    EXPECT_EQ(rig.run(model().linkDraft(draft, "not a link")),
              (AppModel::Outcome{Strings::Notice::pasteALink(), false}));
    EXPECT_EQ(rig.run(model().linkDraft(unsaved, "1234567890")),
              (AppModel::Outcome{Strings::Notice::addFailed(
                                     Strings::Errors::plain(AppAdder::Error::notFound("draft-ffffffff"))),
                                 false}));
    EXPECT_EQ(rig.run(model().linkDraft(draft, "https://apps.apple.com/us/app/soon/id1234567890")),
              (AppModel::Outcome{Strings::Devices::linked("Soon", "1234567890"), true}));
    const std::optional<TrackedApp> linked = stored(Store::appStore, "1234567890");
    ASSERT_TRUE(linked);
    // The row id is unchanged, so linking rewrites the store id in place. A new row would leave
    // the trackings behind on the draft.
    EXPECT_EQ(linked->id, draft.id);
    EXPECT_EQ(db().trackings(*draft.id).size(), 1u);  // the same row keeps its keywords
    // The store id is read from the pasted text alone; linking asks no store whether the app
    // exists.
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST_F(AppOperations, RemovingAnAppLeavesAPageAboutIt) {
    const TrackedApp notes = rig.follow(Store::appStore, "111111", "Notes", true);
    const TrackedApp paper = rig.follow(Store::appStore, "222222", "Paper", true);
    const TrackedApp soon = rig.follow(Store::appStore, "draft-00000001", "Soon", true);
    // This mark makes the launch plan the start page of Soon further down; in the next test the
    // product left has no mark and starts on its overview.
    StoreAppStore::setUnreleased(db(), *soon.id, true);
    // The mark was written past the model, and productOf below reads the model's products, so they
    // have to be loaded first.
    rig.run(model().refresh());
    // Throws when no product holds the app, so a bad setup ends the test instead of passing an
    // empty id into the page comparisons.
    const auto productOf = [&](const TrackedApp& app) {
        for (const Product& product : model().products.untracked())
            for (const TrackedApp& one : product.apps())
                if (one.id == app.id)
                    return product.id;
        throw std::logic_error("no product");
    };
    // Both ids are taken before the removals, since a product leaves the model's list along with
    // its last app.
    const std::string paperProduct = productOf(paper);
    const std::string soonProduct = productOf(soon);

    // The overview of another product stays.
    model().page = Page::today(paperProduct);
    model().followedNow = std::set<std::string>{"ios:111111", "ios:222222"};
    rig.run(model().removeApp(notes));
    EXPECT_EQ(model().page.untracked(), Page::today(paperProduct));
    // Removal takes the app's "ios:111111" key out of the set and leaves the other app's key in
    // place.
    EXPECT_EQ(model().followedNow.untracked(), std::set<std::string>{"ios:222222"});
    EXPECT_FALSE(stored(Store::appStore, "111111"));

    // The overview of the removed app's product goes; the refresh then opens the start page, the
    // launch plan of the one product left.
    model().page = Page::today(paperProduct);
    rig.run(model().removeApp(paper));
    EXPECT_EQ(model().page.untracked(), Page::launchPlan());
    // The current product has to move along with the page; otherwise it would still name the
    // product just removed.
    EXPECT_EQ(model().lastProductID.untracked(), soonProduct);
    EXPECT_TRUE(model().followedNow.untracked().empty());

    // So does the launch plan of the current product, with no product left to start on.
    rig.run(model().removeApp(soon));
    // With no product left there is no start page either, so the page ends empty and does not keep
    // the launch plan of a product that is gone.
    EXPECT_EQ(model().page.untracked(), std::nullopt);
    EXPECT_TRUE(db().apps().empty());
    EXPECT_TRUE(model().products.untracked().empty());  // refreshed

    // An app without id changes nothing.
    model().page = Page::apps();
    rig.run(
        model().removeApp(TrackedApp{std::nullopt, Store::appStore, "333333", "Gone", true, std::nullopt}));
    EXPECT_EQ(model().page.untracked(), Page::apps());
}

TEST_F(AppOperations, AnAppRemovedAfterAnotherProgramsCommitWasReadLeavesItsPage) {
    const TrackedApp notes = rig.follow(Store::appStore, "111111", "Notes", true);
    const TrackedApp paper = rig.follow(Store::appStore, "222222", "Paper", true);
    rig.run(model().refresh());
    // Worked out from the app itself, which still gives the id once neither the row nor the
    // model's products hold the app.
    const std::string notesProduct = Product::idOf(notes);
    const std::string paperProduct = Product::idOf(paper);
    model().page = Page::today(notesProduct);
    // Gone from the file, and the products read again without it (another program removed it, or the
    // look read a commit while the removal ran), by the time the removal looks at the page.
    db().deleteApp(*notes.id);
    // After this refresh the products list no longer has the app, so the removal cannot find its
    // product there and must still see that the open page belongs to it.
    rig.run(model().refresh());
    rig.run(model().removeApp(notes));
    // The start page then, the overview of the product left.
    EXPECT_EQ(model().page.untracked(), Page::today(paperProduct));
    EXPECT_FALSE(stored(Store::appStore, "111111"));
    EXPECT_TRUE(stored(Store::appStore, "222222"));
}

}  // namespace
