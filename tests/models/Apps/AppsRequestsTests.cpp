// The apps page's requests through a server session: their parameter rules and failure texts, that a
// failing request changes nothing, the defaults they pass on, and what each sets before its task runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReportRow.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/AstroPreview.h"
#include "QuorvelModels/Apps/AppsPresenter.h"
#include "models/Apps/AppsSessionRig.h"
#include "models/Onboarding/OnboardingRig.h"
#include "support/TestPaths.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Outcome = ActionOutcome;

// Every property of the state, copied, so that two moments compare whole.
auto snapshot(const AppsState& state) {
    // make_tuple copies each value, so the tuple keeps the old moment even after the state moves
    // on. A property added to AppsState has to be listed here too, or a failing request could
    // change it and the comparison would still pass. The astro preview and outcome are reached
    // through the session's handle and are not part of this tuple.
    return std::make_tuple(
        state.reference.untracked(), state.message.untracked(), state.adding.untracked(),
        state.answers.untracked(), state.searching.untracked(), state.searchCountry.untracked(),
        state.addingFound.untracked(), state.removing.untracked(), state.removingID.untracked(),
        state.tracking.untracked(), state.trackMessage.untracked(), state.draftAdding.untracked(),
        state.draftMessage.untracked(), state.twinning.untracked(), state.linking.untracked(),
        state.rowMessageID.untracked(), state.rowMessage.untracked(), state.catalogue.untracked(),
        state.astroBusy.untracked());
}

// Builds a search result with its last two fields left empty. Requests name such a result by a
// store prefix and its storeID: "555" on the App Store is "ios:555", and "com.example.soup" on
// Google Play is "android:com.example.soup".
FoundApp foundApp(Store store, const std::string& storeID, const std::string& name) {
    return FoundApp{store, storeID, name, std::nullopt, {}};
}

// Sends each bad request to one shared session and compares the state once at the end. Sharing is
// sound because a failing request must leave nothing behind for the next case to meet.
TEST(AppsRequests, FailuresChangeNothing) {
    AppsSessionRig rig;
    const TrackedApp notes = rig.follow(Store::appStore, "1234567890", "Notes", true);
    const int64_t known = *notes.id;
    // One app is followed here, so an id 100 above it belongs to no row.
    const int64_t unknown = known + 100;
    // The table also fixes the order of the checks: an unknown id with the store "windows" fails
    // with "which app?", so the app is looked up before the store is judged. Codes are matched by
    // exact case, which is why "FR" and "IPAD" fail. An id has to be a JSON number that fits the
    // id's range: the known id written as a string fails, and so does 1e300, which is far beyond
    // int64_t.
    struct Case {
        const char* method;
        JSON params;
        std::string failure;
    } cases[] = {
        {"appsSearchCountry", JSON::object(), "appsSearchCountry: which?"},
        {"appsSearchCountry", {{"country", "zz"}, {"text", "Notes"}}, "appsSearchCountry: which?"},
        {"appsSearchCountry", {{"country", "FR"}, {"text", "Notes"}}, "appsSearchCountry: which?"},
        {"appsSearchCountry", {{"country", 33}}, "appsSearchCountry: which?"},
        {"appsAddFound", JSON::object(), "appsAddFound: which?"},
        {"appsAddFound", {{"id", "ios:404"}}, "appsAddFound: which?"},
        {"appsAddFound", {{"id", 404}}, "appsAddFound: which?"},
        {"appsRemove", JSON::object(), "appsRemove: which app?"},
        {"appsRemove", {{"id", unknown}}, "appsRemove: which app?"},
        {"appsRemove", {{"id", std::to_string(known)}}, "appsRemove: which app?"},
        {"appsRemove", {{"id", 1e300}}, "appsRemove: which app?"},
        {"appsTwin", {{"id", unknown}, {"store", "ipad"}}, "appsTwin: which app?"},
        {"appsTwin", {{"id", unknown}, {"store", "windows"}}, "appsTwin: which app?"},
        {"appsTwin", {{"store", "ipad"}}, "appsTwin: which app?"},
        {"appsTwin", {{"id", known}, {"store", "windows"}}, "appsTwin: which store?"},
        {"appsTwin", {{"id", known}, {"store", "IPAD"}}, "appsTwin: which store?"},
        {"appsTwin", {{"id", known}}, "appsTwin: which store?"},
        {"appsLink", {{"text", "https://apps.apple.com/app/id1234567890"}}, "appsLink: which app?"},
        {"appsLink", {{"id", unknown}, {"text", "1234567890"}}, "appsLink: which app?"},
        {"appsTrack", {{"phrase", "notes"}, {"country", "us"}}, "appsTrack: which app?"},
        {"appsTrack", {{"appID", std::to_string(known)}}, "appsTrack: which app?"},
        {"appsDraft", {{"name", "Soon"}}, "appsDraft: which store?"},
        {"appsDraft", {{"name", "Soon"}, {"store", "web"}}, "appsDraft: which store?"},
        {"astroRead", {{"name", "export.csv"}}, "astroRead: which file?"},
        {"astroRead", {{"name", "export.csv"}, {"text", 12}}, "astroRead: which file?"},
    };
    // With results on the page, "ios:404" fails because no result matches it and not because there
    // is nothing to look through. Google Play's entry is a noAnswer, so the lookup also has to
    // pass over a store without results.
    rig.state().answers = std::map<Store, StoreAnswer>{
        {Store::appStore, StoreAnswer::found({foundApp(Store::appStore, "555", "Soup")})},
        {Store::googlePlay, StoreAnswer::noAnswer()}};
    // Taken after the answers are put in place, since that assignment is itself a change of state.
    const auto before = snapshot(rig.state());
    for (const Case& test : cases) {
        // A failing reply has to lack "result" altogether, besides carrying the exact failure
        // text.
        const JSON reply = rig.send(test.method, test.params);
        EXPECT_FALSE(reply.contains("result")) << test.method << " " << test.params.dump();
        EXPECT_EQ(failureText(reply), test.failure) << test.method << " " << test.params.dump();
    }
    // Work that a refused request had wrongly started would show up late, so the session settles
    // before the state and the database are compared.
    rig.settle();
    // EXPECT_TRUE on the comparison tells that something changed but not which property. To find
    // it, compare the tuple's elements one by one.
    EXPECT_TRUE(snapshot(rig.state()) == before);
    EXPECT_EQ(rig.db().apps().size(), 1u);
}

// The answer lands in state.reference, and the request reports done whatever the text is.
// Surrounding spaces and line breaks are ignored, ten digits count as an App Store id while "1234"
// does not, and a text that is missing or is a JSON number reads as no reference instead of
// failing.
TEST(AppsRequests, TextReadsAsAReferenceOrNot) {
    struct Case {
        JSON params;
        bool reference;
    } cases[] = {
        {{{"text", "https://apps.apple.com/us/app/notes/id1234567890"}}, true},
        {{{"text", "  1234567890\n"}}, true},
        {{{"text", "https://play.google.com/store/apps/details?id=com.example.notes"}}, true},
        {{{"text", "com.example.notes"}}, true},
        {{{"text", "Notes"}}, false},
        {{{"text", "1234"}}, false},
        {{{"text", ""}}, false},
        {{{"text", 1234567890}}, false},
        {JSON::object(), false},
    };
    // One session serves all the cases, which works because the loop sets the flag before each
    // request.
    AppsSessionRig rig;
    for (const Case& test : cases) {
        // From the opposite value, so that each case shows its own answer.
        rig.state().reference = !test.reference;
        EXPECT_TRUE(isDone(rig.send("appsText", test.params))) << test.params.dump();
        EXPECT_EQ(rig.state().reference.untracked(), test.reference) << test.params.dump();
    }
}

// A text that reads as a reference starts an add, other text starts a search by name, and a blank
// or missing text starts neither, still answering done.
TEST(AppsRequests, AddStartsAnAddOrASearch) {
    struct Case {
        const char* what;
        JSON params;
        bool adding;
        bool searching;
    } cases[] = {
        {"an App Store link", {{"text", "https://apps.apple.com/us/app/notes/id1234567890"}}, true, false},
        {"an App Store id", {{"text", "1234567890"}, {"isMine", true}, {"label", "Mine"}}, true, false},
        {"an Android package", {{"text", "com.example.notes"}}, true, false},
        {"a name", {{"text", "Notes"}}, false, true},
        {"only spaces", {{"text", "  \t "}}, false, false},
        {"no parameters", JSON::object(), false, false},
    };
    for (const Case& test : cases) {
        // A new session for each case keeps the message and flags of one case from being taken for
        // the next one's.
        AppsSessionRig rig;
        EXPECT_TRUE(isDone(rig.send("appsAdd", test.params))) << test.what;
        // Both flags are read straight after the reply: the request raises them itself, before its
        // task has finished. Waiting first would find them cleared again.
        EXPECT_EQ(rig.state().adding.untracked(), test.adding) << test.what;
        EXPECT_EQ(rig.state().searching.untracked(), test.searching) << test.what;
        // Each busy flag is cleared once its operation has answered.
        EXPECT_TRUE(rig.until([&] {
            return !rig.state().adding.untracked() && !rig.state().searching.untracked();
        })) << test.what;
        // An add leaves a message and a search leaves none, so the expected value is the case's
        // own adding flag. Whether the add succeeded is not checked here, because no lookup reply
        // is scripted in this test.
        EXPECT_EQ(rig.state().message.untracked().has_value(), test.adding) << test.what;
    }
}

// The country is stored even when the text is blank or missing; the text decides just whether a
// search follows. An unknown country is refused outright, as the failure table shows.
TEST(AppsRequests, SearchCountrySetsTheCountryThenSearches) {
    struct Case {
        JSON params;
        bool searching;
    } cases[] = {
        {{{"country", "fr"}, {"text", "Notes"}}, true},
        {{{"country", "fr"}, {"text", "   "}}, false},
        {{{"country", "fr"}}, false},
    };
    for (const Case& test : cases) {
        AppsSessionRig rig;
        EXPECT_TRUE(isDone(rig.send("appsSearchCountry", test.params))) << test.params.dump();
        EXPECT_EQ(rig.state().searchCountry.untracked(), "fr") << test.params.dump();
        // The state's country() has to follow the chosen searchCountry, not some default.
        EXPECT_EQ(rig.state().country(), "fr");
        EXPECT_EQ(rig.state().searching.untracked(), test.searching) << test.params.dump();
        EXPECT_TRUE(rig.until([&] { return !rig.state().searching.untracked(); }));
        // A chosen country is never cleared.
        EXPECT_EQ(rig.state().searchCountry.untracked(), "fr");
    }
}

// The wanted app is the second result of the second store, so a lookup that stopped at the first
// store or at the first result of each would miss it.
TEST(AppsRequests, AddFoundTakesTheAppOfAnyStoresAnswer) {
    AppsSessionRig rig;
    const FoundApp play = foundApp(Store::googlePlay, "com.example.soup", "Soup");
    rig.state().answers = std::map<Store, StoreAnswer>{
        {Store::appStore, StoreAnswer::found({foundApp(Store::appStore, "555", "Soup")})},
        {Store::googlePlay,
         StoreAnswer::found({foundApp(Store::googlePlay, "com.example.other", "Other"), play})}};
    // One add from the results at a time: the second answers done and changes nothing.
    for (const JSON& reply : rig.sendTogether(
             {{"appsAddFound", {{"id", "android:com.example.soup"}}}, {"appsAddFound", {{"id", "ios:555"}}}}))
        EXPECT_TRUE(isDone(reply)) << reply.dump();
    // The flag holds the id of the result being added. It still names the first request's app,
    // which shows that the second one neither replaced it nor queued behind it.
    EXPECT_EQ(rig.state().addingFound.untracked(), "android:com.example.soup");
    EXPECT_TRUE(rig.until([&] { return !rig.state().addingFound.untracked(); }));
    // The message may tell of success or failure: no lookup is scripted, so this checks just that
    // the add reported its end.
    EXPECT_TRUE(rig.state().message.untracked().has_value());
}

// Both ways of adding, by text and from the results, have to carry isMine and label through to the
// stored row. A missing isMine, or one that is no boolean such as "yes", counts as false here,
// whereas a draft counts it as true.
TEST(AppsRequests, AddsPassTheOwnMarkAndTheLabel) {
    struct Case {
        const char* method;
        JSON params;
        bool isMine;
        std::optional<std::string> label;
    } cases[] = {
        {"appsAdd", {{"text", "1234567890"}}, false, std::nullopt},
        {"appsAdd", {{"text", "1234567890"}, {"isMine", true}, {"label", "Mine"}}, true, "Mine"},
        {"appsAdd", {{"text", "1234567890"}, {"isMine", "yes"}}, false, std::nullopt},
        {"appsAddFound", {{"id", "ios:1234567890"}}, false, std::nullopt},
        {"appsAddFound", {{"id", "ios:1234567890"}, {"isMine", true}, {"label", "Mine"}}, true, "Mine"},
    };
    for (const Case& test : cases) {
        AppsSessionRig rig;
        // The lookup has to answer with this app, or the add would fail and there would be no row
        // to check.
        rig.transport->script(lookupHost, {replyWith(lookupOf("1234567890", "Notes"))});
        // Needed by the appsAddFound cases, which find their app among the results. The appsAdd
        // cases start from the text instead, and the same set-up does them no harm.
        rig.state().answers = std::map<Store, StoreAnswer>{
            {Store::appStore, StoreAnswer::found({foundApp(Store::appStore, "1234567890", "Notes")})}};
        EXPECT_TRUE(isDone(rig.send(test.method, test.params))) << test.params.dump();
        EXPECT_TRUE(rig.until([&] {
            // The table mixes both methods and each raises its own flag, so the wait covers the
            // two of them.
            return !rig.state().adding.untracked() && !rig.state().addingFound.untracked();
        })) << test.params.dump();
        ASSERT_TRUE(rig.state().message.untracked().has_value()) << test.params.dump();
        EXPECT_TRUE(rig.state().message.untracked()->succeeded) << rig.state().message.untracked()->message;
        const std::vector<TrackedApp> apps = rig.db().apps();
        // ASSERT and not EXPECT, because apps[0] is read next and an empty list would make that
        // undefined behaviour.
        ASSERT_EQ(apps.size(), 1u) << test.params.dump();
        EXPECT_EQ(apps[0].storeID, "1234567890");
        EXPECT_EQ(apps[0].isMine, test.isMine) << test.params.dump();
        EXPECT_EQ(apps[0].label, test.label) << test.params.dump();
    }
}

// Removal goes in two steps: appsRemove puts the app in removing, and appsRemoveConfirm moves it
// on to removingID and starts the work. Each early confirm is checked through removingID, which
// stays empty when nothing was pending.
TEST(AppsRequests, RemovalWaitsForConfirmation) {
    AppsSessionRig rig;
    const TrackedApp notes = rig.follow(Store::appStore, "1234567890", "Notes", true);
    const TrackedApp soup = rig.follow(Store::googlePlay, "com.example.soup", "Soup", false);

    // Nothing pending: confirming does nothing.
    EXPECT_TRUE(isDone(rig.send("appsRemoveConfirm")));
    EXPECT_EQ(rig.state().removingID.untracked(), std::nullopt);

    // JSON numbers may carry a fraction, and it is cut off, not rounded: an id of 1 sent as 1.75
    // still picks app 1. Rounding would give 2, which is another app.
    EXPECT_TRUE(isDone(rig.send("appsRemove", {{"id", static_cast<double>(*notes.id) + 0.75}})));
    EXPECT_EQ(rig.state().removing.untracked(), notes);
    // A later choice replaces it; cancelling drops it.
    EXPECT_TRUE(isDone(rig.send("appsRemove", {{"id", *soup.id}})));
    EXPECT_EQ(rig.state().removing.untracked(), soup);
    EXPECT_TRUE(isDone(rig.send("appsRemoveCancel")));
    EXPECT_EQ(rig.state().removing.untracked(), std::nullopt);
    // After the cancel there is no choice left to confirm, so Soup has to survive this.
    EXPECT_TRUE(isDone(rig.send("appsRemoveConfirm")));
    EXPECT_EQ(rig.state().removingID.untracked(), std::nullopt);

    EXPECT_TRUE(isDone(rig.send("appsRemove", {{"id", *soup.id}})));
    EXPECT_TRUE(isDone(rig.send("appsRemoveConfirm")));
    // Confirming empties the pending choice at once, before the removal has ended. A second
    // confirm would then find nothing to act on.
    EXPECT_EQ(rig.state().removing.untracked(), std::nullopt);
    EXPECT_EQ(rig.state().removingID.untracked(), soup.id);
    EXPECT_TRUE(rig.until([&] { return !rig.state().removingID.untracked(); }));
    std::vector<std::string> left;
    for (const TrackedApp& app : rig.db().apps())
        left.push_back(app.storeID);
    // Comparing the whole list shows both that Soup is gone and that Notes, chosen first and then
    // replaced, was left alone.
    EXPECT_EQ(left, std::vector<std::string>{"1234567890"});
}

TEST(AppsRequests, TwinAndLinkMarkTheirRowUntilTheyEnd) {
    AppsSessionRig rig;
    const TrackedApp notes = rig.follow(Store::appStore, "1234567890", "Notes", true);
    // A followed app with a placeholder storeID, which gives appsLink a row to attach a real store
    // reference to.
    const TrackedApp draft = rig.follow(Store::googlePlay, "draft-soon", "Soon", true);

    // An empty link text starts nothing.
    EXPECT_TRUE(isDone(rig.send("appsLink", {{"id", *draft.id}, {"text", " \t"}})));
    EXPECT_TRUE(isDone(rig.send("appsLink", {{"id", *draft.id}})));
    // A blank or missing link text answers done and leaves linking empty, while a missing or
    // unknown id fails the request.
    EXPECT_EQ(rig.state().linking.untracked(), std::nullopt);

    // One twin offer and one link at a time on the whole page; the two run beside each other.
    const std::vector<JSON> replies = rig.sendTogether({
        {"appsTwin", {{"id", *notes.id}, {"store", "ipad"}}},
        {"appsTwin", {{"id", *notes.id}, {"store", "mac"}}},
        {"appsLink", {{"id", *draft.id}, {"text", "com.example.soon"}}},
        {"appsLink", {{"id", *notes.id}, {"text", "com.example.other"}}},
    });
    for (const JSON& reply : replies)
        EXPECT_TRUE(isDone(reply)) << reply.dump();
    // The twin mark joins the row's id and the store, so id 7 with "ipad" gives "7|ipad". It names
    // the first offer, which shows that the "mac" one was dropped although it too answered done.
    EXPECT_EQ(rig.state().twinning.untracked(), std::to_string(*notes.id) + "|ipad");
    // The link mark holds just the row's id. It stays on the draft, so the later link request for
    // Notes did not take over.
    EXPECT_EQ(rig.state().linking.untracked(), draft.id);

    EXPECT_TRUE(
        rig.until([&] { return !rig.state().twinning.untracked() && !rig.state().linking.untracked(); }));
    EXPECT_TRUE(rig.state().rowMessage.untracked().has_value());
    // Both operations write the same pair of row properties and may end in either order. The last
    // one to end keeps its message there, so either row is correct.
    EXPECT_TRUE(rig.state().rowMessageID.untracked() == notes.id ||
                rig.state().rowMessageID.untracked() == draft.id);
}

// Three ways out are told apart: an appID that is missing or no number fails the request, one that
// belongs to no followed app answers done and is logged, and a bad phrase is accepted first and
// refused later through trackMessage.
TEST(AppsRequests, TrackNeedsAFollowedApp) {
    AppsSessionRig rig;
    const TrackedApp notes = rig.follow(Store::appStore, "1234567890", "Notes", true);
    const Outcome earlier{"earlier", true};
    // An outcome already on the page makes a silent request visible: if this one wrote or cleared
    // anything, the value would differ at the end.
    rig.state().trackMessage = earlier;

    // An id of no followed app: done, nothing on the page, and the log says why.
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(
        isDone(rig.send("appsTrack", {{"appID", *notes.id + 100}, {"country", "us"}, {"phrase", "soup"}})));
    // GetCapturedStderr also ends the capture. It has to run before the next CaptureStderr, as
    // googletest allows one stderr capture at a time.
    EXPECT_NE(
        ::testing::internal::GetCapturedStderr().find("A keyword wasn\u2019t tracked: app " +
                                                      std::to_string(*notes.id + 100) + " is not followed"),
        std::string::npos);
    EXPECT_FALSE(rig.state().tracking.untracked());
    rig.settle();
    EXPECT_EQ(rig.state().trackMessage.untracked(), earlier);

    // The model checks the texts: a phrase of spaces comes back as its refusal.
    ::testing::internal::CaptureStderr();
    for (const JSON& reply : rig.sendTogether({
             {"appsTrack", {{"appID", *notes.id}, {"country", "us"}, {"phrase", "  "}}},
             {"appsTrack", {{"appID", *notes.id}, {"country", "us"}, {"phrase", "soup"}}},
         }))
        EXPECT_TRUE(isDone(reply)) << reply.dump();
    // The blank phrase holds the slot while its refusal is on the way, so the valid "soup" sent
    // with it is turned away and logged.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "A keyword wasn\u2019t tracked: the one before it is still being added"),
              std::string::npos);
    // The flag is up even for a phrase of spaces, because the refusal comes from the task and not
    // from the request itself.
    EXPECT_TRUE(rig.state().tracking.untracked());
    EXPECT_TRUE(rig.until([&] { return !rig.state().tracking.untracked(); }));
    ASSERT_TRUE(rig.state().trackMessage.untracked().has_value());
    EXPECT_FALSE(rig.state().trackMessage.untracked()->succeeded);
    // The second request was dropped: nothing was tracked.
    EXPECT_TRUE(rig.db().trackings().empty());

    // The same phrase that was dropped before is now accepted, so a refused request frees the slot
    // for the next one.
    EXPECT_TRUE(isDone(rig.send("appsTrack", {{"appID", *notes.id},
                                              {"concept", "Soup"},
                                              {"country", "us"},
                                              {"language", "en"},
                                              {"phrase", "soup"}})));
    EXPECT_TRUE(rig.until([&] { return !rig.state().tracking.untracked(); }));
    ASSERT_TRUE(rig.state().trackMessage.untracked().has_value());
    EXPECT_TRUE(rig.state().trackMessage.untracked()->succeeded)
        << rig.state().trackMessage.untracked()->message;
    EXPECT_EQ(rig.db().trackings().size(), 1u);
}

// What the page stores is held to what is drawn: a keyword's meaning, an app's name or label holding
// a direction override, a zero-width space, an escape or a line break is refused as a note is, and
// nothing is written.
TEST(AppsRequests, ATextHoldingWhatIsNotDrawnIsRefusedAndNothingStored) {
    // Five characters that are not drawn as text: a right-to-left override, a zero-width space, an
    // escape, a line separator and a line feed, set between ordinary letters.
    const std::string hidden = "K1x\u202E\u200B\x1b\u2028\ny";
    const std::string reason =
        "it holds a character that isn\u2019t shown (a control, direction or zero-width character)";
    AppsSessionRig rig;
    const TrackedApp notes = rig.follow(Store::appStore, "1234567890", "Notes", true);
    // Each round spoils one field and keeps the other valid, so the refusal can come from that
    // field alone.
    for (const char* field : {"concept", "phrase"}) {
        JSON params = {{"appID", *notes.id}, {"concept", "Soup"}, {"country", "us"}, {"phrase", "soup"}};
        params[field] = hidden;
        EXPECT_TRUE(isDone(rig.send("appsTrack", params))) << field;
        EXPECT_TRUE(rig.until([&] { return !rig.state().tracking.untracked(); }));
        ASSERT_TRUE(rig.state().trackMessage.untracked().has_value());
        EXPECT_EQ(*rig.state().trackMessage.untracked(),
                  (Outcome{"Couldn\u2019t track it: " + reason, false}))
            << field;
    }
    EXPECT_TRUE(rig.db().trackings().empty());
    // Concepts are checked besides trackings: a valid meaning must not stay behind when the phrase
    // next to it is refused.
    EXPECT_TRUE(rig.db().concepts().empty());

    EXPECT_TRUE(isDone(rig.send("appsDraft", {{"store", "ios"}, {"name", hidden}})));
    EXPECT_TRUE(rig.until([&] { return !rig.state().draftAdding.untracked(); }));
    EXPECT_EQ(rig.state().draftMessage.untracked(), (Outcome{"Couldn\u2019t add it: " + reason, false}));

    // The id ends in 1 and not in 0, so this app is not yet followed and the refusal cannot come
    // from its being a duplicate.
    EXPECT_TRUE(isDone(rig.send(
        "appsAdd",
        {{"text", "https://apps.apple.com/us/app/id1234567891"}, {"label", hidden}, {"isMine", true}})));
    EXPECT_TRUE(rig.until([&] { return !rig.state().adding.untracked(); }));
    EXPECT_EQ(rig.state().message.untracked(), (Outcome{"Couldn\u2019t add it: " + reason, false}));
    // The one row is Notes, followed at the start; neither the draft nor the labelled app was
    // added.
    EXPECT_EQ(rig.db().apps().size(), 1u);
    // No request went out, so the label is checked before the store is asked about the app.
    EXPECT_EQ(rig.transport->sends(), 0u);
}

// A draft reads isMine with true as its default: just a real JSON false turns it off, and the
// string "false" leaves it on.
TEST(AppsRequests, DraftIsTheUsersOwnUnlessSaidOtherwise) {
    struct Case {
        const char* what;
        JSON params;
        bool isMine;
    } cases[] = {
        {"no isMine", {{"store", "ios"}, {"name", "Soon"}}, true},
        {"isMine false", {{"store", "ios"}, {"name", "Soon"}, {"isMine", false}}, false},
        {"isMine that is no flag", {{"store", "ios"}, {"name", "Soon"}, {"isMine", "false"}}, true},
    };
    for (const Case& test : cases) {
        AppsSessionRig rig;
        // One at a time: the second is dropped.
        for (const JSON& reply : rig.sendTogether(
                 {{"appsDraft", test.params}, {"appsDraft", {{"store", "android"}, {"name", "Later"}}}}))
            EXPECT_TRUE(isDone(reply)) << test.what;
        EXPECT_TRUE(rig.state().draftAdding.untracked()) << test.what;
        EXPECT_TRUE(rig.until([&] { return !rig.state().draftAdding.untracked(); })) << test.what;
        ASSERT_TRUE(rig.state().draftMessage.untracked().has_value()) << test.what;
        EXPECT_TRUE(rig.state().draftMessage.untracked()->succeeded)
            << rig.state().draftMessage.untracked()->message;
        const std::vector<TrackedApp> apps = rig.db().apps();
        ASSERT_EQ(apps.size(), 1u) << test.what;
        // "ios" stands for the App Store. The single row being there, and not on Google Play,
        // shows that the first request won and "Later" was dropped.
        EXPECT_EQ(apps[0].store, Store::appStore) << test.what;
        EXPECT_EQ(apps[0].isMine, test.isMine) << test.what;
    }
}

// A blank or missing name answers done without raising draftAdding, so no task starts. This
// differs from a blank phrase in appsTrack, which is accepted and then refused with a message.
TEST(AppsRequests, BlankDraftNameAddsNothing) {
    AppsSessionRig rig;
    const Outcome earlier{"earlier", true};
    rig.state().draftMessage = earlier;
    for (const JSON& params : {JSON{{"store", "ios"}, {"name", " \t "}}, JSON{{"store", "android"}}}) {
        EXPECT_TRUE(isDone(rig.send("appsDraft", params))) << params.dump();
        EXPECT_FALSE(rig.state().draftAdding.untracked()) << params.dump();
    }
    rig.settle();
    // The earlier outcome still stands, so a blank name neither reports a refusal nor clears what
    // the page was showing.
    EXPECT_EQ(rig.state().draftMessage.untracked(), earlier);
    EXPECT_TRUE(rig.db().apps().empty());
}

}  // namespace

namespace {

std::string astroExport() {
    const Files::FileRead read =
        Files::read(std::filesystem::path(quorvel::testpaths::fixtures()) / "astro" / "export.csv");
    // EXPECT and not ASSERT, as googletest's ASSERT macros return without a value and cannot be
    // used in a function that returns a string. If the fixture cannot be read, the test is marked
    // failed and goes on.
    EXPECT_TRUE(read.wasRead());
    return read.contents;
}

// Walks the two ways out of a preview, cancel and import. One session is used throughout, so the
// second reading also shows that a cancel leaves the page ready for another file.
TEST(AppsRequests, ExportIsReadImportedOrDropped) {
    AppsSessionRig rig;
    // A lambda and not a stored value: each call reads the handle anew, so the checks after a
    // cancel or an import see the present preview.
    const auto preview = [&]() -> const std::optional<AstroPreview>& {
        return rig.handle().astroPreview().untracked();
    };
    EXPECT_TRUE(isDone(rig.send("astroRead", {{"text", astroExport()}})));
    EXPECT_TRUE(rig.state().astroBusy.untracked());
    EXPECT_TRUE(rig.until([&] { return !rig.state().astroBusy.untracked(); }));
    ASSERT_TRUE(preview().has_value());
    // The request gave no name, so the preview falls back to "astro.csv".
    EXPECT_EQ(preview()->file, "astro.csv");

    // Dropping the preview drops the outcome with it.
    rig.handle().astroOutcome() = ActionOutcome{"earlier", false};
    EXPECT_TRUE(isDone(rig.send("astroCancel")));
    EXPECT_EQ(preview(), std::nullopt);
    EXPECT_EQ(rig.handle().astroOutcome().untracked(), std::nullopt);

    EXPECT_TRUE(isDone(rig.send("astroRead", {{"text", astroExport()}, {"name", "exports/keywords.csv"}})));
    EXPECT_TRUE(rig.until([&] { return !rig.state().astroBusy.untracked(); }));
    ASSERT_TRUE(preview().has_value());
    // Just the last part of the name is kept: "exports/keywords.csv" becomes "keywords.csv".
    EXPECT_EQ(preview()->file, "keywords.csv");
    // The import takes no parameters and works on the preview read before it, so the reading has
    // to have ended first.
    EXPECT_TRUE(isDone(rig.send("astroImport")));
    EXPECT_TRUE(rig.state().astroBusy.untracked());
    EXPECT_TRUE(rig.until([&] { return !rig.state().astroBusy.untracked(); }));
    // Ending the import clears the preview and leaves the outcome in its place.
    EXPECT_EQ(preview(), std::nullopt);
    ASSERT_TRUE(rig.handle().astroOutcome().untracked().has_value());
    EXPECT_TRUE(rig.handle().astroOutcome().untracked()->succeeded);
}

// An export from anyone is held to the rules the typed texts are: a row whose keyword or app name
// holds a direction override or a zero-width space is left out, a note or a tag that does, alone; the
// preview names each with its line and the typed refusal's reason, the import stores nothing hidden
// and the rest of each row.
TEST(AppsRequests, AnExportsHiddenTextIsLeftOutNamedAndNeverStored) {
    const std::string csv =
        "App Name,App ID,Platform,Keyword,Store Domain,Note,Tags\n"
        "A,1234567,iphone,kw1,us,q1 fine note,\"fine, kept too\"\n"
        "A,1234567,iphone,kw2,us,q4 \u202Egnp.exe,t2\n"
        "A,1234567,iphone,kw3,us,\"q7 line\u2028second\x1b\",t3\n"
        "A,1234567,iphone,kw5\u200Bhidden,us,n5,t5\n"
        "A,1234567,iphone,kw6,us,n6,\"fine6, q3 \u202Eevil, ok6, more6\"\n"
        "App\u202E6,7654321,iphone,kw\u202E10,us,,\n";
    AppsSessionRig rig;
    EXPECT_TRUE(isDone(rig.send("astroRead", {{"text", csv}})));
    EXPECT_TRUE(rig.until([&] { return !rig.state().astroBusy.untracked(); }));
    ASSERT_TRUE(rig.handle().astroPreview().untracked().has_value());
    const AppsPresenter::Astro block = AppsPresenter::astro(*rig.model, false);
    ASSERT_TRUE(block.preview);
    EXPECT_EQ(block.preview->apps, "1 app: A (new, added as yours)");
    // Notes remain for kw1 and kw6, as those of kw2 and kw3 are dropped. Tags remain for kw1, kw2,
    // kw3 and kw6, since losing a note or one tag does not cost a row its others.
    EXPECT_EQ(block.preview->more, "the notes of 2 keywords \u00B7 tags on 4 keywords");
    EXPECT_EQ(
        block.preview->notes,
        std::vector<std::string>{
            "Left out: the note of line 3, the note of line 4, line 5, a tag of line 6 and line 7, as each "
            "holds a character that isn\u2019t shown (a control, direction or zero-width character)"});
    // Rows left out for hidden text are told in the notes and are not counted again as skipped.
    EXPECT_EQ(block.preview->skipped, std::nullopt);

    EXPECT_TRUE(isDone(rig.send("astroImport")));
    EXPECT_TRUE(rig.until([&] { return !rig.state().astroBusy.untracked(); }));
    ASSERT_TRUE(rig.handle().astroOutcome().untracked().has_value());
    EXPECT_EQ(*rig.handle().astroOutcome().untracked(),
              (ActionOutcome{"4 searches added for A: measured from the next run.", true}));
    std::vector<std::string> apps;
    for (const TrackedApp& app : rig.db().apps())
        apps.push_back(app.name);
    EXPECT_EQ(apps, std::vector<std::string>{"A"});
    // Each stored keyword with its note and tags.
    const KeywordNotes notes = NoteStore::keywordNotes(rig.db());
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> stored;
    // Notes and tags hang on the concept and not on the phrase, so each phrase reaches its own
    // through conceptID.
    for (const Phrase& phrase : rig.db().phrases()) {
        const KeywordNote note = notes.note(phrase.conceptID);
        stored[phrase.text] = {note.note, note.tags};
    }
    using Kept = std::pair<std::string, std::vector<std::string>>;
    // The map compares the whole store, so an extra keyword such as the hidden kw5 would fail it
    // as well. The tags of kw6 come back in alphabetical order, "fine6", "more6", "ok6", although
    // the file lists ok6 before more6.
    EXPECT_EQ(stored, (std::map<std::string, Kept>{
                          {"kw1", {"q1 fine note", {"fine", "kept too"}}},
                          {"kw2", {"", {"t2"}}},
                          {"kw3", {"", {"t3"}}},
                          {"kw6", {"n6", {"fine6", "more6", "ok6"}}},
                      }));
    EXPECT_EQ(rig.db().trackings().size(), 4u);
}

// A file past the rows read, as the page sends it, is refused as too large: it is an export all the
// same.
TEST(AppsRequests, AnExportPastTheRowsReadIsRefusedAsTooLarge) {
    AppsSessionRig rig;
    std::string tall = "App Name,App Id,Keyword,Store Domain\n";
    tall.reserve(tall.size() + (maxReportRows + 1) * 23);
    // The loop runs up to and including maxReportRows, which makes one row more than the limit.
    // The rows are alike because their number is what matters here.
    for (size_t row = 0; row <= maxReportRows; ++row)
        tall += "Notes,1234567,recipes,us\n";
    EXPECT_TRUE(isDone(rig.send("astroRead", {{"text", std::move(tall)}})));
    EXPECT_TRUE(rig.until([&] { return !rig.state().astroBusy.untracked(); }));
    // The file is refused whole: there is no preview of the first rows, just a failed outcome with
    // the import's own text.
    EXPECT_EQ(rig.handle().astroPreview().untracked(), std::nullopt);
    EXPECT_EQ(rig.handle().astroOutcome().untracked(), (ActionOutcome{Strings::Import::tooLarge(), false}));
}

TEST(AppsRequests, ACancelStopsTheExportsReadingAndTheNextFileIsTaken) {
    AppsSessionRig rig;
    std::string large = "App Name,App ID,Platform,Keyword,Store Domain,Popularity,Last Update,Note,Tags\n";
    // Each row has its own keyword, so the reading has 20000 different rows to go through and
    // cannot fold them into one.
    for (int row = 0; row < 20000; ++row)
        large += "Notes,1234567,iphone,word" + std::to_string(row) + ",us,40,,,core;main;extra\n";
    // The cancel comes before the reading's task has run at all.
    const std::vector<JSON> replies =
        rig.sendTogether({{"astroRead", JSON{{"text", large}}}, {"astroCancel", JSON::object()}});
    EXPECT_TRUE(isDone(replies[0]));
    EXPECT_TRUE(isDone(replies[1]));
    EXPECT_TRUE(rig.until([&] { return !rig.state().astroBusy.untracked(); }));
    rig.settle();
    // A cancelled reading is not a failure: it leaves no preview, no outcome and no message. These
    // are checked after settling, so a late result would be caught too.
    EXPECT_EQ(rig.handle().astroPreview().untracked(), std::nullopt);
    EXPECT_EQ(rig.handle().astroOutcome().untracked(), std::nullopt);
    EXPECT_EQ(rig.state().message.untracked(), std::nullopt);
    // A reading that was stopped must not leave a file behind in the session's temporary folder.
    EXPECT_TRUE(std::filesystem::is_empty(rig.temporary()));

    EXPECT_TRUE(isDone(rig.send("astroRead", {{"text", astroExport()}})));
    // The busy flag rises again, so the cancelled reading no longer holds the slot and this
    // request is not dropped.
    EXPECT_TRUE(rig.state().astroBusy.untracked());
    EXPECT_TRUE(rig.until([&] { return !rig.state().astroBusy.untracked(); }));
    ASSERT_TRUE(rig.handle().astroPreview().untracked().has_value());
    // The count is that of the rows read from the fixture export.csv and has to change along with
    // that file. It also shows that the preview belongs to this export and not to the cancelled
    // one.
    EXPECT_EQ(rig.handle().astroPreview().untracked()->export_->rows.size(), 9u);
}

}  // namespace
