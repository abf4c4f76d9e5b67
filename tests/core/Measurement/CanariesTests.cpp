/*
 * Checks how the canaries judge a market's search, using scripted store answers in place of a real
 * store. Candidate names are first derived from an app, then searched one after another until the
 * app is found high enough. After the apps, a cross-check compares the order of a web list with
 * that of the native search for one term. Each run returns its results together with counts of
 * searches and web lists, and a flag for being offline. The tests fix both the verdicts and the
 * exact requests, because a check that asks too much or in another order is also a failure.
 */
#include "QuorvelCore/Measurement/Canaries.h"

#include <gtest/gtest.h>

#include "QuorvelCore/Base/Concurrency.h"
#include "support/FakeSearchService.h"

namespace CanariesTests {

using namespace quorvel;
using quorvel::testing::FakeSearchService;
using quorvel::testing::pageOf;
using quorvel::testing::pageResult;
using quorvel::testing::webList;

// Every app gets the same database id 1, so results can be told apart only by store ID, as in
// "name:42".
TrackedApp ownApp(std::string storeID, std::string name, Store store = Store::appStore) {
    return TrackedApp{1, store, std::move(storeID), std::move(name), true, std::nullopt};
}

// "1".."n" with the given id put at a 1-based place.
std::vector<std::string> idsWith(const std::string& id, size_t place, size_t count = 10) {
    // The fillers are "other1", "other2" and so on, which cannot equal a numeric store ID.
    // Counting starts at 1, so place 0 never matches and gives a page without the app: that is how
    // the tests write "absent".
    std::vector<std::string> list;
    for (size_t i = 1; i <= count; ++i)
        list.push_back(i == place ? id : "other" + std::to_string(i));
    return list;
}

// Both ends are included: numbered(1, 3) gives "1", "2", "3".
std::vector<std::string> numbered(int from, int to) {
    std::vector<std::string> list;
    for (int i = from; i <= to; ++i)
        list.push_back(std::to_string(i));
    return list;
}

// Holds one market and one scripted search per test. Tests that run a table of cases with
// different scripts make a new fake for each case instead, so answers do not carry over.
class CanariesCheck : public ::testing::Test {
  protected:
    // Without a term no cross-check runs, so tests of the name searches can leave it out and need
    // no web list.
    Canaries::Outcome check(const Canaries::OwnApps& own, std::optional<std::string> term = std::nullopt,
                            std::set<std::string> skip = {}) {
        return Canaries::check(market, own, term, skip, fake);
    }

    // The cross-check's outcome when no own app is checked.
    Canaries::Outcome crossCheck() { return check({}, term); }

    Market market = Market::appStore("us", "en");
    FakeSearchService fake;
    const std::string term = "photo editor";
    // Agrees with `native` below; `shuffled` does not.
    const std::vector<std::string> native = numbered(1, 20);
    const WebTopList agreeing = webList(numbered(1, 10));
    // The same ten ids as the agreeing list, reversed, so nothing but the order can cause the
    // disagreement.
    const WebTopList disagreeing = webList({"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"});
};

// The order is the localized name, the full name, then the label or, when there is no label, the
// part before the separator. "Panda: Photo" with the label "Pandy" therefore gives no "Panda". The
// full name is kept untrimmed; only the cut part is trimmed.
TEST(CanariesNames, CandidatesInOrderWithoutRepeats) {
    struct Case {
        std::optional<std::string> localized;
        std::string name;
        std::optional<std::string> label;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {std::nullopt, "Panda", std::nullopt, {"Panda"}},
        {std::nullopt, "Panda: Photo Editor", std::nullopt, {"Panda: Photo Editor", "Panda"}},
        {std::nullopt, "Panda - Photo Editor", std::nullopt, {"Panda - Photo Editor", "Panda"}},
        {std::nullopt, "Panda – Photo Editor", std::nullopt, {"Panda – Photo Editor", "Panda"}},
        // The earliest separator wins, and the cut is trimmed of spaces and tabs.
        {std::nullopt, " Panda\t - Photo: Editor", std::nullopt, {" Panda\t - Photo: Editor", "Panda"}},
        // A hyphen without spaces, and an en dash without spaces, separate nothing.
        {std::nullopt, "Photo-Panda–Pro", std::nullopt, {"Photo-Panda–Pro"}},
        {std::nullopt, "Panda: Photo", "Pandy", {"Panda: Photo", "Pandy"}},
        {"Panda Fotos", "Panda: Photo", std::nullopt, {"Panda Fotos", "Panda: Photo", "Panda"}},
        {"Panda", "Panda: Photo", std::nullopt, {"Panda", "Panda: Photo"}},
        // Only exact repeats go: case differs, so both stay.
        {"panda", "Panda", std::nullopt, {"panda", "Panda"}},
    };
    for (const Case& c : cases) {
        TrackedApp app = ownApp("1", c.name);
        app.label = c.label;
        EXPECT_EQ(Canaries::names(c.localized, app), c.names) << c.name;
    }
}

// The skip set holds result kinds, here "name:111", not bare store IDs. An app with no names still
// gets a result, with no verdict and an empty detail, and costs no search.
TEST_F(CanariesCheck, SkippedAppGivesNoResultAndAnAppWithoutNamesIsUndecided) {
    TrackedApp skipped = ownApp("111", "Skipped");
    TrackedApp nameless = ownApp("222", "Nameless");
    Canaries::Outcome outcome = check({{skipped, {"Skipped"}}, {nameless, {}}}, std::nullopt, {"name:111"});

    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_EQ(outcome.results[0], (CanaryResult{market, "name:222", std::nullopt, "", {}, {}}));
    EXPECT_EQ(outcome.searches, 0);
    EXPECT_TRUE(fake.calls().empty());
}

// Place 4 is not enough and place 2 is, so the second name decides. The attempt kept with each
// page is the 0-based position of the name in the list, and the detail joins one note per name.
TEST_F(CanariesCheck, LaterNameCanPassWithEveryNoteKept) {
    TrackedApp app = ownApp("42", "Panda: Photo Editor");
    fake.onSearch("Panda: Photo Editor", {pageResult(idsWith("42", 4))});
    fake.onSearch("Panda", {pageResult(idsWith("42", 2))});

    Canaries::Outcome outcome = check({{app, {"Panda: Photo Editor", "Panda"}}});

    ASSERT_EQ(outcome.results.size(), 1u);
    const CanaryResult& result = outcome.results[0];
    EXPECT_EQ(result.kind, "name:42");
    EXPECT_EQ(result.market, market);
    EXPECT_EQ(result.passed, true);
    EXPECT_EQ(result.detail, "« Panda: Photo Editor »: #4 · « Panda »: #2");
    EXPECT_EQ(result.names, (std::vector<NamePage>{{"Panda: Photo Editor", 0, pageOf(idsWith("42", 4))},
                                                   {"Panda", 1, pageOf(idsWith("42", 2))}}));
    EXPECT_EQ(outcome.searches, 2);
}

// The remaining names are not searched once one passes, which keeps the number of store requests
// down.
TEST_F(CanariesCheck, PassOnTheFirstNameStopsTheSearches) {
    TrackedApp app = ownApp("42", "Panda");
    fake.onSearch("Panda", {pageResult(idsWith("42", 1))});

    Canaries::Outcome outcome = check({{app, {"Panda", "Panda: Photo", "Pandy"}}});

    EXPECT_EQ(fake.searchedTerms(), std::vector<std::string>{"Panda"});
    EXPECT_EQ(outcome.results[0].passed, true);
    EXPECT_EQ(outcome.results[0].detail, "« Panda »: #1");
    EXPECT_EQ(outcome.searches, 1);
}

TEST_F(CanariesCheck, VerdictOfTheNameSearches) {
    const SearchResult failed = SearchResult::failed(FailureReason::blocked);
    // The app stands first on this page, yet the page must not count, because the store answered
    // for "pandas" and not for the name asked.
    const SearchResult corrected = pageResult(idsWith("42", 1), "pandas");
    struct Case {
        const char* what;
        std::vector<SearchResult> answers;  // for "A", then "B"
        std::optional<bool> passed;
        std::string detail;
        std::vector<int64_t> keptAttempts;
    };
    // Place 3 passes and place 4 does not. A failed or corrected search leaves a note but no page,
    // and does not count for or against the app. With at least one usable page and no pass the
    // verdict is false; with no usable page there is none.
    const Case cases[] = {
        {"only failed and corrected searches decide nothing",
         {failed, corrected},
         std::nullopt,
         "« A »: search failed (blocked) · « B »: corrected to « pandas »",
         {}},
        {"a correction, then found in place 5",
         {corrected, pageResult(idsWith("42", 5))},
         false,
         "« A »: corrected to « pandas » · « B »: #5",
         {1}},
        {"absent, then a failure",
         {pageResult(idsWith("42", 0)), failed},
         false,
         "« A »: absent · « B »: search failed (blocked)",
         {0}},
        {"a failure, then place 3",
         {failed, pageResult(idsWith("42", 3))},
         true,
         "« A »: search failed (blocked) · « B »: #3",
         {1}},
        {"place 4 in both",
         {pageResult(idsWith("42", 4)), pageResult(idsWith("42", 4))},
         false,
         "« A »: #4 · « B »: #4",
         {0, 1}},
    };
    for (const Case& c : cases) {
        FakeSearchService search;
        search.onSearch("A", {c.answers[0]});
        search.onSearch("B", {c.answers[1]});
        Canaries::Outcome outcome =
            Canaries::check(market, {{ownApp("42", "A"), {"A", "B"}}}, std::nullopt, {}, search);
        ASSERT_EQ(outcome.results.size(), 1u) << c.what;
        const CanaryResult& result = outcome.results[0];
        EXPECT_EQ(result.passed, c.passed) << c.what;
        EXPECT_EQ(result.detail, c.detail) << c.what;
        std::vector<int64_t> kept;
        for (const NamePage& page : result.names)
            kept.push_back(page.attempt);
        EXPECT_EQ(kept, c.keptAttempts) << c.what;
        // Failed and corrected searches count as searches too, so the total is 2 in every case.
        EXPECT_EQ(outcome.searches, 2) << c.what;
    }
}

TEST_F(CanariesCheck, StoreIDIsMatchedExactly) {
    // A longer id that merely contains the app's id is another app.
    fake.onSearch("Panda", {pageResult({"4242", "42"})});
    // A match on part of the id would report place 1 here.
    Canaries::Outcome outcome = check({{ownApp("42", "Panda"), {"Panda"}}});
    EXPECT_EQ(outcome.results[0].detail, "« Panda »: #2");
}

// App 1 is not found under A1, so A2 is tried, and app 2 is still checked afterwards. B1 finds app
// 2 at once, so B2 is never searched. The cross-check comes last and reads the web list before it
// runs its native search.
TEST_F(CanariesCheck, RequestsGoAppByAppThenCrossCheck) {
    fake.onSearch("A1", {pageResult({"9"})});
    fake.onSearch("B1", {pageResult({"2"})});
    fake.onSearch(term, {pageResult(native)});
    fake.onWebTop(term, {agreeing});

    Canaries::Outcome outcome =
        check({{ownApp("1", "A"), {"A1", "A2"}}, {ownApp("2", "B"), {"B1", "B2"}}}, term);

    EXPECT_EQ(fake.searchedTerms(), (std::vector<std::string>{"A1", "A2", "B1", term}));
    std::vector<FakeSearchService::Operation> operations;
    for (const auto& call : fake.calls())
        operations.push_back(call.operation);
    using Op = FakeSearchService::Operation;
    EXPECT_EQ(operations, (std::vector<Op>{Op::search, Op::search, Op::search, Op::webTop, Op::search}));
    EXPECT_EQ(fake.calls()[3].country, "us");
    ASSERT_EQ(outcome.results.size(), 3u);
    EXPECT_EQ(outcome.results[0].kind, "name:1");
    EXPECT_EQ(outcome.results[1].kind, "name:2");
    EXPECT_EQ(outcome.results[2],
              (CanaryResult{market, "crosscheck", true, "« photo editor »: same order (attempt 1)", {}, {}}));
    // Three name searches and one native search for the term; the web list is counted apart.
    EXPECT_EQ(outcome.searches, 4);
    EXPECT_EQ(outcome.webAnswered, 1);
    EXPECT_EQ(outcome.webUnanswered, 0);
    EXPECT_FALSE(outcome.offline);
}

TEST_F(CanariesCheck, CrossCheckOnlyOnTheIPhoneStoreWithATermNotSkipped) {
    fake.onSearch(term, {pageResult(native)});
    fake.onWebTop(term, {agreeing});
    struct Case {
        Market market;
        std::optional<std::string> term;
        std::set<std::string> skip;
        bool checked;
    };
    const Case cases[] = {
        {Market::appStore("us", "en"), term, {}, true},
        {Market::on(Store::iPad, "us", "en"), term, {}, false},
        {Market::on(Store::mac, "us", "en"), term, {}, false},
        {Market::googlePlay("us", "en"), term, {}, false},
        {Market::appStore("us", "en"), std::nullopt, {}, false},
        {Market::appStore("us", "en"), term, {"crosscheck"}, false},
    };
    for (const Case& c : cases) {
        Canaries::Outcome outcome = Canaries::check(c.market, {}, c.term, c.skip, fake);
        EXPECT_EQ(outcome.results.size(), c.checked ? 1u : 0u) << c.market;
        EXPECT_EQ(outcome.webAnswered, c.checked ? 1 : 0) << c.market;
    }
    // The fake is shared by all six cases, so a count of 1 shows that the five unchecked ones did
    // not even ask for a web list.
    EXPECT_EQ(fake.count(FakeSearchService::Operation::webTop), 1);
}

// Only a disagreement leads to another attempt, up to three. Anything that stops the first attempt
// leaves the verdict open, but after a disagreement the verdict is false and the detail adds what
// cut the attempts short. The web list comes first, so a missing or too short one costs no native
// search. Unlike in the name searches, a spelling correction is ignored.
TEST_F(CanariesCheck, CrossCheckAttempts) {
    const SearchResult page = pageResult(native);
    const SearchResult failed = SearchResult::failed(FailureReason::blocked);
    struct Case {
        const char* what;
        std::vector<std::optional<WebTopList>> web;
        std::vector<SearchResult> searches;
        std::optional<bool> passed;
        std::string detail;
        int64_t searchCount, webAnswered, webUnanswered;
    };
    // Where a script holds fewer answers than the requests made, its last answer is repeated: one
    // disagreeing list serves all three attempts. An interrupted attempt is not counted in the
    // detail, so two disagreements and a failed search read "2 attempts" with 3 searches. A short
    // web list still counts as answered. Unreadable places do not count towards the six needed:
    // seven entries with two empty leave 5.
    const Case cases[] = {
        {"no web list at first", {std::nullopt}, {page}, std::nullopt, "web search unavailable", 0, 0, 1},
        {"search failed at first", {agreeing}, {failed}, std::nullopt, "search failed: blocked", 1, 1, 0},
        {"agrees on the second attempt",
         {disagreeing, agreeing},
         {page},
         true,
         "« photo editor »: same order (attempt 2)",
         2,
         2,
         0},
        {"three disagreements",
         {disagreeing},
         {page},
         false,
         "« photo editor »: different order (3 attempts)",
         3,
         3,
         0},
        {"no web list after a disagreement",
         {disagreeing, std::nullopt},
         {page},
         false,
         "« photo editor »: different order (1 attempts) · then web search unavailable",
         1,
         1,
         1},
        {"search failed after two disagreements",
         {disagreeing},
         {page, page, failed},
         false,
         "« photo editor »: different order (2 attempts) · then search failed: blocked",
         3,
         3,
         0},
        // A term with fewer than six results on the web page cannot show an order: undecided, with
        // no native search, never a failure of a sound day.
        {"too few web results at first",
         {webList({"1", "2", "3", "4", "5"})},
         {page},
         std::nullopt,
         "« photo editor »: too few web results (5)",
         0,
         1,
         0},
        {"too few readable web results",
         {WebTopList{"1", std::nullopt, "2", "3", "4", "5", std::nullopt}},
         {page},
         std::nullopt,
         "« photo editor »: too few web results (5)",
         0,
         1,
         0},
        {"too few web results after a disagreement",
         {disagreeing, webList({"1", "2"})},
         {page},
         false,
         "« photo editor »: different order (1 attempts) · then too few web results (2)",
         1,
         2,
         0},
        {"a correction plays no part",
         {agreeing},
         {pageResult(native, "photos editor")},
         true,
         "« photo editor »: same order (attempt 1)",
         1,
         1,
         0},
    };
    for (const Case& c : cases) {
        FakeSearchService search;
        search.onWebTop(term, c.web);
        search.onSearch(term, c.searches);
        Canaries::Outcome outcome = Canaries::check(market, {}, term, {}, search);
        // Comparing the whole list also checks that the cross-check gives exactly one result and
        // keeps no name pages.
        EXPECT_EQ(outcome.results,
                  (std::vector<CanaryResult>{{market, "crosscheck", c.passed, c.detail, {}}}))
            << c.what;
        EXPECT_EQ(outcome.searches, c.searchCount) << c.what;
        EXPECT_EQ(outcome.webAnswered, c.webAnswered) << c.what;
        EXPECT_EQ(outcome.webUnanswered, c.webUnanswered) << c.what;
        EXPECT_FALSE(outcome.offline) << c.what;
    }
}

// App 2 had a usable page from B1, but going offline at B2 drops it without a result, since its
// names were not all tried. The finished result of app 1 stays. B3 and the cross-check are not
// asked, while the search that found the store offline still counts, giving 3.
TEST_F(CanariesCheck, OfflineDuringTheSecondAppKeepsTheFirstResultOnly) {
    fake.onSearch("A", {pageResult({"1"})});
    fake.onSearch("B1", {pageResult({"x"})});
    fake.onSearch("B2", {SearchResult::offline()});
    fake.onWebTop(term, {agreeing});

    Canaries::Outcome outcome =
        check({{ownApp("1", "A"), {"A"}}, {ownApp("2", "B"), {"B1", "B2", "B3"}}}, term);

    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_EQ(outcome.results[0].kind, "name:1");
    EXPECT_TRUE(outcome.offline);
    EXPECT_EQ(outcome.searches, 3);
    EXPECT_EQ(outcome.webAnswered, 0);
    EXPECT_EQ(outcome.webUnanswered, 0);
    EXPECT_EQ(fake.searchedTerms(), (std::vector<std::string>{"A", "B1", "B2"}));
    EXPECT_EQ(fake.count(FakeSearchService::Operation::webTop), 0);
}

// Going offline differs from a failed search: the earlier disagreement gives no false verdict
// here, and no result is returned at all. Both web lists arrived before their native searches, so
// both are counted.
TEST_F(CanariesCheck, OfflineDuringTheCrossCheckCountsTheWebListsReceived) {
    fake.onWebTop(term, {disagreeing});
    fake.onSearch(term, {pageResult(native), SearchResult::offline()});

    Canaries::Outcome outcome = crossCheck();

    EXPECT_TRUE(outcome.results.empty());
    EXPECT_TRUE(outcome.offline);
    EXPECT_EQ(outcome.searches, 2);
    EXPECT_EQ(outcome.webAnswered, 2);
    EXPECT_EQ(outcome.webUnanswered, 0);
}

TEST_F(CanariesCheck, CancelledTaskAsksNothing) {
    // The braces matter: with parentheses this line would declare a function, and no scope would
    // exist to cancel within.
    TaskContext::Scope task{TaskContext()};
    Task::cancelCurrent();
    // Cancellation is checked before the first request on both paths, the name searches and the
    // cross-check alone.
    EXPECT_THROW(check({{ownApp("1", "A"), {"A1"}}}, term), CancellationError);
    EXPECT_THROW(crossCheck(), CancellationError);
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(CanariesCheck, CancellationDuringASearchEndsTheCheck) {
    fake.onSearch("A1", {pageResult({"9"})});
    // Cancels while A2 is being answered, so the check has to notice it after a search has already
    // begun.
    fake.beforeAnswer([](const FakeSearchService::Call& call) {
        if (call.text == "A2")
            Task::cancelCurrent();
    });
    TaskContext::Scope task{TaskContext()};

    // Cancellation leaves by exception, so there is no partial outcome as there is when offline.
    // A2 was already asked and appears in the list; A3 and the cross-check do not.
    EXPECT_THROW(check({{ownApp("1", "A"), {"A1", "A2", "A3"}}}, term), CancellationError);
    EXPECT_EQ(fake.searchedTerms(), (std::vector<std::string>{"A1", "A2"}));
}

}  // namespace CanariesTests
