/*
 * Checks a container that keeps one state object per type, makes it when first asked for and hands
 * it out by reference. The tests change a state through that reference, ask for the type again and
 * compare both contents and address. A type with default values needs no more than its name, while
 * one without a default constructor comes with a maker that returns a shared pointer.
 */
#include "QuorvelModels/Server/ScreenStates.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace quorvel;

namespace ScreenStatesTests {

struct Shown {
    bool shown = false;
    std::optional<std::string> key;
};

struct Width {
    double width = 0;
};

// A state with no default: made by its screen's own function.
class Named {
  public:
    explicit Named(std::string name) : name(std::move(name)) {}
    std::string name;
};

}  // namespace ScreenStatesTests

using namespace ScreenStatesTests;

TEST(ScreenStates, MakesAStateAtItsFirstUseAndFindsTheSameOneAgain) {
    ScreenStates states;
    Shown& first = states.of<Shown>();
    EXPECT_FALSE(first.shown);
    EXPECT_EQ(first.key, std::nullopt);
    first.shown = true;
    first.key = "12|true";
    Shown& again = states.of<Shown>();
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.shown);
    EXPECT_EQ(again.key, "12|true");
}

TEST(ScreenStates, EachTypeIsAStateOfItsOwn) {
    ScreenStates states;
    states.of<Shown>().shown = true;
    states.of<Width>().width = 512.5;
    EXPECT_TRUE(states.of<Shown>().shown);
    EXPECT_EQ(states.of<Width>().width, 512.5);
    // A second container starts from the defaults, so a state belongs to its container and is not
    // shared through its type.
    ScreenStates other;
    EXPECT_FALSE(other.of<Shown>().shown);
    EXPECT_EQ(other.of<Width>().width, 0);
}

TEST(ScreenStates, MakesAStateOnceWithTheMakerOfItsFirstUse) {
    ScreenStates states;
    int made = 0;
    const auto make = [&made] {
        ++made;
        return std::make_shared<Named>("overview");
    };
    Named& first = states.of<Named>(make);
    Named& again = states.of<Named>(make);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.name, "overview");
    // A later maker is not asked: the state was made.
    EXPECT_EQ(states.of<Named>([] { return std::make_shared<Named>("other"); }).name, "overview");
}

TEST(ScreenStates, KeepsAStateWhereItWasWhileOthersAreMade) {
    ScreenStates states;
    // Callers keep references across later requests, so adding two more types must not move the
    // first state.
    Shown* const first = &states.of<Shown>();
    states.of<Width>();
    states.of<Named>([] { return std::make_shared<Named>("niche"); });
    EXPECT_EQ(&states.of<Shown>(), first);
}
