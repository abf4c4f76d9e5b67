// "No network" told apart from "no such host": the runtime's transports ask the connectivity probe
// when a host cannot be found or reached, with the scripted transport and with the real curl
// transport in an empty network namespace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Web/ProbedTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/AccountRigs.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"

namespace ProbedTransportTests {

using namespace quorvel;
using quorvel::testing::replyFailure;
using quorvel::testing::ScopedVariable;
using quorvel::testing::ScriptedTransport;
using Code = TransportError::Code;

const std::string ascHost = "api.appstoreconnect.apple.com";

HTTPRequest get(const std::string& url) {
    HTTPRequest request;
    request.method = "GET";
    request.url = url;
    return request;
}

// The code the transport threw, or nothing when it answered.
std::optional<Code> failureOf(HTTPTransport& transport, const HTTPRequest& request) {
    // Only TransportError becomes a value. An exception of another type passes through and fails
    // the calling test, so it cannot be mistaken for an answer.
    try {
        (void)transport.send(request);
    } catch (const TransportError& error) {
        return error.code();
    }
    return std::nullopt;
}

// The client waits on the sleeper and also reads its time from it through the lambda, so waits and
// clock share one object. The lambda's own copy of the pointer keeps the sleeper alive while the
// client uses it.
ASCAccounts::Sight seenThrough(std::shared_ptr<HTTPTransport> transport) {
    auto sleeper = std::make_shared<VirtualSleeper>(now());
    return AppStoreConnectClient({"issuer", "KEY1", quorvel::testing::p256KeyPEM()}, std::move(transport),
                                 sleeper, [sleeper] { return sleeper->now(); })
        .sees("123");
}

TEST(ProbedTransport, AHostThatCannotBeFoundOrReachedIsOfflineOnlyWhenTheProbeFindsNoNetwork) {
    struct Case {
        Code failure;
        bool online;
        Code thrown;
        bool probed;
    };
    // The code changes only when the host is not found or not reached and the probe answers false:
    // cannotFindHost with false becomes notConnectedToInternet, with true it stays cannotFindHost.
    // timedOut keeps its code although the probe would have said false.
    const Case cases[] = {
        {Code::cannotFindHost, false, Code::notConnectedToInternet, true},
        {Code::dnsLookupFailed, false, Code::notConnectedToInternet, true},
        {Code::cannotConnectToHost, false, Code::notConnectedToInternet, true},
        {Code::cannotFindHost, true, Code::cannotFindHost, true},
        {Code::cannotConnectToHost, true, Code::cannotConnectToHost, true},
        {Code::timedOut, false, Code::timedOut, false},
        {Code::secureConnectionFailed, false, Code::secureConnectionFailed, false},
        {Code::cancelled, false, Code::cancelled, false},
    };
    for (const Case& c : cases) {
        auto inner = std::make_shared<ScriptedTransport>();
        inner->script(ascHost, {replyFailure(c.failure)});
        int probes = 0;
        ProbedTransport transport(inner, [&] {
            ++probes;
            return c.online;
        });
        EXPECT_EQ(failureOf(transport, get("https://" + ascHost + "/v1/apps")), c.thrown) << c.failure;
        // The counter starts at 0 for each row, so 1 means asked exactly once for this request,
        // not once per retry or reading.
        EXPECT_EQ(probes, c.probed ? 1 : 0) << c.failure;
    }
    // An answer, of any status, passes unasked.
    auto inner = std::make_shared<ScriptedTransport>();
    inner->script(ascHost, {{503, "busy"}});
    ProbedTransport transport(inner, [] {
        ADD_FAILURE() << "probed after an answer";
        return false;
    });
    EXPECT_EQ(transport.send(get("https://" + ascHost + "/v1/apps")).status, 503);
}

class RuntimeTransports : public ::testing::Test {
  protected:
    // Declared before paths because members are initialised in declaration order and paths is
    // built from home.path().
    TempFolder home{"keldra-probed"};
    DataPaths paths{home.path() / "data", home.path() / "data" / "logs"};
};

TEST_F(RuntimeTransports, WithoutANetworkADeveloperAccountClientSeesOfflineNotAFailedHost) {
    auto scripted = std::make_shared<ScriptedTransport>();
    // No network: every name lookup fails, the probe's included.
    scripted->script(ScriptedTransport::anyHost, {replyFailure(Code::cannotFindHost)});
    // The factory ignores both its arguments and returns the one scripted transport, so the
    // client's requests and the probe's follow the same script and land in the same list of sent
    // URLs.
    const Runtime offline =
        Runtime::live(paths, Calendar::utc(), 5, [scripted](double, double) { return scripted; });
    // The API host fails with cannotFindHost and the probe's own request fails too, so the client
    // is given notConnectedToInternet and reports "offline".
    EXPECT_EQ(seenThrough(offline.transports(30, 120)), ASCAccounts::Sight::unanswered("offline"));
    EXPECT_EQ(scripted->sentURLs().back(),
              "https://" + std::string(StoreHosts::connectivityCheck) + "/library/test/success.html");

    // Online, with only that host unknown: the failure stays the host's.
    scripted->script(std::string(StoreHosts::connectivityCheck), {{200, ""}});
    // The probe now gets its 200 while the API host still falls to the anyHost failure, so
    // cannotFindHost passes unchanged and reads as "unanswered".
    EXPECT_EQ(seenThrough(offline.transports(30, 120)), ASCAccounts::Sight::unanswered("unanswered"));
}

// Signal between the two tests below: the second sets it before starting a child process, and the
// first runs only where it is set.
constexpr const char* insideVariable = "KELDRA_TEST_IN_EMPTY_NETWORK";

// Runs in the namespace the test below makes; skipped anywhere else.
TEST_F(RuntimeTransports, InsideAnEmptyNetworkNamespace) {
    if (std::getenv(insideVariable) == nullptr)
        GTEST_SKIP() << "run by WithTheRealTransportInAnEmptyNetworkNamespaceOfflineReadsAsOffline";
    const std::shared_ptr<HTTPTransport> curl = Runtime::curlTransport(5, 10);
    // curl alone takes the failed lookup for a host it cannot find.
    const std::optional<Code> bare = failureOf(*curl, get("https://" + ascHost + "/v1/apps"));
    // Both codes are ones that make ProbedTransport ask its probe, so either will do as a
    // baseline. The message falls back to Code::unknown because an empty optional must not be
    // dereferenced.
    EXPECT_TRUE(bare == Code::cannotFindHost || bare == Code::cannotConnectToHost)
        << (bare ? *bare : Code::unknown);

    const Runtime runtime = Runtime::live(paths, Calendar::utc(), 5);
    EXPECT_EQ(failureOf(*runtime.transports(5, 10), get("https://" + ascHost + "/v1/apps")),
              Code::notConnectedToInternet);
    EXPECT_EQ(seenThrough(runtime.transports(5, 10)), ASCAccounts::Sight::unanswered("offline"));
}

TEST_F(RuntimeTransports, WithTheRealTransportInAnEmptyNetworkNamespaceOfflineReadsAsOffline) {
    const std::optional<std::filesystem::path> unshare = Linux::which("unshare");
    const std::optional<std::filesystem::path> self = Linux::ownExecutable();
    ASSERT_TRUE(self);
    std::optional<std::vector<std::string>> isolation;
    if (unshare) {
        // --net alone needs the privilege to make a network namespace; -rn also makes a user
        // namespace with the caller mapped to root, which can work for an ordinary user. The first
        // flags that run /bin/true with status 0 are kept.
        for (std::vector<std::string> flags :
             {std::vector<std::string>{"--net"}, std::vector<std::string>{"-rn"}}) {
            std::vector<std::string> trial = flags;
            trial.push_back("/bin/true");
            const std::optional<Linux::RunResult> tried = Linux::run(*unshare, trial);
            if (tried && tried->status == 0) {
                isolation = flags;
                break;
            }
        }
    }
    if (!isolation)
        GTEST_SKIP() << "unshare is missing or may not make a network namespace here";

    ScopedVariable inside(insideVariable, "1");
    std::vector<std::string> arguments = *isolation;
    arguments.push_back(self->string());
    // Keeps the child to the one inner test. Without the filter it would run this test as well and
    // start another child in turn.
    arguments.push_back("--gtest_filter=RuntimeTransports.InsideAnEmptyNetworkNamespace");
    const std::optional<Linux::RunResult> ran = Linux::run(*unshare, arguments, std::nullopt, 60);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->status, 0) << ran->output;
    // Status 0 is not enough, since googletest also exits with 0 when the test was skipped or the
    // filter matched nothing. The output must show one passed test and no skipped one.
    EXPECT_NE(ran->output.find("[  PASSED  ] 1 test"), std::string::npos) << ran->output;
    EXPECT_EQ(ran->output.find("SKIPPED"), std::string::npos) << ran->output;
}

}  // namespace ProbedTransportTests
