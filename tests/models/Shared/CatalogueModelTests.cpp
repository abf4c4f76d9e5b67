// The developer catalogue chooser: its filter and its ticks.
#include <gtest/gtest.h>

#include "QuorvelModels/Shared/CatalogueModel.h"
#include "QuorvelModels/Shared/FollowState.h"

using namespace quorvel;

namespace {

// Sets the three fields the filter and the ticks depend on here; the others keep their defaults.
CatalogueApp app(Store store, std::string storeID, std::string name) {
    CatalogueApp made;
    made.store = store;
    made.storeID = std::move(storeID);
    made.name = std::move(name);
    return made;
}

// Keeps order and repeats, so an app returned twice shows up twice in a comparison.
std::vector<std::string> names(const std::vector<CatalogueApp>& apps) {
    std::vector<std::string> result;
    for (const CatalogueApp& a : apps)
        result.push_back(a.name);
    return result;
}

// The three apps differ in what a filter has to cope with: an accent in the name, capitals inside
// a store id, and plain digits.
const CatalogueApp cafe = app(Store::appStore, "1234567", "Café Tracker");
const CatalogueApp notes = app(Store::googlePlay, "com.Example.Notes", "Notes");
const CatalogueApp timer = app(Store::appStore, "9990001", "Timer");

CatalogueList list(std::vector<CatalogueApp> apps) {
    CatalogueList made;
    made.apps = std::move(apps);
    return made;
}

}  // namespace

// A filter of nothing but white space shows the whole list. "CAFÉ" finds its app once case and
// accent are folded, "4567" matches in the middle of the id 1234567, and "example" finds
// com.Example.Notes because the id is lower-cased first.
TEST(CatalogueModel, TheFilterMatchesFoldedNamesOrLowerCasedStoreIDs) {
    CatalogueModel model({}, false, {});
    const CatalogueList all = list({cafe, notes, timer});
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {" \n\t", {"Café Tracker", "Notes", "Timer"}},
        {"cafe", {"Café Tracker"}},
        {"CAFÉ", {"Café Tracker"}},
        {"4567", {"Café Tracker"}},
        {"example", {"Notes"}},
        {"999", {"Timer"}},
        {"zzz", {}},
    };
    // One model serves every case, so shown() has to follow the current filter and keep nothing
    // from the case before.
    for (const auto& [filter, shown] : cases) {
        model.filter = filter;
        EXPECT_EQ(names(model.shown(all)), shown) << filter;
    }
}

// The first constructor argument holds the ids of apps already here, the third the ticks to start
// with. Toggling an app already here does nothing, while toggling another app twice brings it back
// to unticked.
TEST(CatalogueModel, TicksNeverReachAppsAlreadyHere) {
    CatalogueModel model({timer.id()}, false, {});
    EXPECT_EQ(model.state.untracked(), CatalogueModel::State::reading);
    EXPECT_FALSE(model.id.empty());
    model.toggle(timer);
    EXPECT_TRUE(model.chosen.untracked().empty());
    model.toggle(cafe);
    model.toggle(cafe);
    EXPECT_TRUE(model.chosen.untracked().empty());

    const CatalogueList first = list({cafe, notes, timer});
    model.filter = "t";
    model.choose(true, first);  // Café Tracker, Notes and Timer match; Timer is here
    EXPECT_EQ(model.chosen.untracked(), (std::set<std::string>{cafe.id(), notes.id()}));
    // Unticking reaches just the rows the filter shows: Notes is cleared, and Café Tracker keeps
    // its tick while hidden.
    model.filter = "notes";
    model.choose(false, first);
    EXPECT_EQ(model.chosen.untracked(), (std::set<std::string>{cafe.id()}));

    // A tick counts in every list, and an app here is never added even when ticked from the start.
    CatalogueModel seeded({timer.id()}, false, {cafe.id(), timer.id()});
    // Café Tracker is in both lists and comes back once for each, as chosenApps() does not merge
    // repeats.
    seeded.lists = {first, list({cafe})};
    EXPECT_EQ(names(seeded.chosenApps()), (std::vector<std::string>{"Café Tracker", "Café Tracker"}));
    CatalogueModel empty({}, false, {});
    empty.lists = {first};
    EXPECT_TRUE(empty.chosenApps().empty());
}

// The last pair holds the same word in different fields, so states are compared field by field and
// not by their combined words.
TEST(FollowState, EqualFieldsMakeEqualStates) {
    EXPECT_EQ(FollowState(), (FollowState{{}, {}, false}));
    EXPECT_EQ((FollowState{{"a"}, {"b"}, true}), (FollowState{{"a"}, {"b"}, true}));
    EXPECT_NE((FollowState{{"a"}, {}, false}), (FollowState{{}, {"a"}, false}));
}
