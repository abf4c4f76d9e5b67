// Reading the user's app storefront by storefront, and the loop that visits the storefronts.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "support/Fixtures.h"
#include "support/IconFetchRig.h"

namespace quorvel {
namespace OnboardingCountryReadingTests {

using testing::replyFailure;
using testing::replyStatus;
using testing::replyWith;

// Replies are scripted per host, so the lookup has to go to exactly this host to receive them.
const std::string lookupHost = "itunes.apple.com";

TEST(OnboardingStorefront, ARecordedLookupGivesTheRatingsLanguagesAndDescription) {
    icontests::FetchRig rig{{}};
    rig.transport->script(lookupHost,
                          {replyWith(fixtures::storeFixture("appstore-lookup/hk-lookup-2018.json"))});
    std::vector<bool> interactive;
    // The hook runs while a request is being sent, so it records the flag as the transport sees
    // it. Reading the flag only after the call would miss it, since by then it is false again, as
    // the last check shows. The lambda holds a reference to the vector, which lives until the test
    // ends.
    rig.transport->onSend = [&](const HTTPRequest&) { interactive.push_back(Fetcher::interactive.get()); };

    const StorefrontReading reading = OnboardingSetup::storefront("310633997", "HK", *rig.fetcher);
    // The pointer is null for every outcome but Found, so the assertion has to stop the test
    // before the fields are read.
    const auto* found = reading.get<StorefrontReading::Found>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ratings, 98311);
    ASSERT_EQ(found->languages.size(), 39u);
    EXPECT_EQ(found->languages.front(), "ar");
    EXPECT_TRUE(found->about.starts_with("WhatsApp Messenger is a FREE messaging app")) << found->about;

    ASSERT_EQ(rig.transport->sent().size(), 1u);
    const std::string url = rig.transport->sent()[0].url;
    EXPECT_NE(url.find("id=310633997"), std::string::npos) << url;
    // The country goes in as "HK" and appears in lower case in the query.
    EXPECT_NE(url.find("country=hk"), std::string::npos) << url;
    EXPECT_EQ(interactive, std::vector<bool>{true});  // a person waits for it
    EXPECT_FALSE(Fetcher::interactive.get());
}

// Four outcomes are told apart: an answer about the app, an answer without it, no usable answer
// for this storefront, and a reason to give up on the storefronts altogether. A missing ratings
// count reads as 0 and is still a found app. One result is not enough either: app 8 answering a
// question about app 7 counts as notThere.
TEST(OnboardingStorefront, EachOutcomeOfTheLookup) {
    const struct {
        const char* what;
        testing::ScriptedReply reply;
        StorefrontReading reading;
    } cases[] = {
        {"no ratings count", replyWith(R"({"resultCount":1,"results":[{"trackId":7,"trackName":"Seven"}]})"),
         StorefrontReading::found(0, {}, "")},
        {"the storefront lacks the app", replyWith(R"({"resultCount":0,"results":[]})"),
         StorefrontReading::notThere()},
        {"another app answers",
         replyWith(R"({"resultCount":1,"results":[{"trackId":8,"trackName":"Eight"}]})"),
         StorefrontReading::notThere()},
        {"an unreadable answer", replyWith("<html>maintenance</html>"), StorefrontReading::unanswered()},
        {"a refused request", replyStatus(404), StorefrontReading::unanswered()},
        {"the host blocks", replyStatus(429), StorefrontReading::stop()},
        {"the machine is offline", replyFailure(TransportError::Code::notConnectedToInternet),
         StorefrontReading::stop()},
    };
    for (const auto& test : cases) {
        // A new rig per row keeps the replies and any fetcher state of one row, such as the 429,
        // out of the next.
        icontests::FetchRig rig{{}};
        rig.transport->script(lookupHost, {test.reply});
        EXPECT_EQ(OnboardingSetup::storefront("7", "us", *rig.fetcher), test.reading) << test.what;
    }
}

// A scripted reading of the storefronts that keeps what the loop did, in order.
struct Visit {
    std::map<std::string, StorefrontReading> readings;  // others are notThere
    std::set<std::string> stopAfter;                    // report answers false for these
    std::vector<std::string> events;

    // Runs the real loop with three scripted callbacks: one reads a country, one pauses, one
    // reports. All of them append to the same list, so a test can check how reads, pauses and
    // reports interleave.
    void run(const std::string& first, const std::vector<std::string>& languages,
             const std::set<std::string>& skip) {
        OnboardingSetup::readCountries(
            first, languages, skip,
            [&](const std::string& country) {
                // Noted before the answer is looked up, so a read whose answer ends the loop is
                // listed too.
                events.push_back("read " + country);
                const auto found = readings.find(country);
                return found == readings.end() ? StorefrontReading::notThere() : found->second;
            },
            [&] { events.push_back("pause"); },
            [&](const std::string& country, const StorefrontReading&) {
                events.push_back("report " + country);
                // Returning false asks the loop to end after this country.
                return !stopAfter.contains(country);
            });
    }
    std::vector<std::string> reads() const {
        std::vector<std::string> out;
        // Keeps the reads alone and cuts the five characters of "read ", so "read fr" gives "fr".
        for (const std::string& event : events)
            if (event.starts_with("read "))
                out.push_back(event.substr(5));
        return out;
    }
};

TEST(OnboardingCountryReading, TheFirstCountryThenTheScanOrderWithAPauseBetweenReads) {
    Visit visit;
    visit.run("fr", {"fr"}, {});
    std::vector<std::string> expected = {"fr"};
    // The expected order comes from scanOrder itself, so this test fixes how the loop uses that
    // order and stays valid if the list of countries changes. Only the first two countries are
    // spelled out below.
    for (const std::string& country : OnboardingCountries::scanOrder({"fr"}, "fr"))
        expected.push_back(country);
    EXPECT_EQ(visit.reads(), expected);
    ASSERT_GE(visit.events.size(), 6u);
    // A pause comes after a report and before the next read, never ahead of the first read. The
    // size check above keeps begin() + 6 inside the list.
    EXPECT_EQ(std::vector<std::string>(visit.events.begin(), visit.events.begin() + 6),
              (std::vector<std::string>{"read fr", "report fr", "pause", "read ca", "report ca", "pause"}));
}

TEST(OnboardingCountryReading, ASkippedFirstCountryMeansNoPauseBeforeTheFirstRead) {
    Visit visit;
    // The skip set applies to the first country as well as to the scan, so "us" is not read
    // although it is passed as first.
    visit.run("us", {}, {"us", "fr"});
    ASSERT_GE(visit.events.size(), 3u);
    EXPECT_EQ(visit.events[0], "read de");  // us skipped, fr skipped: the first wave from de on
    EXPECT_EQ(visit.events[2], "pause");
    const std::vector<std::string> reads = visit.reads();
    // Unscripted countries read as notThere and each report returns true, so the loop runs to its
    // end and visits all countries but the two skipped ones.
    EXPECT_EQ(reads.size(), OnboardingCountries::all().size() - 2);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "fr"), 0);
}

TEST(OnboardingCountryReading, TheFirstFoundReadingOrdersTheRestByItsLanguages) {
    Visit visit;
    // The caller gives no languages below, so those of this reading steer the scan. "DE" in
    // capitals still brings the German-speaking countries forward, so case does not matter.
    visit.readings.emplace("jp", StorefrontReading::found(3, {"ja", "DE"}, "about"));
    visit.run("jp", {}, {});
    const std::vector<std::string> reads = visit.reads();
    ASSERT_GE(reads.size(), 5u);
    // The first-wave countries where German is spoken, in the order of all.
    EXPECT_EQ(std::vector<std::string>(reads.begin(), reads.begin() + 5),
              (std::vector<std::string>{"jp", "de", "ch", "at", "lu"}));

    // Languages the caller gives win over those of the reading.
    Visit given;
    given.readings.emplace("jp", StorefrontReading::found(3, {"de"}, "about"));
    given.run("jp", {"it"}, {});
    // The reading offers "de" and the caller "it". The country after jp is it, where the reading's
    // language would have led to de.
    EXPECT_EQ(given.reads()[1], "it");
}

TEST(OnboardingCountryReading, AReportThatSaysStopOrAStopReadingEndsTheLoop) {
    Visit refused;
    // The reading of us is an ordinary notThere; the false from the report alone ends the loop,
    // and no pause follows it.
    refused.stopAfter = {"us"};
    refused.run("us", {}, {});
    EXPECT_EQ(refused.events, (std::vector<std::string>{"read us", "report us"}));

    Visit blocked;
    blocked.readings.emplace("de", StorefrontReading::stop());
    // The scan reaches de before gb, so this reading is never asked for: the stop at de comes
    // first.
    blocked.readings.emplace("gb", StorefrontReading::unanswered());
    blocked.run("us", {}, {});
    EXPECT_EQ(blocked.reads(), (std::vector<std::string>{"us", "fr", "de"}));
    // A stop reading is still reported before the loop ends, so the caller learns why nothing more
    // comes.
    EXPECT_EQ(blocked.events.back(), "report de");

    Visit first;
    // The same holds for the first country: a stop there keeps the scan from beginning.
    first.readings.emplace("us", StorefrontReading::stop());
    first.run("us", {}, {});
    EXPECT_EQ(first.reads(), std::vector<std::string>{"us"});
}

TEST(OnboardingCountryReading, ACancelledTaskReadsNothingMore) {
    Visit visit;
    TaskGroup task;
    // The loop runs inside a task of its own so that cancelCurrent has a task to cancel. The
    // lambda holds a reference to visit, which is why wait() comes before the events are compared.
    task.spawn([&] {
        OnboardingSetup::readCountries(
            "us", {}, {},
            [&](const std::string& country) {
                visit.events.push_back(country);
                return StorefrontReading::notThere();
            },
            [] {},
            [&](const std::string& country, const StorefrontReading&) {
                // The cancellation happens in the report of the second country, and the report
                // still returns true. The loop therefore ends because of the cancelled task and
                // not because of the report's answer.
                if (country == "fr")
                    Task::cancelCurrent();
                return true;
            });
    });
    task.wait();
    EXPECT_EQ(visit.events, (std::vector<std::string>{"us", "fr"}));
}

}  // namespace OnboardingCountryReadingTests
}  // namespace quorvel
