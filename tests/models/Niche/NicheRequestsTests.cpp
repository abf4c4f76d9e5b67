// The niche finder page's requests through the session: the view after the one load, the page
// state the page reports, the picker lists, and each action's failure and effect.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePageState.h"
#include "QuorvelModels/Niche/NicheRequests.h"
#include "support/LiveServerTest.h"
#include "support/ModelHandle.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The answer to a request line, without its id.
JSON answerOf(ServerRig& rig, const std::string& line) {
    // The first message is read as the answer below, so whatever earlier lines or the set-up sent
    // has to be cleared before this line is handled.
    rig.clear();
    rig.handle(line);
    const std::vector<JSON> messages = rig.messages();
    // A failed EXPECT lets the function run on, and gtest's ASSERT can't be used in a function
    // that returns a value. The check after it returns a null JSON, so an empty vector is never
    // indexed.
    EXPECT_GE(messages.size(), 1u) << line;
    if (messages.empty())
        return JSON();
    JSON message = messages[0];
    // With the id gone, a test can compare the whole message with one expected object, which also
    // proves that no other key came along.
    message.erase("id");
    return message;
}

// Inside the tests the bare name NicheRequests means this fixture, so the class under test has to
// be written quorvel::NicheRequests.
class NicheRequests : public LiveServerTest {
  protected:
    NicheRequests() : LiveServerTest("keldra-niche-requests") {}

    void SetUp() override {
        // The base set-up comes first because the two lines after it already work on the rig.
        LiveServerTest::SetUp();
        rig.handle().page = Page::niche();
        rig.serve();
    }
    JSON answer(const std::string& line) { return answerOf(rig, line); }
    // The pointer is followed without a check: call this only while the rig has a model.
    NicheModel& niche() { return *NicheModel::of(*rig.model); }
};

TEST_F(NicheRequests, TheViewIsAnsweredAfterTheOneLoadAndOnlyOnTheNichePage) {
    const JSON first = answer(R"({"id":1,"method":"niche"})");
    ASSERT_TRUE(first.contains("result"));
    EXPECT_EQ(first["result"]["title"], "Find a Niche");
    // Nothing is served between the request and this check, so the load has to be over by the time
    // the answer is read.
    EXPECT_TRUE(niche().loaded.untracked());
    rig.handle().page = Page::apps();
    rig.serve();
    // Away from the niche page the view is a null result and not an error, so the page can ask
    // without handling a failure.
    EXPECT_EQ(answer(R"({"id":2,"method":"niche"})"), JSON::parse(R"({"result":null})"));
}

TEST_F(NicheRequests, EachBadParameterFailsWithItsOwnText) {
    // The bad values are of several kinds: a missing parameter, a wrong type ("640" and "3" are
    // strings), a number out of range (a width of 0 or -3) and an unknown name. "Country" fails
    // because case counts, and 1e300 is a valid JSON number that no 64-bit integer can hold.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"id":1,"method":"nicheMap","params":{"width":0}})", "nicheMap: how wide?"},
        {R"({"id":1,"method":"nicheMap","params":{"width":-3}})", "nicheMap: how wide?"},
        {R"({"id":1,"method":"nicheMap","params":{"width":"640"}})", "nicheMap: how wide?"},
        {R"({"id":1,"method":"nicheList"})", "nicheList: which?"},
        {R"({"id":1,"method":"nicheList","params":{"which":"colour"}})", "nicheList: which?"},
        {R"({"id":1,"method":"nicheList","params":{"which":"Country"}})", "nicheList: which?"},
        {R"({"id":1,"method":"nicheChoose","params":{"country":"zz"}})", "nicheChoose: which?"},
        {R"({"id":1,"method":"nicheChoose","params":{"genre":1234}})", "nicheChoose: which?"},
        {R"({"id":1,"method":"nicheOpen","params":{"run":"3"}})", "nicheOpen: which run?"},
        {R"({"id":1,"method":"nicheToggle","params":{"ordinal":0}})", "nicheToggle: which?"},
        {R"({"id":1,"method":"nicheMove"})", "nicheMove: which way?"},
        {R"({"id":1,"method":"nicheMove","params":{"step":1e300}})", "nicheMove: which way?"},
    };
    for (const auto& [line, text] : cases)
        EXPECT_EQ(answer(line), JSON({{"error", text}})) << line;
    // A failed action still counts as the user acting.
    EXPECT_TRUE(quorvel::NicheRequests::state(*rig.session).asked);
}

TEST_F(NicheRequests, ThePageStateFollowsTheWidthAndThePointer) {
    // The width is kept as a fraction, not rounded. 512.5 has an exact binary form, so the plain
    // equality below holds.
    EXPECT_TRUE(answer(R"({"id":1,"method":"nicheMap","params":{"width":512.5}})")["result"].is_object());
    EXPECT_EQ(quorvel::NicheRequests::state(*rig.session).mapWidth, 512.5);
    // The order is split at its commas and each piece read strictly: 4, +7 and -2 are kept, while
    // the empty piece, x and " 9" with its leading space are dropped without failing the request.
    answer(R"({"id":2,"method":"nicheHover","params":{"inside":true,"order":"4,,x,+7,-2, 9"}})");
    EXPECT_EQ(quorvel::NicheRequests::state(*rig.session).frozen, (std::vector<int64_t>{4, 7, -2}));
    // Leaving clears the frozen order even though this line carries one.
    answer(R"({"id":3,"method":"nicheHover","params":{"inside":false,"order":"4"}})");
    EXPECT_FALSE(quorvel::NicheRequests::state(*rig.session).frozen);
    // An order is frozen again first; without this step the next check would pass merely because
    // the order was already clear.
    answer(R"({"id":4,"method":"nicheHover","params":{"inside":true,"order":"4,5"}})");
    answer(R"({"id":5,"method":"nicheHover","params":{"inside":true}})");
    EXPECT_FALSE(quorvel::NicheRequests::state(*rig.session).frozen);
}

TEST_F(NicheRequests, ThePickersAnswerTheirItemsAndThePicksApply) {
    const JSON countries =
        answer(R"({"id":1,"method":"nicheList","params":{"which":"country","query":"fra"}})");
    // The list is checked with ASSERT because the next line reads its first item.
    ASSERT_FALSE(countries["result"].empty());
    EXPECT_EQ(countries["result"][0], JSON::parse(R"({"id":"fr","text":"🇫🇷  France","indented":false})"));
    const JSON categories = answer(R"({"id":2,"method":"nicheList","params":{"which":"category"}})");
    // Without a query the list isn't narrowed: one item for each category.
    EXPECT_EQ(categories["result"].size(), NicheFinder::categories().size());

    // A fractional genre is cut, not rounded: 6014.9 picks 6014, where rounding would give 6015.
    EXPECT_EQ(answer(R"({"id":3,"method":"nicheChoose","params":{"genre":6014.9}})"),
              JSON::parse(R"({"result":{"done":true}})"));
    rig.serve();
    EXPECT_EQ(niche().genre.untracked(), 6014);
    // A known country wins over a category given with it; an unknown one lets the category through.
    answer(R"({"id":4,"method":"nicheChoose","params":{"country":"de","genre":6013}})");
    rig.serve();
    EXPECT_EQ(niche().country.untracked(), "de");
    // The genre is still the 6014 picked earlier, which shows that the 6013 sent along with the
    // country was ignored.
    EXPECT_EQ(niche().genre.untracked(), 6014);
    // Codes are matched by case, so "DE" is unknown and the genre 6013 applies. The country stays
    // "de" from the pick before.
    answer(R"({"id":5,"method":"nicheChoose","params":{"country":"DE","genre":6013}})");
    rig.serve();
    EXPECT_EQ(niche().genre.untracked(), 6013);
    EXPECT_EQ(niche().country.untracked(), "de");
}

TEST_F(NicheRequests, TheSelectionActionsAnswerDone) {
    // Something has to be selected first, or the check that nicheSelect without parameters clears
    // the selection would prove nothing.
    niche().select(3);
    EXPECT_EQ(answer(R"({"id":1,"method":"nicheSelect"})"), JSON::parse(R"({"result":{"done":true}})"));
    EXPECT_FALSE(niche().selected.untracked());
    EXPECT_EQ(answer(R"({"id":2,"method":"nicheStop"})"), JSON::parse(R"({"result":{"done":true}})"));
    // No run is stored by this test, yet 99 is a well-formed number: done means the request was
    // accepted, not that a run was found.
    EXPECT_EQ(answer(R"({"id":3,"method":"nicheOpen","params":{"run":99}})"),
              JSON::parse(R"({"result":{"done":true}})"));
    EXPECT_EQ(answer(R"({"id":4,"method":"nicheMove","params":{"step":-1}})"),
              JSON::parse(R"({"result":{"done":true}})"));
}

TEST_F(NicheRequests, SuggestingAnswersDoneAndAsksWhenAskingIsPossible) {
    // Nothing is shown yet: the ask returns at once and tells nothing.
    EXPECT_EQ(answer(R"({"id":1,"method":"nicheSuggest"})"), JSON::parse(R"({"result":{"done":true}})"));
    EXPECT_TRUE(quorvel::NicheRequests::state(*rig.session).asked);
    rig.serve();
    EXPECT_FALSE(niche().askingIdeas.untracked());
    EXPECT_FALSE(niche().ideasProblem.untracked());
}

TEST(NicheRequestsWithoutADatabase, EveryActionFailsWithItsName) {
    ServerRig rig;
    rig.start();
    // None of these lines has parameters, yet nicheMove answers "no database" and not "which
    // way?": the database is checked before the parameters.
    for (const std::string method : {"nicheChoose", "nicheOpen", "nicheStart", "nicheStop", "nicheSelect",
                                     "nicheToggle", "nicheMove", "nicheSuggest"})
        EXPECT_EQ(answerOf(rig, R"({"id":1,"method":")" + method + R"("})"),
                  JSON({{"error", method + ": no database"}}));
    EXPECT_EQ(answerOf(rig, R"({"id":2,"method":"niche"})"), JSON::parse(R"({"result":null})"));
}

}  // namespace
