// The agent's relay sink: each notice goes to the log and to the webhook at the same time, and
// counts as delivered when either took it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "QuorvelCore/Alerts/RelaySink.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Log.h"
#include "support/CapturedStream.h"
#include "support/NoteRecorder.h"
#include "support/ScriptedTransport.h"
#include "support/WebhookRig.h"

namespace RelaySinkTests {

using namespace quorvel;
using namespace quorvel::testing;

// The host in this address is the one each test scripts its replies under, so the two have to
// change together.
const std::string slackAddress = "https://hooks.slack.com/services/T0/B0/x";

// A local sink that answers only once the webhook's request has gone out: a relay that ran its two
// sides one after the other would wait here until the bound.
class WaitsForTheWebhook final : public NotificationSink {
  public:
    // The flag is shared with the hook that raises it when the transport gets a request, so shared
    // ownership keeps it alive for both sides.
    explicit WaitsForTheWebhook(std::shared_ptr<std::atomic<bool>> requested)
        : requested_(std::move(requested)) {}
    bool post(const Note&) override {
        // Five seconds is a way out, not an expected wait: a relay that posted locally first would
        // use it all up and leave sawRequest false instead of hanging the test run.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!*requested_ && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The loop can end because the flag rose or because time ran out, so the flag is read once
        // more to tell the two apart.
        sawRequest = requested_->load();
        // Refusing the notice means that a delivered result in the test can come from the webhook
        // alone.
        return false;
    }
    // Atomic because post() can run on a different thread from the test that reads the result.
    std::atomic<bool> sawRequest = false;

  private:
    std::shared_ptr<std::atomic<bool>> requested_;
};

TEST(RelaySink, ANoticeReachesTheLogAndTheWebhookWithTheBodyTheChatExpects) {
    WebhookRig rig;
    rig.saveSecret(slackAddress);
    auto transport = std::make_shared<ScriptedTransport>();
    transport->script("hooks.slack.com", {replyStatus(200)});
    RelaySink sink(std::make_shared<LogSink>(), WebhookSender(rig.settings(), transport, 15, rig.now()));

    // Standard output is captured before the log is pointed at it, and the log goes back to
    // standard error before the checks, so the captured text holds just what this one post wrote.
    CapturedStream out(STDOUT_FILENO);
    Log::useStream(Log::Stream::standardOutput);
    const bool delivered = sink.post({"My App · App Store", "Down 5 places on <focus> & more"});
    Log::useStream(Log::Stream::standardError);

    EXPECT_TRUE(delivered);
    // The log gets the notice raw, while the Slack body below has the title between asterisks and
    // &, < and > written as entities. The \n there is the two-character JSON escape, not a real
    // line break.
    EXPECT_EQ(out.text(), "[note] My App · App Store: Down 5 places on <focus> & more\n");
    ASSERT_EQ(transport->sends(), 1u);
    const HTTPRequest sent = transport->sent().front();
    EXPECT_EQ(sent.url, slackAddress);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, R"({"text":"*My App · App Store*\nDown 5 places on &lt;focus&gt; &amp; more"})");
    // The sender takes its time from rig.now(), so the recorded moment can be compared exactly
    // with the rig's clock.
    EXPECT_EQ(rig.settings().status().sentAt, *rig.clock);
}

TEST(RelaySink, DeliveredWhenEitherSideTookTheNotice) {
    struct RelayCase {
        bool localDelivers;
        std::optional<int64_t> webhookStatus;  // nothing: no webhook saved
        bool delivered;
    };
    // Two local results times three webhook states (200, 500, none saved) give these six rows,
    // which is every combination.
    const std::vector<RelayCase> cases = {
        {false, 200, true},           {true, 500, true}, {true, std::nullopt, true}, {false, 500, false},
        {false, std::nullopt, false}, {true, 200, true},
    };
    for (const RelayCase& c : cases) {
        // A fresh rig for each row keeps a saved secret or a recorded status from leaking into the
        // next one.
        WebhookRig rig;
        auto transport = std::make_shared<ScriptedTransport>();
        if (c.webhookStatus) {
            rig.saveSecret(slackAddress);
            transport->script("hooks.slack.com", {replyStatus(*c.webhookStatus)});
        }
        auto local = std::make_shared<NoteRecorder>(c.localDelivers);
        RelaySink sink(local, WebhookSender(rig.settings(), transport, 15, rig.now()));
        // A row with no webhook is labelled 0, which sets it apart from the rows with 200 and 500.
        const std::string what =
            std::to_string(c.localDelivers) + " " + std::to_string(c.webhookStatus.value_or(0));

        EXPECT_EQ(sink.post({"Keldra", "Searches are blocked."}), c.delivered) << what;
        // The local side is asked exactly once in each row, even where the webhook alone would
        // have been enough.
        EXPECT_EQ(local->notes(), (std::vector<Note>{{"Keldra", "Searches are blocked."}})) << what;
        // The reverse holds too: a local success does not spare the webhook its request, and
        // without a saved webhook nothing is sent.
        EXPECT_EQ(transport->sends(), c.webhookStatus ? 1u : 0u) << what;
    }
}

TEST(RelaySink, RunsBothSidesAtOnce) {
    WebhookRig rig;
    rig.saveSecret(slackAddress);
    auto requested = std::make_shared<std::atomic<bool>>(false);
    auto local = std::make_shared<WaitsForTheWebhook>(requested);
    auto transport = std::make_shared<ScriptedTransport>();
    transport->script("hooks.slack.com", {replyStatus(200)});
    // The flag rises when the transport is handed the request, which is the moment the local sink
    // waits for.
    transport->onSend = [requested](const HTTPRequest&) { *requested = true; };
    RelaySink sink(local, WebhookSender(rig.settings(), transport, 15, rig.now()));

    EXPECT_TRUE(sink.post({"Keldra", "x"}));
    EXPECT_TRUE(local->sawRequest);
}

TEST(RelaySink, ADeadWebhookDelaysANoticeByAtMostItsTimeLimit) {
    WebhookRig rig;
    rig.saveSecret(slackAddress);
    auto local = std::make_shared<NoteRecorder>(false);
    auto silent = std::make_shared<ScriptedTransport>();
    silent->script("hooks.slack.com", {replyStalled()});
    // The limit is 0.2 seconds here. The three-second bound below leaves room for a slow machine,
    // yet would still catch a relay that waited out something like the 15 seconds used elsewhere.
    RelaySink sink(local, WebhookSender(rig.settings(), silent, 0.2, rig.now()));

    const auto start = std::chrono::steady_clock::now();
    // The local side refuses and the webhook stalls, so post() can answer false only after the
    // webhook's limit has run out.
    EXPECT_FALSE(sink.post({"Keldra", "x"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // The failure is already recorded when post() returns, so no waiting is needed before reading
    // it.
    EXPECT_EQ(rig.settings().status().failure, WebhookFailure::noAnswer());
    EXPECT_EQ(local->notes().size(), 1u);
}

}  // namespace RelaySinkTests
