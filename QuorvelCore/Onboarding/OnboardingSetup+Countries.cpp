/*
 * A lookup's outcome is turned into one of four readings, and a loop gathers such readings country
 * by country until a reading, the receiver or a cancellation ends it. The loop does no fetching
 * itself: reading, pausing and reporting are handed in as functions. The two halves meet in the
 * stop reading, which the lookup gives when asking further storefronts is pointless and which the
 * loop obeys once it has reported it.
 */
#include "QuorvelCore/Onboarding/OnboardingSetup.h"

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Web/Fetcher.h"

// Reading the user's App Store app storefront by storefront: where it has ratings, and in which
// languages its listing is written.
namespace quorvel::OnboardingSetup {

StorefrontReading storefront(std::string_view appID, std::string_view country, const Fetcher& fetcher) {
    const std::string id(appID);
    const FetchOutcome outcome = Fetcher::interactive.withValue(true, [&] {
        return fetcher.fetch(ITunesLookup::request({id}, country), std::nullopt,
                             Fetcher::Patience::background);
    });
    switch (outcome.kind) {
        case FetchOutcome::Kind::offline:
            return StorefrontReading::stop();
        case FetchOutcome::Kind::failed:
            // A blocked host stays blocked for the day: reading further storefronts only adds refusals.
            return outcome.reason == FailureReason::blocked ? StorefrontReading::stop()
                                                            : StorefrontReading::unanswered();
        case FetchOutcome::Kind::ok:
            break;
    }
    std::map<std::string, LookupReading> readings;
    try {
        readings = ITunesLookup::parse(outcome.response.body);
    } catch (const ParseError&) {
        return StorefrontReading::unanswered();
    }
    // A readable answer without this id is a finding of its own, kept apart from the unanswered
    // reading that a failed fetch or an unparsable body gives.
    const auto reading = readings.find(id);
    if (reading == readings.end())
        return StorefrontReading::notThere();
    // A missing rating count is passed on as 0, so the receiver cannot tell it from a count of
    // zero.
    return StorefrontReading::found(reading->second.ratingCount.value_or(0), reading->second.languages,
                                    reading->second.description);
}

void readCountries(std::string_view first, const std::vector<std::string>& languages,
                   const std::set<std::string>& skip,
                   const std::function<StorefrontReading(const std::string& country)>& read,
                   const std::function<void()>& pause,
                   const std::function<bool(const std::string& country, const StorefrontReading&)>& report) {
    const std::string start(first);
    std::vector<std::string> ordering = languages;
    // Stays false when `first` is skipped, so the first country read from the order is then not
    // preceded by a pause.
    bool readAny = false;
    if (!skip.contains(start)) {
        const StorefrontReading reading = read(start);
        readAny = true;
        // The report comes first in the condition, so a stop reading still reaches the receiver
        // before the loop ends.
        if (!report(start, reading) || reading.isStop())
            return;
        if (ordering.empty())
            if (const auto* found = reading.get<StorefrontReading::Found>())
                ordering = found->languages;
    }
    for (const std::string& country : OnboardingCountries::scanOrder(ordering, start)) {
        if (skip.contains(country))
            continue;
        if (Task::isCancelled())
            return;
        if (readAny)
            pause();
        const StorefrontReading reading = read(country);
        readAny = true;
        if (!report(country, reading) || reading.isStop())
            return;
    }
}

}  // namespace quorvel::OnboardingSetup
