/*
 * Exercises Observation::track, which runs a block of reads and then calls a handler once, ahead
 * of the first change to a property that block read. Each case builds its own Model, arms
 * trackings, changes properties and compares call counts. Model's observer and Watch's handler
 * append to the same list of steps, which lets a test see their order. Later cases hand track an
 * ObservedReads, which keeps the reads for recordAgain and must stay alive for the handler to be
 * called.
 */
#include "QuorvelCore/Base/Observation.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ObservationTests {

using namespace quorvel;

// Members are built in order, so registrar and steps have to stand above the properties: each
// property takes the registrar, and count's observer writes to steps.
struct Model {
    ObservationRegistrar registrar;
    std::vector<std::string> steps;
    // The observer runs on every assignment, even of an equal value: storing 0 over 0 still adds
    // "observer 0", though no tracking is told.
    Observed<int> count{registrar, 0,
                        [this] { steps.push_back("observer " + std::to_string(count.untracked())); }};
    Observed<std::string> name{registrar, "a"};
    Observed<std::map<std::string, int>> table{registrar, {}};
    AlwaysObserved<std::vector<int>> list{registrar, {}};
};

struct Watch {
    int calls = 0;
    // The handler holds this Watch and the model by reference, so both must outlive any change
    // that can still call it.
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
    // mutate compares nothing: erasing a missing key leaves the map as it was, yet the handler is
    // called.
    model.table.mutate([](auto& table) { table.erase("missing"); });
    EXPECT_EQ(watch.calls, 1);
}

TEST(Observation, PropertiesWithoutEqualityNotifyOnEveryAssignment) {
    Model model;
    Watch watch;
    watch.arm(model, [&] { (void)model.list.get(); });
    // An empty list replaces an empty list. With Observed this would count as equal and stay
    // silent.
    model.list = {};
    EXPECT_EQ(watch.calls, 1);
}

TEST(Observation, AChangeOnAnotherThreadCallsTheHandlerThere) {
    Model model;
    std::thread::id caller;
    Observation::track([&] { (void)model.name.get(); }, [&] { caller = std::this_thread::get_id(); });
    std::thread::id changer;
    // Joining before the comparison orders the thread's writes to caller and changer ahead of the
    // reads below.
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
            // The inner tracking takes the read of name for itself, so changing name later raises
            // inner and leaves outer at 0. Once it returns, the outer tracking is current again.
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
    // A tracking is spent after one call. Two armings therefore give two calls for three changes:
    // 6 and 7 are seen, 8 finds nothing armed.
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
    // The change to count has used up the tracking's single call by the time track returns, so the
    // later change of name adds nothing, although name was read too.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::this_thread::get_id(), reader);
    model.name = "later";
    EXPECT_EQ(calls, 1);
}

TEST(Observation, ReadsKeptFromOneTrackingAreRecordedAgainByALaterOne) {
    Model model;
    int first = 0, later = 0;
    ObservedReads kept;
    Observation::track(
        [&] {
            (void)model.count.get();
            (void)model.name.get();
        },
        [&] { ++first; }, kept);
    // One entry for each property read, count and name.
    EXPECT_EQ(kept.size(), 2u);
    // The later tracking runs none of the reads; it records the kept ones, and what it reads itself.
    Observation::track(
        [&] {
            Observation::recordAgain(kept);
            (void)model.table.get();
        },
        [&] { ++later; });
    // Both trackings depend on name, the second only through the kept reads, so a single change
    // calls each handler once.
    model.name = "b";
    EXPECT_EQ(first, 1);
    EXPECT_EQ(later, 1);

    // Outside any tracking, recording again does nothing.
    Observation::recordAgain(kept);
    EXPECT_FALSE(Observation::isTracking());
}

TEST(Observation, ReadsRecordedAgainAfterTheirPropertyChangedWaitForTheNextChange) {
    Model model;
    ObservedReads kept;
    int calls = 0;
    // This handler does nothing; the tracking is there to fill kept. Its call is spent by the
    // change to 1, yet the kept read can still be recorded.
    Observation::track([&] { (void)model.count.get(); }, [] {}, kept);
    model.count = 1;  // before the later tracking: it already knows the new value
    Observation::track([&] { Observation::recordAgain(kept); }, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    model.count = 2;
    EXPECT_EQ(calls, 1);
}

TEST(Observation, DroppedReadsEndTheirTrackingsCallBack) {
    Model model;
    int calls = 0;
    {
        // The handler lives no longer than kept: leaving the block before count changes is what
        // holds calls at 0.
        ObservedReads kept;
        Observation::track([&] { (void)model.count.get(); }, [&] { ++calls; }, kept);
    }
    model.count = 3;
    EXPECT_EQ(calls, 0);

    // Replaced by the reads of another tracking, the first one's call back ends too.
    ObservedReads kept;
    int second = 0;
    Observation::track([&] { (void)model.count.get(); }, [&] { ++calls; }, kept);
    // Passing the same kept again drops the read of count, so only the change of name is reported.
    Observation::track([&] { (void)model.name.get(); }, [&] { ++second; }, kept);
    model.count = 4;
    model.name = "c";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(second, 1);
}

TEST(Observation, APropertyLeftOutIsRecordedByNoTrackingOfItsReads) {
    Model model;
    int calls = 0;
    ObservedReads kept;
    Observation::track(
        [&] {
            Observation::leavingOut(&model.count, [&] {
                (void)model.count.get();
                (void)model.name.get();
                // Nor by a tracking inside it, nor when recorded again there.
                Observation::track([&] { (void)model.count.get(); }, [&] { ++calls; });
            });
            (void)model.table.get();
        },
        [&] { ++calls; }, kept);
    // name and table are kept, count is not. The nested tracking recorded nothing either, so
    // setting count to 1 calls neither handler.
    EXPECT_EQ(kept.size(), 2u);
    model.count = 1;
    EXPECT_EQ(calls, 0);
    model.name = "d";
    EXPECT_EQ(calls, 1);

    // Outside the call, the property is recorded again.
    Observation::track([&] { (void)model.count.get(); }, [&] { ++calls; });
    model.count = 2;
    EXPECT_EQ(calls, 2);
}

TEST(Observation, AFailedTrackingStillKeepsWhatItRead) {
    Model model;
    ObservedReads kept;
    int calls = 0;
    // The exception must come out of track unchanged, with the read made before the throw already
    // stored in kept and usable by recordAgain.
    EXPECT_THROW(Observation::track(
                     [&] {
                         (void)model.name.get();
                         throw std::runtime_error("no view");
                     },
                     [&] { ++calls; }, kept),
                 std::runtime_error);
    EXPECT_EQ(kept.size(), 1u);
    int later = 0;
    Observation::track([&] { Observation::recordAgain(kept); }, [&] { ++later; });
    model.name = "e";
    EXPECT_EQ(later, 1);
}

}  // namespace ObservationTests
