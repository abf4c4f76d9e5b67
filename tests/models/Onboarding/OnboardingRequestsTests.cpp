// The first-run flow's requests through a server session: their checks and failure texts, the
// operation each one calls, the view request's first appearance and local-words facts, and the root
// mode while the flow is shown.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "QuorvelModels/Onboarding/OnboardingRequests.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "models/Onboarding/OnboardingRig.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Step = OnboardingStep;

// The first-run model over a real database, served by a session of the standard tables.
struct RequestRig : OnboardingRig {
    // The output is set through a static function, so it is shared by the whole process: two of
    // these rigs must not live at the same time, or the later one would take the lines of the
    // earlier. The handler captures this, so the rig must outlive its use.
    explicit RequestRig(std::optional<std::string> region = std::nullopt) : OnboardingRig(std::move(region)) {
        QuorvelServer::useOutput([this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    // The body of a destructor runs before the members are destroyed, so the handler that points
    // at lines and mutex is replaced while both still exist.
    ~RequestRig() { QuorvelServer::useStandardOutput(); }

    // Built on the model of the base rig, so what a request changes can be read back through
    // flow().
    std::shared_ptr<ServerSession> session =
        std::make_shared<ServerSession>(model, std::make_shared<ServerTables>(ScreenTables::standard()));
    // Guards lines, which the output handler fills and the tests read. It isn't recursive: hold it
    // only for a short look, and not while the session runs.
    std::mutex mutex;
    // Each line the session writes, as raw JSON text in the order of writing. Besides replies
    // there can be announcements of changes.
    std::vector<std::string> lines;
    int64_t nextID = 1;

    // Sends one request and answers its reply line.
    JSON send(const std::string& method, const JSON& params = JSON::object()) {
        // A new number for each request, so a reply can't be mistaken for that of an earlier
        // request.
        const int64_t id = nextID++;
        JSON line = {{"id", id}, {"method", method}};
        if (!params.empty())
            line["params"] = params;
        // Marks the end of the lines already there, so only those written from this request on are
        // searched.
        size_t before = 0;
        {
            std::lock_guard lock(mutex);
            before = lines.size();
        }
        // Runs without the lock: the output handler takes the same mutex for the reply line, and
        // holding it here would block the handler forever.
        run(session->handle(line.dump()));
        std::lock_guard lock(mutex);
        // Other lines may come between, so each new one is parsed and passed over unless it
        // carries this request's id.
        for (size_t i = before; i < lines.size(); ++i) {
            const JSON reply = JSON::parse(lines[i]);
            if (reply.contains("id") && reply["id"] == id)
                return reply;
        }
        // A missing reply ends the test with the method's name, instead of handing back an empty
        // value that a check might accept.
        throw std::runtime_error("no reply to " + method);
    }
    // For requests that should succeed. A failed one has "error" in place of "result", so the
    // tests of failures use send() and failureText().
    JSON result(const std::string& method, const JSON& params = JSON::object()) {
        return send(method, params)["result"];
    }
};

// The whole result of an action: it tells only that the request was carried out, so the tests read
// its effect from the flow.
const JSON doneReply = JSON::parse(R"({"done":true})");

// The failure text of a reply, or "" for a done reply.
std::string failureText(const JSON& reply) {
    // The error is a plain text and not an object with a code.
    return reply.contains("error") ? reply["error"].get<std::string>() : "";
}

// Each text starts with the method's name. A missing value, one of the wrong type and an unknown
// one all give the same text.
TEST(OnboardingRequests, ChecksAndTheirFailureTexts) {
    // The table also pins exact matching of codes: "FR" and "IOS" are refused where "fr" and "ios"
    // would be known. An id such as "ios:404" has the right form and fails because no result has
    // it.
    struct Case {
        const char* method;
        JSON params;
        std::string failure;
    } cases[] = {
        {"onboardingSearch", JSON::object(), "onboardingSearch: what?"},
        {"onboardingSearch", {{"query", 12}}, "onboardingSearch: what?"},
        {"onboardingSearchCountry", JSON::object(), "onboardingSearchCountry: which?"},
        {"onboardingSearchCountry", {{"country", "zz"}}, "onboardingSearchCountry: which?"},
        {"onboardingSearchCountry", {{"country", "FR"}}, "onboardingSearchCountry: which?"},
        {"onboardingCountry", {{"country", "xx"}, {"way", "add"}}, "onboardingCountry: which?"},
        {"onboardingCountry", {{"country", true}}, "onboardingCountry: which?"},
        {"onboardingKeyword", JSON::object(), "onboardingKeyword: which?"},
        {"onboardingKeyword", {{"id", "nothing"}}, "onboardingKeyword: which?"},
        {"onboardingRivalSearch", JSON::object(), "onboardingRivalSearch: what?"},
        {"onboardingRivalSearch", {{"query", JSON::array({"a"})}}, "onboardingRivalSearch: what?"},
        {"onboardingFollow", {{"store", "ios"}}, "onboardingFollow: which?"},
        {"onboardingFollow", {{"store", "web"}, {"id", "ios:1"}}, "onboardingFollow: which?"},
        {"onboardingFollow", {{"store", "ios"}, {"id", "ios:404"}}, "onboardingFollow: which?"},
        {"onboardingShowMore", JSON::object(), "onboardingShowMore: which store?"},
        {"onboardingShowMore", {{"store", "IOS"}}, "onboardingShowMore: which store?"},
        {"onboardingShowLess", JSON::object(), "onboardingShowLess: which store?"},
        {"onboardingMine", {{"id", "ios:1"}}, "onboardingMine: which?"},
        {"onboardingMine", {{"store", "ios"}, {"id", "ios:404"}}, "onboardingMine: which?"},
    };
    RequestRig rig;
    // Loads the flow from the database. It comes before the copies below, which would otherwise
    // hold the state before loading and differ for that reason alone.
    rig.run(rig.flow().noteData(rig.database()));
    // Copies and not references, so they keep the state from before the requests. One rig serves
    // the whole table, so a change by any refused request would still show at the end.
    const std::vector<std::string> countries = rig.flow().countries.untracked();
    const std::string searchCountry = rig.flow().searchCountry.untracked();
    for (const Case& test : cases) {
        const JSON reply = rig.send(test.method, test.params);
        // A refused request must not carry a result next to its error.
        EXPECT_FALSE(reply.contains("result")) << test.method << " " << test.params.dump();
        EXPECT_EQ(failureText(reply), test.failure) << test.method << " " << test.params.dump();
    }
    // Nothing changed.
    EXPECT_EQ(rig.flow().countries.untracked(), countries);
    // Refused queries, such as the number 12 or a list, must leave both query texts empty too.
    EXPECT_EQ(rig.flow().searchCountry.untracked(), searchCountry);
    EXPECT_EQ(rig.flow().query.untracked(), "");
    EXPECT_EQ(rig.flow().rivalQuery.untracked(), "");
}

// Only the exact text "remove" removes. No way at all, "Remove" with a capital and the number 1
// all add, and none of them is an error.
TEST(OnboardingRequests, CountryWays) {
    struct Case {
        const char* what;
        JSON params;
        bool chosen;
    } cases[] = {
        {"add", {{"country", "jp"}, {"way", "add"}}, true},
        {"no way", {{"country", "jp"}}, true},
        {"any other way", {{"country", "jp"}, {"way", "Remove"}}, true},
        {"a way that is no text", {{"country", "jp"}, {"way", 1}}, true},
        {"remove", {{"country", "jp"}, {"way", "remove"}}, false},
    };
    for (const Case& test : cases) {
        // A new rig for each case, so a country added by one can't make the next one pass. It is
        // destroyed at the end of each turn, before the next one takes over the output.
        RequestRig rig("fr");
        rig.run(rig.flow().noteData(rig.database()));
        // For "remove" the country must be there first, or its absence afterwards would prove
        // nothing.
        if (!test.chosen)
            rig.flow().addCountry("jp");
        // Checked before the list, so a refused request is reported as such and not only as a
        // wrong list.
        EXPECT_EQ(rig.result("onboardingCountry", test.params), doneReply) << test.what;
        const std::vector<std::string>& chosen = rig.flow().countries.untracked();
        EXPECT_EQ(std::find(chosen.begin(), chosen.end(), "jp") != chosen.end(), test.chosen) << test.what;
    }
}

// Changing the country alone must not start a search; that is left to onboardingSearch.
TEST(OnboardingRequests, SearchCountryOnlyChangesTheCountry) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    EXPECT_EQ(rig.result("onboardingSearchCountry", {{"country", "de"}}), doneReply);
    EXPECT_EQ(rig.flow().searchCountry.untracked(), "de");
    // Settles before looking, so a search that the request had started would have reached the
    // recorded calls by now.
    rig.settle();
    EXPECT_EQ(rig.flow().searching.untracked(), OnboardingModel::Searching::idle);
    EXPECT_TRUE(rig.search->calls().empty());
}

// The query is kept with its spaces and capitals, as the text field shows it.
TEST(OnboardingRequests, SearchSetsTheQueryAsTypedAndSearches) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    EXPECT_EQ(rig.result("onboardingSearch", {{"query", "  Habit Loop "}}), doneReply);
    EXPECT_EQ(rig.flow().query.untracked(), "  Habit Loop ");
    rig.settle();
    // Counted after settling. One request must give one run, however many terms and stores that
    // run asks.
    EXPECT_EQ(rig.flow().searchRun, 1);
    EXPECT_FALSE(rig.search->searchedTerms().empty());
    // The rivals have a query and a run count of their own, so this second search must not be
    // mistaken for a run of the first.
    EXPECT_EQ(rig.result("onboardingRivalSearch", {{"query", "Streaks"}}), doneReply);
    EXPECT_EQ(rig.flow().rivalQuery.untracked(), "Streaks");
    rig.settle();
    EXPECT_EQ(rig.flow().rivalRun, 1);
}

// The id is compared exactly, after the candidate's text was composed and lower-cased. The
// request's own id isn't brought into that form.
TEST(OnboardingRequests, KeywordIdIsTheComposedLowerCasedText) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    // "Café" with a decomposed e and a capital.
    const std::string text = "Cafe\u0301 Timer";
    // Set directly, so the test needs no search to have a suggestion.
    rig.flow().suggested = std::vector<KeywordCandidate>{{text, KeywordCandidate::Source::suggested("caf")}};
    // Three near misses: the raw text fails in both respects, the second only in being decomposed,
    // the third only in its capital. In UTF-8 "e" with U+0301 takes three bytes and U+00E9 takes
    // two, so texts that look the same still differ.
    for (const std::string& id : {text, std::string("cafe\u0301 timer"), std::string("Caf\u00e9 Timer")})
        EXPECT_EQ(failureText(rig.send("onboardingKeyword", {{"id", id}})), "onboardingKeyword: which?")
            << id;
    EXPECT_TRUE(rig.flow().ticked.untracked().empty());
    EXPECT_EQ(rig.result("onboardingKeyword", {{"id", "caf\u00e9 timer"}}), doneReply);
    // The tick is stored in the form of the id, not as the suggestion was written.
    EXPECT_EQ(rig.flow().ticked.untracked(), std::vector<std::string>{"caf\u00e9 timer"});
}

// Choosing an own app looks only at the app step's answers, while following also finds the answers
// of the rival search.
TEST(OnboardingRequests, MineAndFollowNameTheirApps) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    const FoundApp habits = found(Store::appStore, "1", "Habits");
    const FoundApp streaks = found(Store::appStore, "2", "Streaks");
    // Both answers are put in place directly, one app each, so every id belongs to exactly one of
    // the two searches.
    rig.flow().answers = std::map<Store, StoreAnswer>{{Store::appStore, StoreAnswer::found({habits})}};
    rig.flow().rivalAnswers = std::map<Store, StoreAnswer>{{Store::appStore, StoreAnswer::found({streaks})}};

    // The rival's id is not among the app step's results.
    EXPECT_EQ(failureText(rig.send("onboardingMine", {{"store", "ios"}, {"id", streaks.id()}})),
              "onboardingMine: which?");
    // The same request with an id from the app step's answers goes through, so the refusal above
    // was about where the id is found.
    EXPECT_EQ(rig.result("onboardingMine", {{"store", "ios"}, {"id", habits.id()}}), doneReply);
    EXPECT_TRUE(rig.flow().isMine(habits));

    // An app found only by the rival search can be followed.
    EXPECT_EQ(rig.result("onboardingFollow", {{"store", "ios"}, {"id", streaks.id()}}), doneReply);
    EXPECT_TRUE(rig.flow().isCompetitor(streaks));
    // The app was followed just above under "ios". With "android" the same id is refused, so the
    // store and the id have to fit together.
    EXPECT_EQ(failureText(rig.send("onboardingFollow", {{"store", "android"}, {"id", streaks.id()}})),
              "onboardingFollow: which?");
}

// "android" is the request's name for Google Play. The expanded stores are a set: show more puts
// the store in and show less takes it out again.
TEST(OnboardingRequests, ShowMoreAndLessTakeTheStore) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    EXPECT_EQ(rig.result("onboardingShowMore", {{"store", "android"}}), doneReply);
    EXPECT_EQ(rig.flow().expanded.untracked(), std::set<Store>{Store::googlePlay});
    EXPECT_EQ(rig.result("onboardingShowLess", {{"store", "android"}}), doneReply);
    EXPECT_TRUE(rig.flow().expanded.untracked().empty());
}

// These methods take nothing from the request, so they have no failure text of their own. Each
// must answer even where it has little to do.
TEST(OnboardingRequests, ActionsWithoutParametersAnswerDone) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    // The rest only makes sense while the flow is shown, so the test ends here if it isn't.
    ASSERT_TRUE(rig.flow().isShown());
    // All five are sent on the welcome step. The check after them still finds "welcome", so going
    // back from the first step stays there.
    for (const char* method : {"onboardingAddSuggested", "onboardingKeepSuggested",
                               "onboardingAddAllCountries", "onboardingChooseForMe", "onboardingBack"})
        EXPECT_EQ(rig.result(method), doneReply) << method;
    // The primary action on welcome moves to the app step.
    EXPECT_EQ(rig.result("onboarding")["step"], "welcome");
    EXPECT_EQ(rig.result("onboardingPrimary"), doneReply);
    EXPECT_EQ(rig.flow().step(), Step::app);
    // Leaving saves the step it was left at: the flow stood at the app step, so the progress reads
    // "skipped:app".
    EXPECT_EQ(rig.result("onboardingLater"), doneReply);
    EXPECT_FALSE(rig.flow().isShown());
    EXPECT_EQ(rig.savedProgress(), "skipped:app");
}

// With nothing in the database the flow is chosen over the main window, and the first view request
// records where the user is.
TEST(OnboardingRequests, AnEmptyDatabaseShowsTheFlowAtWelcome) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    EXPECT_EQ(rig.result("root"), JSON::parse(R"({"mode":"onboarding","drawn":false})"));
    // The view has a section named after its step, next to the step itself.
    const JSON view = rig.result("onboarding");
    EXPECT_EQ(view["step"], "welcome");
    EXPECT_TRUE(view.contains("welcome"));
    EXPECT_EQ(rig.savedProgress(), "at:welcome");
    EXPECT_TRUE(OnboardingRequests::state(*rig.session).appeared);
}

// Appearing can move the step and save it, so it must happen once for each showing and not at each
// view request.
TEST(OnboardingRequests, AppearedRunsOncePerShowing) {
    RequestRig rig;
    // A saved progress at the keywords step and no own app: appearing moves to the app step.
    rig.saveProgress("at:keywords");
    rig.run(rig.flow().noteData(rig.database()));
    EXPECT_EQ(rig.result("onboarding")["step"], "app");
    // The corrected step is saved as well, so the next start would begin at the app step.
    EXPECT_EQ(rig.savedProgress(), "at:app");

    // Put back at keywords: a second view request does not appear again.
    rig.flow().flow = OnboardingFlow{OnboardingProgress::at(Step::keywords)};
    EXPECT_EQ(rig.result("onboarding")["step"], "keywords");
    // A root request in the flow keeps the showing.
    EXPECT_EQ(rig.result("root")["mode"], "onboarding");
    // Without an own app, another appearance would have moved this back to the app step, as at the
    // start of the test.
    EXPECT_EQ(rig.result("onboarding")["step"], "keywords");

    // Leaving the flow and showing it again appears again.
    rig.result("onboardingLater");
    // Once the root has answered "main", the mark is gone, so a later showing counts as a new one.
    EXPECT_EQ(rig.result("root")["mode"], "main");
    EXPECT_FALSE(OnboardingRequests::state(*rig.session).appeared);
    // Asking for the view outside the flow gives null and must not set the mark, or the next real
    // showing would be taken for an old one.
    EXPECT_TRUE(rig.result("onboarding").is_null());
    EXPECT_FALSE(OnboardingRequests::state(*rig.session).appeared);
    // Shows the flow again from the welcome step, not from the step where it was left.
    EXPECT_EQ(rig.result("showIntroduction"), doneReply);
    EXPECT_EQ(rig.result("root")["mode"], "onboarding");
    EXPECT_EQ(rig.result("onboarding")["step"], "welcome");
    EXPECT_TRUE(OnboardingRequests::state(*rig.session).appeared);
}

// A skipped flow stays away after loading. The view request then only answers null: it neither
// marks an appearance nor overwrites the saved "skipped:countries".
TEST(OnboardingRequests, NullViewWhileTheMainWindowIsShown) {
    RequestRig rig;
    rig.saveProgress("skipped:countries");
    rig.run(rig.flow().noteData(rig.database()));
    EXPECT_TRUE(rig.result("onboarding").is_null());
    EXPECT_FALSE(OnboardingRequests::state(*rig.session).appeared);
    EXPECT_EQ(rig.savedProgress(), "skipped:countries");
    EXPECT_EQ(rig.result("root")["mode"], "main");
}

TEST(OnboardingRequests, TheRootChangeWatchFollowsTheFlow) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    // Starts the watch and lets it settle, so its first output is over before the lines are
    // cleared.
    rig.session->watchChanges();
    rig.settle();
    {
        // The lock is held only within these braces: the change below writes through the handler,
        // which needs the same mutex.
        std::lock_guard lock(rig.mutex);
        rig.lines.clear();
    }
    // Called on the model and not through a request, so there is no reply line and the line that
    // follows comes from the watch.
    rig.flow().setUpLater();
    rig.settle();
    // Held to the end of the test. The lock is declared after the rig, so it is released before
    // the rig and its mutex are destroyed.
    std::lock_guard lock(rig.mutex);
    ASSERT_FALSE(rig.lines.empty());
    EXPECT_NE(rig.lines.front().find("\"changed\""), std::string::npos) << rig.lines.front();
}

// The user's app tracking one keyword in the United States, copied into Germany and France.
void measureStepWithNeeds(RequestRig& rig) {
    // The app must be the user's own: without one, appearing moves the flow back to the app step
    // and the measure step isn't reached.
    const TrackedApp mine = rig.follow(Store::appStore, "101", "Zorbix: Calorie Counter", true);
    const Concept concept_ = rig.db().addConcept("calorie tracker");
    for (const Market& market :
         {Market::appStore("us", "en"), Market::appStore("de", "de"), Market::appStore("fr", "fr")}) {
        // The same English text goes into all three markets, which is what makes Germany and
        // France countries that may need a local word.
        const Phrase phrase = rig.db().addPhrase(*concept_.id, market, "calorie tracker");
        rig.db().track(*mine.id, *phrase.id, Day{2026, 12, 1});
    }
    // Saved before noteData, which reads it to decide where the flow begins.
    rig.saveProgress("at:measure");
    rig.run(rig.flow().noteData(rig.database()));
}

// Follows the facts through their life: read at the first view request, kept for the next ones,
// dropped when the sheet closes and then read again.
TEST(OnboardingRequests, LocalWordsFactsOnTheMeasureStep) {
    RequestRig rig;
    measureStepWithNeeds(rig);
    EXPECT_EQ(rig.result("onboarding")["step"], "measure");
    ASSERT_TRUE(OnboardingRequests::state(*rig.session).localWords);
    // The United States is missing although the keyword is tracked there too, as its text is
    // already in the language of that market. The expected list goes through the same sorting as
    // the facts, so the test doesn't fix an order itself.
    EXPECT_EQ(OnboardingRequests::state(*rig.session).localWords->countries,
              OnboardingCountries::sorted({"de", "fr"}));
    EXPECT_EQ(OnboardingRequests::state(*rig.session).localWords->quota, std::nullopt);

    // Kept across view requests: a quota remembered since is not read.
    AIQuotaStore::remember(rig.db(), AIQuota{7});
    // The quota of 7 is in the store by now, so an empty quota after this request shows that the
    // facts weren't read again.
    rig.result("onboarding");
    EXPECT_EQ(OnboardingRequests::state(*rig.session).localWords->quota, std::nullopt);

    // Closing the sheet while the flow is shown reads them again at the next view request.
    rig.handle().localWords =
        std::make_shared<LocalWordsModel>(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // Closing does two things: it clears the sheet's model and drops the session's facts. The
    // second lets the page show the quota left after the sheet was used.
    EXPECT_EQ(rig.result("localWordsClose"), doneReply);
    EXPECT_EQ(rig.handle().localWords.untracked(), nullptr);
    EXPECT_EQ(OnboardingRequests::state(*rig.session).localWords, std::nullopt);
    rig.result("onboarding");
    ASSERT_TRUE(OnboardingRequests::state(*rig.session).localWords);
    EXPECT_EQ(OnboardingRequests::state(*rig.session).localWords->quota, AIQuota{7});
}

// The facts belong to the measure step, so a view request at the welcome step must not gather
// them.
TEST(OnboardingRequests, NoLocalWordsFactsBeforeTheMeasureStep) {
    RequestRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    rig.result("onboarding");
    EXPECT_EQ(OnboardingRequests::state(*rig.session).localWords, std::nullopt);
    // Closing the sheet outside the measure step's facts changes nothing of them.
    EXPECT_EQ(rig.result("localWordsClose"), doneReply);
    EXPECT_EQ(OnboardingRequests::state(*rig.session).localWords, std::nullopt);
}

// A close request is answered as done even when no sheet is open, but it must then leave the facts
// alone and tell no observer.
TEST(OnboardingRequests, ClosingWithoutAnOpenSheetChangesNothing) {
    RequestRig rig;
    measureStepWithNeeds(rig);
    rig.result("onboarding");
    // The facts must be there first, or finding them unchanged at the end would mean nothing.
    ASSERT_TRUE(OnboardingRequests::state(*rig.session).localWords);
    bool announced = false;
    // The first function reads the value and so registers the observer; the second runs if it
    // changes. Assigning an empty model again could wake the page for nothing, which the flag
    // would show.
    Observation::track([&] { (void)rig.handle().localWords.get(); }, [&] { announced = true; });
    EXPECT_EQ(rig.result("localWordsClose"), doneReply);
    EXPECT_FALSE(announced);
    EXPECT_TRUE(OnboardingRequests::state(*rig.session).localWords);
}

// The facts outlast leaving the flow: neither onboardingLater nor a close request after it drops
// them from the session's state.
TEST(OnboardingRequests, FactsAreKeptWhenTheFlowIsNotShown) {
    RequestRig rig;
    measureStepWithNeeds(rig);
    rig.result("onboarding");
    ASSERT_TRUE(OnboardingRequests::state(*rig.session).localWords);
    rig.result("onboardingLater");
    // Makes sure that the close request below really comes while the flow is hidden.
    ASSERT_FALSE(rig.flow().isShown());
    EXPECT_EQ(rig.result("localWordsClose"), doneReply);
    EXPECT_TRUE(OnboardingRequests::state(*rig.session).localWords);
}

}  // namespace
