#include "QuorvelCore/Base/Observation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace ObservationTests {

using namespace quorvel;

struct Model {
    ObservationRegistrar registrar;
    std::vector<std::string> steps;
    Observed<int> count{registrar, 0,
                        [this] { steps.push_back("observer " + std::to_string(count.untracked())); }};
    Observed<std::string> name{registrar, "a"};
    Observed<std::map<std::string, int>> table{registrar, {}};
    AlwaysObserved<std::vector<int>> list{registrar, {}};
};

struct Watch {
    int calls = 0;
    void arm(Model& model, const std::function<void()>& reads) {
        Observation::track(reads, [this, &model] {
            ++calls;
            model.steps.push_back("handler " + std::to_string(model.count.untracked()));
        });
    }
};

TEST(Observation, CallsOnceBeforeTheFirstChangeOfWhatWasRead) {
    Model model;
    Watch watch;
    watch.arm(model, [&] { (void)model.count.get(); });
    model.count = 1;
    model.count = 2;
    EXPECT_EQ(watch.calls, 1);
    // The handler saw the old value; the property's observer ran after the store, every time.
    EXPECT_EQ(model.steps, (std::vector<std::string>{"handler 0", "observer 1", "observer 2"}));
}

TEST(Observation, EqualAssignmentsAndUnreadPropertiesNotifyNobody) {
    Model model;
    Watch watch;
    watch.arm(model, [&] {
        (void)model.count.get();
        (void)model.table.get();
    });
    model.count = 0;
    model.table = {};
    model.name = "b";
    EXPECT_EQ(watch.calls, 0);
    EXPECT_EQ(model.steps, (std::vector<std::string>{"observer 0"}));
    model.table.mutate([](auto& table) { table.erase("missing"); });
    EXPECT_EQ(watch.calls, 1);
}

TEST(Observation, PropertiesWithoutEqualityNotifyOnEveryAssignment) {
    Model model;
    Watch watch;
    watch.arm(model, [&] { (void)model.list.get(); });
    model.list = {};
    EXPECT_EQ(watch.calls, 1);
}

TEST(Observation, AChangeOnAnotherThreadCallsTheHandlerThere) {
    Model model;
    std::thread::id caller;
    Observation::track([&] { (void)model.name.get(); }, [&] { caller = std::this_thread::get_id(); });
    std::thread::id changer;
    std::thread([&] {
        changer = std::this_thread::get_id();
        model.name = "z";
    }).join();
    EXPECT_EQ(caller, changer);
}

TEST(Observation, ATrackingRecordsOnlyItsOwnReadsAndCanBeArmedAgain) {
    Model model;
    int outer = 0, inner = 0;
    Observation::track(
        [&] {
            (void)model.count.get();
            Observation::track([&] { (void)model.name.get(); }, [&] { ++inner; });
            EXPECT_TRUE(Observation::isTracking());
        },
        [&] { ++outer; });
    EXPECT_FALSE(Observation::isTracking());
    model.name = "b";
    EXPECT_EQ(outer, 0);
    EXPECT_EQ(inner, 1);
    model.count = 5;
    EXPECT_EQ(outer, 1);

    // Re-armed after each call, the watch sees each later change once.
    int calls = 0;
    std::function<void()> arm = [&] {
        Observation::track([&] { (void)model.count.get(); }, [&] { ++calls; });
    };
    arm();
    model.count = 6;
    arm();
    model.count = 7;
    model.count = 8;
    EXPECT_EQ(calls, 2);
}

TEST(Observation, AChangeWhileTheReadsStillRunIsNotLost) {
    Model model;
    int calls = 0;
    std::thread::id reader = std::this_thread::get_id();
    Observation::track(
        [&] {
            (void)model.count.get();
            // Another thread's change between the read and the end of the reads.
            std::thread([&] { model.count = 9; }).join();
            (void)model.name.get();
        },
        [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::this_thread::get_id(), reader);
    model.name = "later";
    EXPECT_EQ(calls, 1);
}

}  // namespace ObservationTests
