// The spelling the store searched instead of each phrase of an app on a day: the reading that speaks
// for the day's page is its final when there is one, else its highest sample.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PageCorrections.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "support/RecordBuilders.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// One stored reading of a phrase; sample is a sample number or the marker final.
struct Reading {
    int64_t sample;
    ObservationStatus status;
};

// One phrase with its readings and the answer expected for the day. The phrase text also names the
// case when an expectation fails.
struct Case {
    std::string phrase;
    std::vector<Reading> readings;  // stored in this order
    // Empty when the reading that speaks for the day carries no correction.
    std::optional<std::string> correction;
};

constexpr int64_t final = RankObservation::final;

TEST(PageCorrections, TheFinalElseTheHighestSampleSpeaksForEachPhrase) {
    // The readings are stored out of sample order on purpose. In "highest sample corrected" sample
    // 1 is written last and is measured, yet sample 2 must win and give "d". A corrected lower
    // reading must not show through either: a measured final, or a failed highest sample, leaves
    // the phrase without a correction.
    const std::vector<Case> cases = {
        {"final corrected", {{final, ObservationStatus::corrected("a")}}, "a"},
        {"final corrected, samples measured",
         {{0, ObservationStatus::measured(4)},
          {final, ObservationStatus::corrected("b")},
          {1, ObservationStatus::measured(5)}},
         "b"},
        {"final measured, samples corrected",
         {{0, ObservationStatus::corrected("c")},
          {1, ObservationStatus::corrected("c")},
          {final, ObservationStatus::measured(2)}},
         std::nullopt},
        {"final not ranked", {{final, ObservationStatus::notRanked(200)}}, std::nullopt},
        {"highest sample corrected",
         {{0, ObservationStatus::measured(3)},
          {2, ObservationStatus::corrected("d")},
          {1, ObservationStatus::measured(3)}},
         "d"},
        {"highest sample measured",
         {{0, ObservationStatus::corrected("e")}, {1, ObservationStatus::measured(3)}},
         std::nullopt},
        {"one sample corrected", {{0, ObservationStatus::corrected("f")}}, "f"},
        {"highest sample failed",
         {{0, ObservationStatus::corrected("g")}, {1, ObservationStatus::failed(FailureReason::transient)}},
         std::nullopt},
    };
    testing::RivalRig rig;
    const TrackedApp mine = rig.app(Store::appStore, "111", "Notes", true);
    const TrackedApp other = rig.app(Store::appStore, "222", "Other", true);
    const Market us = Market::appStore("us", "en");
    const std::string on = "2025-03-19";
    // Stores one reading at 06:00 of the given day, so app, phrase, day, sample and status are all
    // that vary between calls.
    const auto observe = [&](const TrackedApp& app, const Phrase& phrase, const std::string& when,
                             int64_t sample, ObservationStatus status) {
        ObservationStore::record(
            *rig.db, {testing::observationOf(day(when), *app.id, *phrase.id, sample, std::move(status),
                                             testvalues::at(when + " 06:00:00.000"))});
    };
    // Keyed by phrase id and holding only phrases with a correction, the same shape
    // PageCorrections::of returns.
    std::map<int64_t, std::string> expected;
    std::vector<int64_t> phrases;
    for (const Case& one : cases) {
        const Phrase phrase = rig.trackedOn(mine, us, one.phrase, "2025-01-01");
        phrases.push_back(*phrase.id);
        for (const Reading& reading : one.readings)
            observe(mine, phrase, on, reading.sample, reading.status);
        // Another app's and another day's corrections of the same phrase are not this page's.
        observe(other, phrase, on, final, ObservationStatus::corrected("other app"));
        // A final outranks samples, so if the day were ignored this row would displace "f" in "one
        // sample corrected", whose own day has just sample 0.
        observe(mine, phrase, "2025-03-18", final, ObservationStatus::corrected("other day"));
        observe(mine, phrase, "2025-03-20", 0, ObservationStatus::corrected("next day"));
        if (one.correction)
            expected.emplace(*phrase.id, *one.correction);
    }
    // A phrase with no reading of the day has no correction.
    const Phrase unread = rig.trackedOn(mine, us, "unread", "2025-01-01");
    observe(mine, unread, "2025-03-18", final, ObservationStatus::corrected("yesterday"));

    const std::map<int64_t, std::string> found = PageCorrections::of(*rig.db, *mine.id, day(on));
    // Checks phrase by phrase first, so a failure names its case; phrases[i] is the id made for
    // cases[i].
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].phrase);
        const auto got = found.find(phrases[i]);
        EXPECT_EQ(got == found.end() ? std::nullopt : std::optional<std::string>(got->second),
                  cases[i].correction);
    }
    // Comparing whole maps also catches entries the loop never looks up, such as one for the
    // unread phrase.
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace quorvel
