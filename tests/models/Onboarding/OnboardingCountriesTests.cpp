// The first-run countries step: the reading of the user's app storefront by storefront, its stop, and
// the user's choice of countries with the plan that follows it.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "models/Onboarding/OnboardingRig.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Reading = OnboardingModel::ReadingCountries;

// Builds a lookup reply with one result, whose trackId 7 is the id the tests follow. Both texts go
// into the JSON as they are: `languages` must already be quoted and comma-separated, like
// "EN","FR", or empty for an empty array, and `about` must hold no character that JSON would need
// escaped.
std::string listed(int64_t ratings, const std::string& languages, const std::string& about) {
    return R"({"resultCount":1,"results":[{"trackId":7,"trackName":"Seven","userRatingCount":)" +
           std::to_string(ratings) + R"(,"languageCodesISO2A":[)" + languages + R"(],"description":")" +
           about + R"("}]})";
}

// The country of each storefront asked, in order.
std::vector<std::string> askedCountries(const ScriptedTransport& transport) {
    std::vector<std::string> countries;
    for (const HTTPRequest& request : transport.sent()) {
        // The 8 added below is the length of "country=", so a URL holding "country=fr" gives "fr".
        // A request without that parameter is skipped, so the result can be shorter than the list
        // of requests.
        const size_t at = request.url.find("country=");
        if (at != std::string::npos)
            countries.push_back(request.url.substr(at + 8, 2));
    }
    return countries;
}

// Two ways to need no lookup: no App Store or iPad app to look up, or every storefront already
// answered. In the first, the region given to the rig is still proposed, so the step has something
// to show.
TEST(OnboardingCountryReading, WhatIsReadForWhichApps) {
    struct Case {
        const char* what;
        std::vector<Store> apps;
        Reading state;
    } cases[] = {
        {"no own app", {}, Reading::idle()},
        {"Google Play only", {Store::googlePlay}, Reading::playOnly()},
    };
    for (const Case& test : cases) {
        // A new rig for each case, so that the apps followed in one don't reach the next.
        OnboardingRig rig("fr");
        for (Store store : test.apps)
            rig.follow(store, "com.notes", "Notes", true);
        rig.run(rig.flow().prepareCountries());
        rig.settle();
        EXPECT_EQ(rig.flow().readingCountries.untracked(), test.state) << test.what;
        EXPECT_TRUE(rig.transport->sent().empty()) << test.what;
        EXPECT_EQ(rig.flow().stores.untracked(), test.apps) << test.what;
        ASSERT_EQ(rig.flow().proposals().size(), 1u) << test.what;
        EXPECT_EQ(rig.flow().proposals()[0].country, "fr") << test.what;
    }

    OnboardingRig rig;
    rig.follow(Store::appStore, "7", "Seven", true);
    // With every country marked as answered beforehand, nothing is left to ask: the state goes
    // straight to finished, and the empty request list shows that the app itself doesn't trigger a
    // lookup.
    for (const std::string& country : OnboardingCountries::all())
        rig.flow().countriesAnswered.insert(country);
    rig.run(rig.flow().prepareCountries());
    EXPECT_EQ(rig.flow().readingCountries.untracked(), Reading::finished());
    EXPECT_TRUE(rig.transport->sent().empty());
}

TEST(OnboardingCountryReading, TheSearchCountryIsReadFirstAndTheIPadAppLookedUp) {
    // The first element spells out the pair type so that the second can be plain braces. "xx" is
    // no storefront, so the reading starts with "us" instead.
    for (const auto& [country, first] : {std::pair<std::string, std::string>{"fr", "fr"}, {"xx", "us"}}) {
        OnboardingRig rig;
        rig.follow(Store::googlePlay, "com.seven", "Seven", true);
        rig.follow(Store::iPad, "7", "Seven", true);
        // A 429 stops the reading at its first request, which is why the list of countries asked
        // holds exactly the one that was put first.
        rig.transport->script(lookupHost, {replyStatus(429)});
        rig.flow().searchCountry = country;
        rig.run(rig.flow().prepareCountries());
        ASSERT_TRUE(
            rig.settleUntil([&] { return rig.flow().readingCountries.untracked() == Reading::stopped(); }));
        EXPECT_EQ(askedCountries(*rig.transport), (std::vector<std::string>{first})) << country;
        EXPECT_NE(rig.transport->sent()[0].url.find("id=7"), std::string::npos);
        // The stores come out with iPad first although the Google Play app was followed first:
        // their order doesn't depend on the order of following.
        EXPECT_EQ(rig.flow().stores.untracked(), (std::vector<Store>{Store::iPad, Store::googlePlay}));
    }
}

TEST(OnboardingCountryReading, AnswersAreKeptAndAStopIsResumedWhereItEnded) {
    OnboardingRig rig;
    rig.follow(Store::appStore, "7", "Seven", true);
    // Four answers in turn: ratings without languages, languages and a description without
    // ratings, ratings with another language and description, then a lost connection that stops
    // the reading.
    rig.transport->script(lookupHost,
                          {replyWith(listed(12, "", "")), replyWith(listed(0, R"("EN","FR")", "About")),
                           replyWith(listed(3, R"("DE")", "Other")),
                           replyFailure(TransportError::Code::notConnectedToInternet)});
    rig.run(rig.flow().prepareCountries());
    ASSERT_TRUE(
        rig.settleUntil([&] { return rig.flow().readingCountries.untracked() == Reading::stopped(); }));
    const std::vector<std::string> asked = askedCountries(*rig.transport);
    ASSERT_EQ(asked.size(), 4u);
    // The fourth country failed, so it is left out of the answered set. This is what lets the next
    // run ask for it again.
    EXPECT_EQ(rig.flow().countriesAnswered, (std::set<std::string>{asked[0], asked[1], asked[2]}));
    EXPECT_EQ(rig.flow().countryReviews.untracked(),
              (std::map<std::string, int64_t>{{asked[0], 12}, {asked[2], 3}}));  // none for 0 ratings
    // The first language list that isn't empty wins, in lower case: the empty one of the first
    // answer doesn't count, and "DE" comes too late to replace "EN","FR". The description follows
    // the same rule, "About" staying over "Other".
    EXPECT_EQ(rig.flow().appLanguages.untracked(), (std::vector<std::string>{"en", "fr"}));
    EXPECT_EQ(rig.flow().appAbout.untracked(), "About");

    // Entering the step again asks only the countries not answered.
    rig.transport->script(lookupHost, {replyFailure(TransportError::Code::notConnectedToInternet)});
    rig.run(rig.flow().prepareCountries());
    // The count starts from the three answers kept, not from zero, before any new answer has come.
    EXPECT_EQ(rig.flow().readingCountries.untracked(), Reading::reading(3));
    ASSERT_TRUE(
        rig.settleUntil([&] { return rig.flow().readingCountries.untracked() == Reading::stopped(); }));
    const std::vector<std::string> again = askedCountries(*rig.transport);
    // The transport's list goes on growing over both runs: 4 requests, then 1. Index 4 is thus the
    // first request of the second run, and it must be the country that failed at index 3.
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[4], asked[3]);
}

// Calls take() directly instead of running the reading, so that the order of the answers is fixed.
// Ranked by ratings, "gb" with 900 would come before "us" with 12, yet it is added after it,
// because proposals on screen keep their place.
TEST(OnboardingCountryReading, AProposalComingLaterNeverMovesTheOnesShown) {
    OnboardingRig rig("fr");
    OnboardingModel& flow = rig.flow();
    const auto shown = [&] {
        std::vector<std::string> countries;
        for (const CountryProposal& proposal : flow.proposals())
            countries.push_back(proposal.country);
        return countries;
    };
    flow.noteProposals();  // the reading starts: the computer's region is proposed
    EXPECT_EQ(shown(), (std::vector<std::string>{"fr"}));
    // The storefronts answer one by one, the later ones with more ratings than the earlier.
    ASSERT_TRUE(flow.take(StorefrontReading::found(12, {"EN", "FR"}, ""), "us", flow.countryRun));
    EXPECT_EQ(shown(), (std::vector<std::string>{"fr", "us"}));
    ASSERT_TRUE(flow.take(StorefrontReading::found(900, {}, ""), "gb", flow.countryRun));
    ASSERT_TRUE(flow.take(StorefrontReading::found(40, {}, ""), "de", flow.countryRun));
    EXPECT_EQ(shown(), (std::vector<std::string>{"fr", "us", "gb", "de"}));
    // Answered together, new ones keep the ranking's order among themselves.
    flow.countryReviews.mutate([](std::map<std::string, int64_t>& reviews) {
        reviews["it"] = 5;
        reviews["es"] = 70;
    });
    flow.noteProposals();
    EXPECT_EQ(shown(), (std::vector<std::string>{"fr", "us", "gb", "de", "es", "it"}));
}

TEST(OnboardingCountryReading, AReadingThatRunsThroughEndsDone) {
    OnboardingRig rig;
    rig.follow(Store::appStore, "7", "Seven", true);
    // A storefront that doesn't list the app returns zero results, which still counts as an
    // answer. The reading can therefore reach its end without finding the app anywhere.
    rig.transport->script(lookupHost, {replyWith(R"({"resultCount":0,"results":[]})")});
    rig.run(rig.flow().prepareCountries());
    ASSERT_TRUE(
        rig.settleUntil([&] { return rig.flow().readingCountries.untracked() == Reading::finished(); }));
    EXPECT_EQ(rig.flow().countriesAnswered.size(), OnboardingCountries::all().size());
    // The pauses between two lookups, none before the first.
    const std::vector<double> sleeps = rig.sleeper->sleeps();
    // Counts only the sleeps of exactly 3.5, so sleeps of other lengths don't disturb the figure.
    // A list of n storefronts has n - 1 gaps.
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 3.5),
              static_cast<long>(OnboardingCountries::all().size()) - 1);
}

TEST(OnboardingCountryReading, LeavingTheStepStopsAtOnceAndALateAnswerChangesNothing) {
    OnboardingRig rig;
    rig.follow(Store::appStore, "7", "Seven", true);
    std::promise<void> release;
    // Shared because the lambda below captures it by value: a plain future can't be copied, and
    // would make the lambda uncopyable too.
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> asked;
    rig.transport->script(lookupHost, {replyAfter(
                                          [&asked, released] {
                                              asked.set_value();
                                              released.wait();
                                          },
                                          replyWith(listed(5, R"("EN")", "About")))});
    // Taken once, outside the polling lambda: a second get_future() on the same promise throws.
    std::future<void> askedYet = asked.get_future();
    // Puts the flow on the countries step, so that back() further down really leaves it.
    rig.flow().flow = OnboardingFlow{OnboardingProgress::at(OnboardingStep::countries)};
    rig.run(rig.flow().prepareCountries());
    ASSERT_TRUE(rig.settleUntil(
        [&] { return askedYet.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // The request has been sent and its reply is still held back. The reply may be released only
    // after this call, or it could be taken as a normal answer and the test would prove nothing.
    rig.flow().back();
    EXPECT_EQ(rig.flow().readingCountries.untracked(), Reading::idle());
    release.set_value();
    rig.settle();
    EXPECT_EQ(rig.flow().readingCountries.untracked(), Reading::idle());
    EXPECT_TRUE(rig.flow().countriesAnswered.empty());
    EXPECT_TRUE(rig.flow().countryReviews.untracked().empty());
    // Still one request: the late answer didn't set off the lookup of the next storefront either.
    EXPECT_EQ(rig.transport->sent().size(), 1u);
}

// take() returns whether the reading may go on. An answer carrying another run's number gives
// false and changes nothing; an unanswered storefront gives true but isn't counted; a storefront
// without the app gives true and is counted; a stop gives false and sets the stopped state.
TEST(OnboardingCountryReading, AnAnswerOfAnotherRunIsDropped) {
    OnboardingRig rig;
    rig.flow().countryRun = 4;
    EXPECT_FALSE(rig.flow().take(StorefrontReading::found(9, {"en"}, "x"), "de", 3));
    EXPECT_TRUE(rig.flow().countriesAnswered.empty());
    EXPECT_TRUE(rig.flow().take(StorefrontReading::unanswered(), "de", 4));
    EXPECT_TRUE(rig.flow().countriesAnswered.empty());
    EXPECT_EQ(rig.flow().readingCountries.untracked(), Reading::reading(0));
    EXPECT_TRUE(rig.flow().take(StorefrontReading::notThere(), "de", 4));
    EXPECT_EQ(rig.flow().readingCountries.untracked(), Reading::reading(1));
    EXPECT_FALSE(rig.flow().take(StorefrontReading::stop(), "fr", 4));
    EXPECT_EQ(rig.flow().readingCountries.untracked(), Reading::stopped());
    rig.flow().stopReadingCountries();  // a stop only ends a reading under way
    EXPECT_EQ(rig.flow().readingCountries.untracked(), Reading::stopped());
    // The run number has moved from 4 to 5 over the stop and the call after it, so an answer still
    // on its way for run 4 would no longer match.
    EXPECT_EQ(rig.flow().countryRun, 5);
}

TEST(OnboardingCountryChoice, AddingAndRemovingCountries) {
    OnboardingRig rig("de");
    OnboardingModel& flow = rig.flow();
    EXPECT_EQ(flow.countries.untracked(), (std::vector<std::string>{"de", "us"}));
    EXPECT_EQ(flow.searchCountry.untracked(), "de");

    // A plan recognisable by its 7, which no ticked keyword accounts for. Any recomputation would
    // replace it, so finding it unchanged proves that none took place.
    const OnboardingPlan marked{7, {}, {}};
    flow.plan = marked;
    flow.addCountry("us");  // already chosen: the plan is not recomputed
    EXPECT_EQ(flow.plan.untracked(), marked);

    flow.ticked = {"notes", "memo"};
    flow.addCountry("fr");
    // The 2 is the number of ticked keywords. Setting `ticked` comes first because the plan is
    // recomputed by addCountry(), with the values it finds then.
    EXPECT_EQ(flow.plan.untracked(),
              (OnboardingPlan{2, {"de", "us", "fr"}, {Store::appStore, Store::googlePlay}}));
    flow.removeCountry("us");
    flow.removeCountry("de");
    EXPECT_EQ(flow.countries.untracked(), (std::vector<std::string>{"fr"}));
    flow.removeCountry("fr");  // the last one stays
    EXPECT_EQ(flow.countries.untracked(), (std::vector<std::string>{"fr"}));

    flow.countries = {"de", "us"};
    // Countries already chosen stay in front in their own order, and the others follow in the
    // order of the full list. The expected tail is built by taking "de" and "us" out of that list.
    flow.addAllCountries();
    const std::vector<std::string>& all = flow.countries.untracked();
    ASSERT_EQ(all.size(), OnboardingCountries::all().size());
    EXPECT_EQ(all[0], "de");
    EXPECT_EQ(all[1], "us");
    std::vector<std::string> rest = OnboardingCountries::all();
    std::erase(rest, "de");
    std::erase(rest, "us");
    EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.end()), rest);
}

// The proposals here are "jp" with 40 ratings, "it" with 2, then the region "de", which has none.
// addSuggested() appends those to the choice, while keepSuggested() replaces the choice by them
// and so drops "us".
TEST(OnboardingCountryChoice, TakingAndKeepingTheProposals) {
    OnboardingRig rig("de");
    OnboardingModel& flow = rig.flow();
    flow.countryReviews = {{"jp", 40}, {"it", 2}};
    flow.countries = {"us"};
    flow.addSuggested();
    EXPECT_EQ(flow.countries.untracked(), (std::vector<std::string>{"us", "jp", "it", "de"}));
    flow.keepSuggested();
    EXPECT_EQ(flow.countries.untracked(), (std::vector<std::string>{"jp", "it", "de"}));
    EXPECT_EQ(flow.plan.untracked().countries, flow.countries.untracked());

    // Without a region or ratings there is nothing to propose. Keeping the proposals then falls
    // back to "us" rather than leaving no country chosen.
    OnboardingRig none(std::nullopt);
    none.flow().countries = {"fr", "de"};
    none.flow().keepSuggested();
    EXPECT_EQ(none.flow().countries.untracked(), (std::vector<std::string>{"us"}));
}

}  // namespace
