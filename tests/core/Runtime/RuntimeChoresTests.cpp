// The developer-account steps of the daily chores: the reviews of the user's own apps and the Apple
// Ads popularity, over a scripted transport and a secret store in a temporary home.
#include <gtest/gtest.h>

#include <unistd.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/AccountRigs.h"
#include "support/CapturedStream.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace {

using testing::ScopedVariable;
using testing::ScriptedTransport;

class DeveloperChores : public ::testing::Test {
  protected:
    TempFolder home{"keldra-chores"};
    ScopedVariable config{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    ScopedVariable data{"XDG_DATA_HOME", (home.path() / "data").string()};
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    // The chores pace their requests (the charts wait between countries): on a virtual clock those
    // waits pass at once.
    Runtime runtime = Runtime::live(
        DataPaths{home.path() / "data-folder", home.path() / "logs"}, Calendar::current(), 15,
        [this](double, double) -> std::shared_ptr<HTTPTransport> { return transport; },
        std::make_shared<VirtualSleeper>(now()));

    // The lines the chores write for the developer accounts.
    std::vector<std::string> choreLines() {
        Log::useStream(Log::Stream::standardError);
        CapturedStream errors(STDERR_FILENO);
        runtime.chores(runtime.today());
        std::vector<std::string> lines;
        std::string text = errors.text();
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            if (line.starts_with("Reviews:") || line.starts_with("Apple Ads:"))
                lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
};

TEST_F(DeveloperChores, TheReviewsOfTheUsersAppsAreReadAndCounted) {
    runtime.db->upsert(TrackedApp{std::nullopt, Store::appStore, "123", "Notes", true});
    Keychain::set(writeJSON(JSON(ASCCredentials{"issuer", "KEY1", testing::p256KeyPEM()})),
                  "appstoreconnect:KEY1");
    const JSON review = {
        {"id", "r1"},
        {"attributes", {{"rating", 5}, {"createdDate", "2025-01-01T00:00:00Z"}, {"body", "Nice"}}}};
    transport->script("api.appstoreconnect.apple.com",
                      {testing::replyWith(writeJSON(JSON{{"data", JSON::array({review, review})}}))});

    EXPECT_EQ(choreLines(), (std::vector<std::string>{"Reviews: 1 read for 1 apps"}));
}

TEST_F(DeveloperChores, AppleAdsKeysThatDoNotReadAreReportedAndNothingIsAsked) {
    Keychain::set("not the keys", "appleads");
    const std::vector<std::string> lines = choreLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Apple Ads: the keys couldn't be read: ")) << lines[0];
    EXPECT_EQ(transport->sends(), 0u);
}

TEST_F(DeveloperChores, WithoutKeysOrOwnAppsNoLineIsWritten) {
    runtime.db->upsert(TrackedApp{std::nullopt, Store::appStore, "456", "Rival", false});
    EXPECT_TRUE(choreLines().empty());
    // Other chores may look the rival's icon up; no developer account is asked.
    for (const HTTPRequest& request : transport->sent()) {
        EXPECT_NE(request.host(), "api.appstoreconnect.apple.com");
        EXPECT_NE(request.host(), "appleid.apple.com");
    }
}

}  // namespace
}  // namespace quorvel
