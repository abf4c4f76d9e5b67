// The models are changed on their main thread only: in every test of this program a change off it
// fails the test that made it, and the check itself is shown here.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/ObservationOwner.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "support/ServerRig.h"

namespace quorvel {
namespace {

void failTheTest() {
    ADD_FAILURE() << "a model was changed off its main thread";
}

class StrayChangesFail : public ::testing::Environment {
  public:
    void SetUp() override { ObservationOwner::onStrayChange(failTheTest); }
    void TearDown() override { ObservationOwner::onStrayChange(nullptr); }
};

::testing::Environment* const strayChangesFail = ::testing::AddGlobalTestEnvironment(new StrayChangesFail);

TEST(ModelThread, AChangeOffTheMainThreadIsReportedAndOneOnItIsNot) {
    std::atomic<int> stray = 0;
    ObservationOwner::onStrayChange([&stray] { ++stray; });
    MainQueue queue;
    auto model = makeAppModel(queue, []() -> Runtime { throw std::runtime_error("no database"); });
    model->notice = "on the main thread";
    EXPECT_EQ(stray, 0);
    std::thread([&] { model->notice = "off it"; }).join();
    EXPECT_EQ(stray, 1);
    // The onboarding model is bound the same way, to the thread that makes it.
    model->onboarding().query = "on the main thread";
    EXPECT_EQ(stray, 1);
    std::thread([&] { model->onboarding().query = "off it too"; }).join();
    EXPECT_EQ(stray, 2);
    ObservationOwner::onStrayChange(failTheTest);
}

TEST(ModelThread, AnEntryPointReachedOffTheMainThreadIsReported) {
    testing::ServerRig rig;
    rig.start();
    const ServerRequest request = *ServerRequest::decode(R"({"id":7,"method":"hello"})");
    struct Case {
        std::string what;
        std::function<void()> touch;
    };
    const std::vector<Case> cases{
        {"the shown product read", [&] { (void)rig.model->shownProduct(); }},
        {"a request answered", [&] { rig.session->done(request); }},
        {"a request failed", [&] { rig.session->fail(request, "hello: which?"); }},
        {"a line handled",
         [&] {
             MainQueue serving;  // the thread's own queue, as a second main thread would have
             testing::awaitOnMain(serving, rig.session->handle("{}"));
         }},
    };
    for (const Case& c : cases) {
        std::atomic<int> stray = 0;
        ObservationOwner::onStrayChange([&stray] { ++stray; });
        c.touch();
        EXPECT_EQ(stray, 0) << c.what << " on the main thread";
        std::thread(c.touch).join();
        EXPECT_EQ(stray, 1) << c.what << " off it";
    }
    ObservationOwner::onStrayChange(failTheTest);
}

}  // namespace
}  // namespace quorvel
