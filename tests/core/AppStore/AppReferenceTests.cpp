/*
 * Checks how a pasted text is read as a reference to an app, and which entry of a list of tracked
 * apps holds the figures for a given app. The first part sends a table of texts through
 * AppReference::parse and compares the optional result whole, so a wrong store fails just like a
 * wrong id. The second part builds entries with tracked() and asks appleHolder for the holding
 * entry and holdsItsFigures for whether the app is that entry itself. The tests share no state;
 * each builds its own list, because the order of a list can decide the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"

using namespace quorvel;
using namespace std::string_literals;

namespace quorvel {
// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the namespace of AppReference. It tells two kinds apart: whatever is not appStore is
// printed as googlePlay.
static void PrintTo(const AppReference& reference, std::ostream* out) {
    *out << (reference.kind == AppReference::Kind::appStore ? "appStore(" : "googlePlay(") << reference.id
         << ")";
}
}  // namespace quorvel

namespace {

TEST(AppReference, PastedTextsGiveTheStoreAndIDTheyName) {
    struct Case {
        std::string pasted;
        std::optional<AppReference> expected;
    };
    // Short names for the two factory functions keep the table readable; apple("12345") builds the
    // expected App Store reference.
    const auto apple = AppReference::appStore;
    const auto play = AppReference::googlePlay;
    // Two App Store rows show the digit limits at work. In id12345678901234 reading stops after 12
    // digits and gives 123456789012, while a bare number of 13 digits is refused. In
    // idea-notes/id1234/id56789 the first "id" has no digits and the second only four, so the
    // third gives 56789.
    const std::vector<Case> cases = {
        // App Store links: the first "id" with 5 to 12 digits in the path.
        {"https://apps.apple.com/us/app/moon-notes-daily-journal/id1234567890", apple("1234567890")},
        {"https://apps.apple.com/us/app/moon-notes/id1234567890?platform=iphone&see-all=reviews",
         apple("1234567890")},
        {"https://itunes.apple.com/gb/app/id284882215?mt=8", apple("284882215")},
        {"https://geo.itunes.apple.com/app/id284882215", apple("284882215")},
        {"itms-apps://apps.apple.com/app/id1234567890", apple("1234567890")},
        {"HTTPS://APPS.APPLE.COM/us/app/id1234567890", apple("1234567890")},
        {"https://apps.apple.com/app/id12345678901234", apple("123456789012")},
        {"https://apps.apple.com/app/idea-notes/id1234/id56789", apple("56789")},
        {"https://apps.apple.com/us/app/moon-notes/", std::nullopt},
        {"https://apps.apple.com/app/id1234", std::nullopt},
        {"https://apps.apple.com/app/ID1234567890", std::nullopt},
        {"https://apps.apple.com/us/app/moon-notes?id=1234567890", std::nullopt},
        // Google Play links: the first query item "id" when it is a package.
        {"https://play.google.com/store/apps/details?id=com.example.app", play("com.example.app")},
        {"https://play.google.com/store/apps/details?hl=en_GB&id=com.example.app&gl=gb",
         play("com.example.app")},
        {"https://play.google.com/store/apps/details?id=com.example.app#details-reviews",
         play("com.example.app")},
        {"https://play.google.com/store/apps/details?id=com%2Eexample%2Eapp", play("com.example.app")},
        {"https://play.google.com/store/apps/details?id=example", std::nullopt},
        {"https://play.google.com/store/apps/details", std::nullopt},
        {"https://play.google.com/store/apps/details?id", std::nullopt},
        {"https://play.google.com/store/apps/details?id=", std::nullopt},
        {"https://play.google.com/store/apps/details?hl=en", std::nullopt},
        {"https://play.google.com/store/apps/details?id=example&id=com.example.app", std::nullopt},
        {"https://play.google.com/store/apps/id1234567890", std::nullopt},
        // Other hosts never name an app, whatever their path or query holds.
        {"https://example.com/us/app/id1234567890", std::nullopt},
        {"https://example.com/details?id=com.example.app", std::nullopt},
        {"https://apps.apple.com.example.net/app/id1234567890", std::nullopt},
        {"market://details?id=com.example.app", std::nullopt},
        // Links without a scheme have no host and are neither digits nor a package.
        {"apps.apple.com/us/app/moon-notes/id1234567890", std::nullopt},
        {"play.google.com/store/apps/details?id=com.example.app", std::nullopt},
        // Bare ids.
        {"1234567890", apple("1234567890")},
        {"  1234567890  ", apple("1234567890")},
        {"1234567890\n", apple("1234567890")},
        {"12345", apple("12345")},
        {"123456789012", apple("123456789012")},
        {"1234", std::nullopt},
        {"1234567890123", std::nullopt},
        {"12345a", std::nullopt},
        {"\u0661\u0662\u0663\u0664\u0665", std::nullopt},  // Arabic-Indic digits are no store id
        {"com.example.app", play("com.example.app")},
        {" com.example.app\t\r\n", play("com.example.app")},
        {"notes", std::nullopt},
        {"com.example.", std::nullopt},
        {"", std::nullopt},
        {"https://apps.apple.com/app/id1234567890\0tail"s, std::nullopt},
        {" \n ", std::nullopt},
    };
    // EXPECT_EQ lets the loop run on after a failure, and the message names the text that failed.
    for (const Case& c : cases)
        EXPECT_EQ(AppReference::parse(c.pasted), c.expected) << "pasted: \"" << c.pasted << "\"";
}

// The name and the last two values are the same for every entry, so entries made here differ only
// in id, store and store id.
TrackedApp tracked(int64_t id, Store store, std::string storeID) {
    return TrackedApp{id, store, std::move(storeID), "Moon Notes", false, std::nullopt};
}

// Among entries with one store id the store decides: appStore comes before iPad, and iPad before
// mac. The mac entry has the lowest id and stands first in both lists, yet it never holds the
// figures.
TEST(AppleHolder, TheEarliestAppleStoreOfTheSameIDHoldsTheFigures) {
    const TrackedApp mac = tracked(1, Store::mac, "1234567890");
    const TrackedApp iPad = tracked(2, Store::iPad, "1234567890");
    const TrackedApp other = tracked(3, Store::appStore, "999999999");
    const std::vector<TrackedApp> apps = {mac, iPad, other};

    EXPECT_EQ(appleHolder(mac, apps), iPad);
    EXPECT_EQ(appleHolder(iPad, apps), iPad);
    EXPECT_TRUE(holdsItsFigures(iPad, apps));
    EXPECT_FALSE(holdsItsFigures(mac, apps));

    // An added appStore entry takes the role over from the iPad one, although it is last in the
    // list and has the highest id.
    const TrackedApp iPhone = tracked(4, Store::appStore, "1234567890");
    const std::vector<TrackedApp> all = {mac, iPad, iPhone};
    EXPECT_EQ(appleHolder(mac, all), iPhone);
    EXPECT_EQ(appleHolder(iPad, all), iPhone);
    EXPECT_TRUE(holdsItsFigures(iPhone, all));
    EXPECT_FALSE(holdsItsFigures(iPad, all));
}

TEST(AppleHolder, BetweenEntriesOfOneStoreTheFirstInTheListWins) {
    // The first entry has id 7 and the second id 3, so a choice by lowest id would give the wrong
    // one.
    const TrackedApp first = tracked(7, Store::iPad, "1234567890");
    const TrackedApp second = tracked(3, Store::iPad, "1234567890");
    const TrackedApp mac = tracked(1, Store::mac, "1234567890");
    EXPECT_EQ(appleHolder(mac, {mac, first, second}), first);
    // An app that is itself in the list still gives way to an earlier entry of its own store.
    EXPECT_EQ(appleHolder(second, {mac, first, second}), first);
}

TEST(AppleHolder, AnAppWithoutAppleTwinsHoldsItsOwn) {
    // The store id in the next list, 123456789, is the beginning of this one. Store ids must match
    // as a whole, so the two are not twins.
    const TrackedApp mac = tracked(1, Store::mac, "1234567890");
    // Not even the app itself is in the list.
    EXPECT_EQ(appleHolder(mac, {tracked(2, Store::appStore, "123456789")}), mac);
    EXPECT_EQ(appleHolder(mac, {}), mac);
    EXPECT_TRUE(holdsItsFigures(mac, {}));
    // A Google Play entry is never an Apple holder, whatever its store id.
    EXPECT_EQ(appleHolder(mac, {tracked(5, Store::googlePlay, "1234567890"), mac}), mac);
}

TEST(AppleHolder, AGooglePlayAppIsItsOwnHolder) {
    const TrackedApp play = tracked(1, Store::googlePlay, "com.example.app");
    // The list holds an appStore entry with the same text as store id and an earlier Google Play
    // entry. Neither may take over, since the search for a holder among twins is for Apple stores
    // only.
    const std::vector<TrackedApp> apps = {tracked(2, Store::appStore, "com.example.app"),
                                          tracked(3, Store::googlePlay, "com.example.app"), play};
    EXPECT_EQ(appleHolder(play, apps), play);
    EXPECT_TRUE(holdsItsFigures(play, apps));
}

}  // namespace
