// The alert settings model over a scripted relay, and its view: the steps of the e-mail flow, what a
// failure leaves, the status line, and the actions of "alertsAct".
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Strings/AlertEmail.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/Alerts/AlertSettingsModel.h"
#include "QuorvelModels/Alerts/AlertsPresenter.h"
#include "support/MainAwait.h"
#include "support/MemoryHealthMarks.h"
#include "support/ScriptedTransport.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testing::awaitOnMain;
using quorvel::testing::MemoryHealthMarks;
using quorvel::testing::ScriptedReply;
using quorvel::testing::ScriptedTransport;
using testvalues::at;
using Model = AlertSettingsModel;

namespace {

// The one clock reading given to the client, the setup and the model. Read as UTC it is
// 1772719629, so the scripted expires_at of 1772720229 lies 600 seconds ahead and the code is
// still good.
const Instant nowAt = at("2026-03-05 14:07:09.000");

// A model wired to a scripted relay and in-memory marks. Members are built in declaration order,
// so marks must stay above settings, which is made from it; queue comes first and so outlives the
// model. Tests act through the presenter, then compare the view from email() with what settings
// has stored.
struct Rig {
    MainQueue queue;
    std::shared_ptr<MemoryHealthMarks> marks = std::make_shared<MemoryHealthMarks>();
    std::shared_ptr<ScriptedTransport> relay = std::make_shared<ScriptedTransport>();
    AlertEmailSettings settings{marks};
    std::shared_ptr<Model> model;

    // The token is "t" unless a test passes none or an empty one.
    explicit Rig(std::vector<std::string> apps = {"Pocket Ledger"},
                 std::optional<std::string> token = std::string("t")) {
        AlertEmailClient client{[token] { return token; }, std::string(64, '0'), relay,
                                Quorvel::version,          Quorvel::userAgent(), [] { return nowAt; }};
        model = std::make_shared<Model>(AlertEmailSetup{client, settings, [] { return nowAt; }}, settings,
                                        apps, "gb", [] { return nowAt; });
    }
    // Queues one reply, so it has to be called before the action that sends the request.
    void answer(int64_t status, std::string body) { relay->queue({ScriptedReply(status, std::move(body))}); }
    bool run(MainTask<void> task) { return awaitOnMain(queue, std::move(task)); }
    JSON email() const { return AlertsPresenter::email(*model); }
    // Runs the task the action starts inside the call, so a test can check its effects on the next
    // line. The result tells whether the action and its arguments were understood, not whether it
    // succeeded: "sendCode" with "nope" returns true and leaves a problem in the view.
    bool act(const std::string& action, std::optional<std::string> text = std::nullopt,
             std::optional<bool> on = std::nullopt, std::optional<std::string> topic = std::nullopt) {
        return AlertsPresenter::act(model, action, text, on, topic,
                                    [this](MainTask<void> task) { run(std::move(task)); });
    }
};

}  // namespace

// With no token of the service at hand nothing is sent, and the problem says what is missing and how
// to store it, not that the service misread a request.
TEST(AlertSettingsModel, ACodeAskedWithoutTheServicesTokenSaysTheTokenIsMissing) {
    // An absent token and an empty one must end alike.
    for (const std::optional<std::string>& token :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        Rig rig({"Pocket Ledger"}, token);
        ASSERT_TRUE(rig.act("add"));
        ASSERT_TRUE(rig.act("sendCode", "anna@example.com"));
        EXPECT_EQ(rig.relay->sends(), 0u);
        EXPECT_EQ(rig.email()["step"], "entering");
        const std::string problem = rig.email()["problem"].get<std::string>();
        // A find at position 0 that returns 0 is a prefix test. Only the start and the end of the
        // message are fixed here, as the command between them is not compared.
        EXPECT_EQ(
            problem.rfind("Connect this computer to Keldra\u2019s service to send e-mails: nothing was sent. "
                          "In a terminal, run ",
                          0),
            0u)
            << problem;
        EXPECT_NE(problem.find(" set-service-token and paste the service\u2019s token."), std::string::npos)
            << problem;
    }
}

// Walks one address through the whole flow on a single rig: noAddress, entering, codeSent,
// verified, then back to noAddress. Each part starts from the state the one before it left, and
// the relay's send count tells which actions reached it.
TEST(AlertSettingsModel, AnAddressIsConfirmedStepByStep) {
    Rig rig;
    EXPECT_EQ(rig.email()["step"], "noAddress");
    EXPECT_EQ(rig.email()["detail"], rig.email()["note"]);
    EXPECT_FALSE(rig.email().contains("masked"));
    ASSERT_TRUE(rig.act("add"));
    EXPECT_EQ(rig.email()["step"], "entering");

    // Text that is no address is turned down before the relay is asked: the count stays at 0 and
    // the step does not move.
    ASSERT_TRUE(rig.act("sendCode", "nope"));
    EXPECT_EQ(rig.email()["step"], "entering");
    EXPECT_TRUE(rig.email().contains("problem"));
    EXPECT_EQ(rig.relay->sends(), 0u);

    rig.answer(200, R"({"status":"code_sent","expires_at":1772720229,"tries":5})");
    // The spaces around the address are dropped, as the prompt checked below shows.
    ASSERT_TRUE(rig.act("sendCode", " anna@example.com "));
    EXPECT_EQ(rig.email()["step"], "codeSent");
    EXPECT_FALSE(rig.email().contains("problem"));
    EXPECT_EQ(rig.email()["editable"], true);
    EXPECT_EQ(rig.email()["detail"], Strings::AlertEmail::enterCode("anna@example.com"));

    // An incomplete code starts nothing; the sixth digit starts the check.
    ASSERT_TRUE(rig.act("code", "12 34"));
    // Spaces typed in the code are dropped: "12 34" is kept as four digits, two short of a check.
    EXPECT_EQ(rig.email()["code"], "1234");
    EXPECT_EQ(rig.relay->sends(), 1u);
    rig.answer(200, R"({"status":"verified"})");
    ASSERT_TRUE(rig.act("code", "12 34 56"));
    EXPECT_EQ(rig.relay->sends(), 2u);
    const JSON confirmed = rig.email();
    EXPECT_EQ(confirmed["step"], "verified");
    // Only the first letter and the domain stay readable.
    EXPECT_EQ(confirmed["masked"], "a•••@example.com");
    EXPECT_TRUE(confirmed.contains("done"));
    // The typed code is cleared once it has served.
    EXPECT_EQ(confirmed["code"], "");
    EXPECT_FALSE(confirmed["status"]["problem"].get<bool>());

    ASSERT_TRUE(rig.act("emailOn", std::nullopt, false));
    // Read from the settings as well as from the view, so a switch that only changed the display
    // would fail.
    EXPECT_FALSE(rig.settings.state().on);
    EXPECT_EQ(rig.email()["on"], false);

    // The relay fails the removal, which must not keep the address on this computer;
    // removalPending records that the relay has still to be told.
    rig.answer(500, "{}");
    ASSERT_TRUE(rig.act("remove"));
    EXPECT_EQ(rig.email()["step"], "noAddress");
    // The address is forgotten here whatever the relay says; the failure is told, not shown as a problem.
    EXPECT_TRUE(rig.settings.state().removalPending);
    EXPECT_TRUE(rig.email().contains("done"));
    EXPECT_FALSE(rig.email().contains("problem"));
}

// After a refusal the typed address stays in the field, so it can be sent again without retyping.
TEST(AlertSettingsModel, AFailedCodeRequestGoesBackToTheAddress) {
    Rig rig;
    rig.act("add");
    rig.answer(429, R"({"error":"start_limit"})");
    rig.act("sendCode", "anna@example.com");
    EXPECT_EQ(rig.email()["step"], "entering");
    EXPECT_EQ(rig.email()["address"], "anna@example.com");
    EXPECT_TRUE(rig.email().contains("problem"));
}

// The code prompt names the address the code went to, whole, whatever is typed in the field; only the
// confirmed address is masked.
TEST(AlertSettingsModel, TheCodePromptNamesTheWholeAddress) {
    const Instant later = nowAt + std::chrono::seconds(900);
    const struct {
        const char* name;
        Model::EmailStep step;
    } cases[] = {
        {"code sent", Model::CodeSent{"anna.berg@example.com", later, 5}},
        {"verifying", Model::Verifying{"anna.berg@example.com"}},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Differs from the address in the step, so a prompt built from the field would be caught.
        rig.model->typedAddress = "someone@else.org";
        rig.model->step = c.step;
        const JSON view = rig.email();
        EXPECT_EQ(view["detail"], Strings::AlertEmail::enterCode("anna.berg@example.com")) << c.name;
        EXPECT_EQ(view["detail"].get<std::string>().find("•"), std::string::npos) << c.name;
        EXPECT_FALSE(view.contains("masked")) << c.name;
    }
}

// A wrong code does not leave the codeSent step, even with no tries left. What changes is that the
// view is marked spent and the field is closed: with five tries editable was true, with 0 it is
// false.
TEST(AlertSettingsModel, AWrongCodeKeepsThePromptWithTheTriesLeft) {
    Rig rig;
    rig.act("add");
    rig.answer(200, R"({"status":"code_sent","expires_at":1772720229,"tries":5})");
    rig.act("sendCode", "anna@example.com");
    rig.answer(422, R"({"error":"wrong_code","tries_left":0})");
    rig.act("code", "000000");
    const JSON view = rig.email();
    EXPECT_EQ(view["step"], "codeSent");
    EXPECT_EQ(view["spent"], true);
    EXPECT_EQ(view["editable"], false);
    EXPECT_TRUE(view.contains("problem"));
}

TEST(AlertSettingsModel, TheBlocksSwitchesAndActions) {
    // With no apps the sample mail falls back to "Your App", and the country "gb" appears in its
    // subject as "GB".
    Rig rig(std::vector<std::string>{});
    const JSON block = AlertsPresenter::present(*rig.model, JSON(nullptr));
    EXPECT_EQ(block["topics"].size(), 5u);
    // The order of the topics matters to the tests here, which read dailyMoves at index 1.
    EXPECT_EQ(block["topics"][0]["id"], "storeProblems");
    EXPECT_EQ(block["topics"][4]["id"], "betterKeywords");
    EXPECT_EQ(block["mail"]["subject"], "\u201CAnother App\u201D now ranks for \u201CYour App\u201D in GB");
    EXPECT_FALSE(block.contains("inEnglish"));

    EXPECT_TRUE(rig.act("topic", std::nullopt, false, "dailyMoves"));
    EXPECT_FALSE(rig.settings.choices().sends(AlertTopic::dailyMoves));
    EXPECT_EQ(AlertsPresenter::present(*rig.model, JSON(nullptr))["topics"][1]["on"], false);
    EXPECT_TRUE(rig.act("notifications", std::nullopt, false));
    EXPECT_FALSE(rig.settings.choices().notifications);

    // Refused actions return false: a topic id in the wrong case, a switch without its on value,
    // an address or code without text, and an unknown name.
    EXPECT_FALSE(rig.act("topic", std::nullopt, true, "DailyMoves"));
    EXPECT_FALSE(rig.act("topic", std::nullopt, std::nullopt, "dailyMoves"));
    EXPECT_FALSE(rig.act("emailOn"));
    EXPECT_FALSE(rig.act("address"));
    EXPECT_FALSE(rig.act("code"));
    EXPECT_FALSE(rig.act("other"));
    EXPECT_TRUE(rig.act("refresh"));
}

// A switch or a step of the e-mail flow whose marks cannot be written says "Couldn't save: …", and
// the block goes on showing what is stored.
TEST(AlertSettingsModel, AChangeThatCannotBeSavedSaysSoAndTheBlockShowsWhatIsStored) {
    Rig rig;
    // Built from the same errno the marks will refuse with, so the whole message is compared,
    // cause included.
    const std::string unsaved = Strings::Notice::saveFailed(
        Strings::Errors::plain(FileError("write the temporary file for", "preferences.json", ENOSPC)));
    // Stays in force for each write until it is reset near the end of the test.
    rig.marks->refusing = ENOSPC;
    const auto shown = [&] { return AlertsPresenter::present(*rig.model, JSON(nullptr)); };

    // Still true, because the action was understood; the failed save shows only in the problem
    // line and in the switch staying on.
    EXPECT_TRUE(rig.act("topic", std::nullopt, false, "dailyMoves"));
    EXPECT_EQ(shown()["topics"][1]["on"], true);
    EXPECT_EQ(rig.email()["problem"], unsaved);
    EXPECT_TRUE(rig.act("notifications", std::nullopt, false));
    EXPECT_EQ(shown()["notifications"]["on"], true);
    EXPECT_TRUE(rig.settings.choices().sends(AlertTopic::dailyMoves));

    rig.act("add");
    // The relay accepts the request, but the new step cannot be stored, so the flow returns to
    // entering. The sending flag must drop as well, or the view would go on showing a request
    // under way.
    rig.answer(200, R"({"status":"code_sent","expires_at":1772720229,"tries":5})");
    rig.act("sendCode", "anna@example.com");
    EXPECT_EQ(rig.email()["step"], "entering");
    EXPECT_EQ(rig.email()["problem"], unsaved);
    EXPECT_EQ(rig.email()["sending"], false);

    // Once the marks can be written, a change is kept and the line goes.
    rig.marks->refusing.reset();
    // The very change that was refused above, now kept.
    EXPECT_TRUE(rig.act("topic", std::nullopt, false, "dailyMoves"));
    EXPECT_EQ(shown()["topics"][1]["on"], false);
    EXPECT_FALSE(rig.email().contains("problem"));
}
