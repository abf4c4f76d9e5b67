// The better keywords of the week turned into e-mail items: which finds of the day's advice go out,
// one per keyword and at most five per app, under the week's key of each own app.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmailComposition.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/ReadModels/NextStepDismissals.h"
#include "support/Values.h"

namespace AlertEmailCompositionTests {

using namespace quorvel;
using testvalues::day;
using Reading = BetterKeywordReading::Market;

// A Wednesday: its week began on Sunday 9 March, and the last complete week on Sunday 2 March.
const Day today = day("2025-03-12");

// The store ID is 1000 plus the id, so app 7 gets "1007". The id must be set, because step()
// dereferences it to build the advice id.
TrackedApp app(int64_t id, std::string name, bool mine = true) {
    TrackedApp made;
    made.id = id;
    made.storeID = std::to_string(1000 + id);
    made.name = std::move(name);
    made.isMine = mine;
    return made;
}

// The default search date is Monday 10 March, inside the current week. A case that gives no date
// therefore tests its figures or its country, not its age.
Reading market(std::string country, std::optional<int64_t> popularity, std::optional<int64_t> difficulty,
               const char* searched = "2025-03-10") {
    Reading made;
    made.country = std::move(country);
    made.popularity = popularity;
    made.difficulty = difficulty;
    made.searchedOn = day(searched);
    return made;
}

// The id joins app and word, as in "better:1:budget"; the dismissal test passes this id on. A
// reading is attached whatever the kind, so advice of another kind can be told apart by its kind
// alone.
NextStep step(const TrackedApp& of, std::string word, std::vector<Reading> markets,
              NextStep::Kind kind = NextStep::Kind::betterKeyword) {
    NextStep made("better:" + std::to_string(*of.id) + ":" + word, kind, of, word, {});
    made.better = BetterKeywordReading{std::move(markets)};
    return made;
}

// std::get throws if the payload holds another kind of e-mail, so a wrong kind fails the test
// instead of passing as an empty list.
std::vector<AlertEmail::Find> finds(const AlertMailerItem& item) {
    return std::get<AlertEmail::BetterKeywords>(item.alert.payload).keywords;
}

// The week's first day counts: a search on 9 March gives a find, one on 8 March does not. Markets
// are tried in list order and not ranked, so gb with 30 and 10 wins although fr follows with 50
// and 5.
TEST(AlertEmailComposition, AFindIsTheFirstMarketWithBothFiguresSearchedThisWeek) {
    struct Case {
        const char* what;
        std::vector<Reading> markets;
        std::optional<AlertEmail::Find> found;
    };
    const std::vector<Case> cases = {
        {"searched this week", {market("us", 40, 20)}, AlertEmail::Find{"budget", 40, 20, "us"}},
        {"searched on the week's Sunday",
         {market("us", 40, 20, "2025-03-09")},
         AlertEmail::Find{"budget", 40, 20, "us"}},
        {"searched last week", {market("us", 40, 20, "2025-03-08")}, std::nullopt},
        {"no popularity", {market("us", std::nullopt, 20)}, std::nullopt},
        {"no difficulty", {market("us", 40, std::nullopt)}, std::nullopt},
        {"the first fitting market",
         {market("us", std::nullopt, 20), market("gb", 30, 10), market("fr", 50, 5)},
         AlertEmail::Find{"budget", 30, 10, "gb"}},
        {"no market", {}, std::nullopt},
    };
    const TrackedApp mine = app(1, "Pocket Ledger");
    for (const Case& one : cases) {
        const std::vector<AlertMailerItem> items =
            AlertEmailComposition::betterKeywords({step(mine, "budget", one.markets)}, {mine}, today, {});
        // An app without a find gets no item at all, not an item with an empty keyword list. The
        // continue is needed because the checks below read items[0] and one.found.
        if (!one.found) {
            EXPECT_TRUE(items.empty()) << one.what;
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << one.what;
        EXPECT_EQ(finds(items[0]), std::vector<AlertEmail::Find>{*one.found}) << one.what;
    }
}

// The apps are passed in another order than their steps, so the test can tell which of the two
// sets the order of the items: photo's steps come first, yet its item comes second.
TEST(AlertEmailComposition, OneItemPerOwnAppUnderTheWeeksKeyWithAtMostFiveFinds) {
    TrackedApp photo = app(3, "Photo Lab: Edit & Share");
    const TrackedApp ledger = app(7, "Pocket Ledger");
    const TrackedApp rival = app(9, "Rival Ledger", false);
    const TrackedApp quiet = app(11, "Quiet App");
    std::vector<NextStep> steps;
    // Seven fitting words for one app, two more than may go out.
    for (const char* word : {"a", "b", "c", "d", "e", "f", "g"})
        steps.push_back(step(photo, word, {market("us", 40, 20)}));
    steps.push_back(step(ledger, "budget", {market("de", 140, -3)}));
    // This reading would fit in every other way, so only the app not being the user's own keeps it
    // out.
    steps.push_back(step(rival, "money", {market("us", 40, 20)}));
    // Other advice, and a better keyword without its reading, give nothing.
    steps.push_back(step(quiet, "calm", {market("us", 40, 20)}, NextStep::Kind::nearTop10));
    // step() always attaches a reading, so it has to be taken off by hand. That differs from a
    // reading with an empty market list, which the test above covers.
    NextStep unread = step(quiet, "still", {});
    unread.better.reset();
    steps.push_back(unread);

    const std::vector<AlertMailerItem> items =
        AlertEmailComposition::betterKeywords(steps, {ledger, rival, quiet, photo}, today, {});
    ASSERT_EQ(items.size(), 2u);
    // Apps in database order; figures kept as found (the object clamps them).
    EXPECT_EQ(items[0],
              (AlertMailerItem{{"better:2025-03-02|7"},
                               today,
                               AlertEmail{AlertEmail::BetterKeywords{
                                   "Pocket Ledger", {AlertEmail::Find{"budget", 140, -3, "de"}}}}}));
    // The key carries 2 March, the start of the last complete week, although finds must be
    // searched from 9 March on. The app id at the end keeps two apps of the same week apart.
    EXPECT_EQ(items[1].keys, std::vector<std::string>{"better:2025-03-02|3"});
    // With no label set, the name goes out only up to its colon.
    EXPECT_EQ(std::get<AlertEmail::BetterKeywords>(items[1].alert.payload).app, "Photo Lab");
    std::vector<std::string> words;
    for (const AlertEmail::Find& find : finds(items[1]))
        words.push_back(find.phrase);
    // The cap keeps the first five in the order of the steps; "f" and "g" are dropped.
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    // A label wins over the name.
    photo.label = "Lab";
    // With photo alone in the app list its item moves from index 1 to index 0.
    EXPECT_EQ(std::get<AlertEmail::BetterKeywords>(
                  AlertEmailComposition::betterKeywords(steps, {photo}, today, {})[0].alert.payload)
                  .app,
              "Lab");
}

// On 12 March a dismissal of 27 February is 13 days old and still hides the keyword; one of 26
// February is 14 days old and no longer does.
TEST(AlertEmailComposition, ADismissedKeywordStaysOutForTwoWeeks) {
    const TrackedApp mine = app(1, "Pocket Ledger");
    const std::vector<NextStep> steps = {step(mine, "budget", {market("us", 40, 20)}),
                                         step(mine, "savings", {market("us", 30, 20)})};
    struct Case {
        const char* dismissedOn;
        std::vector<std::string> words;
    };
    for (const Case& one :
         std::vector<Case>{{"2025-02-27", {"savings"}}, {"2025-02-26", {"budget", "savings"}}}) {
        // New for each case, so the dismissal of the first cannot reach into the second.
        NextStepDismissals dismissals;
        // The dismissal goes by the advice id, here "better:1:budget", so "savings" of the same
        // app stays in.
        dismissals.dismiss(steps[0].id, day(one.dismissedOn));
        const std::vector<AlertMailerItem> items =
            AlertEmailComposition::betterKeywords(steps, {mine}, today, dismissals);
        ASSERT_EQ(items.size(), 1u) << one.dismissedOn;
        std::vector<std::string> words;
        for (const AlertEmail::Find& find : finds(items[0]))
            words.push_back(find.phrase);
        EXPECT_EQ(words, one.words) << one.dismissedOn;
    }
}

}  // namespace AlertEmailCompositionTests
