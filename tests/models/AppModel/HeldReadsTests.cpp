// What a held page read was read over, and when it is shown again instead of read.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "QuorvelModels/AppModel/HeldReads.h"
#include "QuorvelModels/Overview/TodayPageScreen.h"
#include "support/Values.h"

namespace quorvel {
namespace {

const Instant readAt = testvalues::at("2025-03-10 09:00:00.000");

HeldReads::Over heldOver() {
    return HeldReads::Over{Page::today("p1"), 7, testvalues::day("2025-03-10"), 30, 2, 5};
}

TEST(HeldReads, AReadShowsAgainOnlyOverTheSameKey) {
    const TodayPageScreen screen;
    const HeldReads::Over held = heldOver();
    EXPECT_TRUE(held.showsAgainOver(held, readAt, screen));

    // Each member of the key on its own keeps the read from showing again.
    struct Case {
        std::string name;
        std::function<void(HeldReads::Over&)> change;
    };
    const std::vector<Case> cases = {
        {"another page", [](HeldReads::Over& over) { over.page = Page::today("p2"); }},
        {"another app", [](HeldReads::Over& over) { over.appID = 8; }},
        {"another day", [](HeldReads::Over& over) { over.day = testvalues::day("2025-03-11"); }},
        {"other keyword days", [](HeldReads::Over& over) { over.keywordDays = 90; }},
        {"a move in the outside files", [](HeldReads::Over& over) { over.outsideMoves = 3; }},
        {"another data generation", [](HeldReads::Over& over) { over.generation = 6; }},
    };
    for (const Case& test : cases) {
        HeldReads::Over now = heldOver();
        test.change(now);
        EXPECT_FALSE(held.showsAgainOver(now, readAt, screen)) << test.name;
    }
}

// A read the clock turns shows again up to the instant before its turn, whatever the key of the
// showing says of it; one the clock moves nothing of, at any later instant.
TEST(HeldReads, AReadTheClockTurnsShowsAgainOnlyBeforeItsTurn) {
    const TodayPageScreen screen;
    HeldReads::Over held = heldOver();
    EXPECT_TRUE(held.showsAgainOver(heldOver(), readAt + std::chrono::days(400), screen));

    held.turns = readAt + std::chrono::minutes(1);
    EXPECT_TRUE(held.showsAgainOver(heldOver(), readAt, screen));
    EXPECT_TRUE(held.showsAgainOver(heldOver(), held.turns - std::chrono::milliseconds(1), screen));
    EXPECT_FALSE(held.showsAgainOver(heldOver(), held.turns, screen));
    EXPECT_FALSE(held.showsAgainOver(heldOver(), held.turns + std::chrono::hours(1), screen));
}

TEST(HeldReads, ThePagesAreComparedByTheScreen) {
    const TodayPageScreen screen;
    // The today page's read shows the keyword table too, not the other way round.
    HeldReads::Over table = heldOver();
    table.page = Page::keywordTable();
    EXPECT_TRUE(heldOver().showsAgainOver(table, readAt, screen));
    EXPECT_FALSE(table.showsAgainOver(heldOver(), readAt, screen));

    // A page it shows again, over another data generation, is read again.
    table.generation = 6;
    EXPECT_FALSE(heldOver().showsAgainOver(table, readAt, screen));
}

}  // namespace
}  // namespace quorvel
