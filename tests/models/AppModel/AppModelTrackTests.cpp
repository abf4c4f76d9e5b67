// Tracking one keyword for one app: what the input must be, the App Store's countries, and the rows
// the database keeps afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;
using namespace std::chrono_literals;

namespace {

Runtime noDatabase() {
    throw std::runtime_error("disk I/O error");
}

// Runs a live model over a virtual clock and a scripted transport, so the day written to a row is
// known beforehand. The members depend on their order: the rig is built from the clock and the
// transport above it, and the queue and the model are references into the rig.
class TrackKeyword : public ::testing::Test {
  protected:
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(testvalues::at("2026-12-19 09:00:00.000"));
    // Nothing here asks a store: an unscripted request would fail the answer it is part of.
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    LiveAppModelRig rig{transport, clock, "keldra-track"};
    MainQueue& queue = rig.queue;
    std::shared_ptr<AppModel>& model = rig.model;
    // Has to be the day the clock starts on, because it is compared with the since day of each
    // written row.
    const Day today = Day{2026, 12, 19};

    // Needs the runtime of the fixture's own model; a model made with noDatabase has none to
    // dereference.
    QuorvelDatabase& db() { return *model->runtime()->db; }
    // Returns the app as the database hands it back, with the id that tracking needs.
    TrackedApp saved(Store store, const std::string& storeID) {
        return db().upsert(TrackedApp{std::nullopt, store, storeID, "Notes", true, {}});
    }

    // Turns the asynchronous call into a plain one: a wrapping coroutine puts the answer into
    // result while the queue runs until it is there. The model passed in may be another than the
    // fixture's, but it has to be on the same queue.
    AppModel::Outcome track(AppModel& on, const TrackedApp& app, const std::string& concept_,
                            const std::string& country, const std::string& language,
                            const std::string& phrase) {
        std::optional<AppModel::Outcome> result;
        // Captures nothing: the task and the place for its answer are parameters, so the coroutine
        // doesn't depend on the lambda object.
        auto wrapper = [](MainTask<AppModel::Outcome> inner,
                          std::optional<AppModel::Outcome>& out) -> MainTask<void> {
            out = co_await std::move(inner);
        };
        startOnMain(queue, wrapper(on.track(app, concept_, country, language, phrase), result));
        EXPECT_TRUE(queue.runUntil([&] { return result.has_value(); }, waitLimit));
        // Without an answer the expectation above has already failed, and the caller gets an
        // outcome that matches none of the expected ones.
        return result.value_or(AppModel::Outcome{"(never answered)", false});
    }
    // Finds the first row by app id and phrase text, whatever its market. That is enough as long
    // as a test tracks a text once for each app; the market is then checked on the row found.
    std::optional<TrackingRow> row(const TrackedApp& app, const std::string& text) {
        for (const TrackingRow& one : db().trackings())
            if (one.app.id == app.id && one.phrase.text == text)
                return one;
        return std::nullopt;
    }
};

TEST_F(TrackKeyword, WhatTheInputMustBeAndWhatIsWritten) {
    const TrackedApp phone = saved(Store::appStore, "42");
    const TrackedApp tablet = saved(Store::iPad, "42");
    const TrackedApp play = saved(Store::googlePlay, "com.notes");
    // Has no id, and gets the same answer as a model without a runtime.
    const TrackedApp unsaved{std::nullopt, Store::appStore, "43", "Draft", true, {}};
    const std::shared_ptr<AppModel> closed = makeAppModel(queue, noDatabase);
    const AppModel::Outcome noDB{Strings::Notice::noDatabase(), false};
    const AppModel::Outcome needs{Strings::Notice::trackNeeds(), false};
    const AppModel::Outcome unknownZZ{Strings::Notice::unknownCountry("zz"), false};
    const std::optional<Market> none;
    const auto done = [](const char* word, const char* country) {
        return AppModel::Outcome{Strings::Notice::tracked(word, country), true};
    };
    // Spelled out in full, so the wording is pinned down once; the other successes build theirs
    // through Strings::Notice::tracked.
    const AppModel::Outcome trackedFR{"Tracked: \u201cnotes\u201d (FR). First measurement at the next run.",
                                      true};

    // One row for each input as it might be typed. A set market means that a row must be written,
    // with the cleaned values: " FR " without a language becomes country fr and language fr, and
    // "en-GB" becomes en-gb, while the message shows the country in capitals. The one-letter
    // country is tried on Google Play, where no storefront is checked, so the length alone rejects
    // it.
    const struct {
        const char* what;
        bool noRuntime;
        const TrackedApp* app;
        std::string concept_, country, language, phrase;
        AppModel::Outcome outcome;
        std::optional<Market> market;  // where the tracked phrase is; none: nothing written
        std::string label, text;       // the stored concept label and phrase text
    } cases[] = {
        {"no runtime", true, &phone, "Notes", "fr", "", "notes", noDB, none, "", ""},
        {"an app without id", false, &unsaved, "Notes", "fr", "", "notes", noDB, none, "", ""},
        {"three letters: not a country, known or not", false, &phone, "Notes", "fra", "", "notes", needs,
         none, "", ""},
        {"one letter", false, &play, "Notes", " f ", "", "notes", needs, none, "", ""},
        {"a blank word", false, &phone, "Notes", "fr", "", " \t ", needs, none, "", ""},
        {"a blank meaning", false, &phone, "\u00a0", "fr", "", "notes", needs, none, "", ""},
        {"an App Store country without storefront", false, &phone, "Notes", " ZZ ", "", "notes", unknownZZ,
         none, "", ""},
        {"an iPad country without storefront", false, &tablet, "Notes", "zz", "", "notes", unknownZZ, none,
         "", ""},
        {"trimmed, lower-cased, the country as language", false, &phone, " Notes ", " FR ", "", "\tnotes ",
         trackedFR, Market::on(Store::appStore, "fr", "fr"), "Notes", "notes"},
        {"the language given", false, &tablet, "Notes", "gb", "en-GB", "notebook", done("notebook", "GB"),
         Market::on(Store::iPad, "gb", "en-gb"), "Notes", "notebook"},
        {"Google Play has no storefront to check", false, &play, "Rare", "zz", "", "rare words",
         done("rare words", "ZZ"), Market::googlePlay("zz", "zz"), "Rare", "rare words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, since the cases share one database and the rows of earlier
        // ones stay in it.
        const size_t before = db().trackings().size();
        // Even when the closed model is asked, the rows are counted in the fixture's database.
        EXPECT_EQ(track(c.noRuntime ? *closed : *model, *c.app, c.concept_, c.country, c.language, c.phrase),
                  c.outcome);
        if (!c.market) {
            EXPECT_EQ(db().trackings().size(), before);
            continue;
        }
        // Looked up by the cleaned text, so a phrase stored with its tab or blanks would not be
        // found.
        const std::optional<TrackingRow> written = row(*c.app, c.text);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->phrase.market, *c.market);
        EXPECT_EQ(written->concept_.label, c.label);
        EXPECT_EQ(written->since, today);
        // The model was refreshed from the database.
        EXPECT_EQ(model->appPhraseCounts.untracked().at(*c.app->id),
                  static_cast<int64_t>(db().trackings(*c.app->id).size()));
    }
}

TEST_F(TrackKeyword, AFailedTrackingKeepsWhatWasWrittenBefore) {
    // An id no app has: the concept and the phrase go in, the tracking row fails.
    const TrackedApp gone{int64_t{9999}, Store::appStore, "42", "Notes", true, {}};
    // The input itself is valid, so the call gets past the checks and fails while writing.
    const AppModel::Outcome outcome = track(*model, gone, "Notes", "us", "en", "notes");
    EXPECT_FALSE(outcome.succeeded);
    // An empty error text yields the fixed opening of the message, which the real message has to
    // share.
    const std::string prefix = Strings::Notice::trackFailed("");
    EXPECT_EQ(outcome.message.substr(0, prefix.size()), prefix);
    EXPECT_GT(outcome.message.size(), prefix.size());  // the error's own text follows
    EXPECT_TRUE(db().trackings().empty());
    // The concept and the phrase are not rolled back with the failed row: both remain, with the
    // market already worked out.
    const std::vector<Concept> concepts = db().concepts();
    ASSERT_EQ(concepts.size(), 1u);
    EXPECT_EQ(concepts[0].label, "Notes");
    const std::vector<Phrase> phrases = db().phrases();
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_EQ(phrases[0].text, "notes");
    EXPECT_EQ(phrases[0].market, Market::on(Store::appStore, "us", "en"));
}

}  // namespace
