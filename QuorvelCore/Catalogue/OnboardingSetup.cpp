/*
 * Looks an app up in its store and saves it as a tracked app. add tries the United States in
 * English first and turns to the user's country only when that attempt ends in notFound. Each
 * attempt makes one fetch, turns its failures into AppAdder errors, reads the name from the answer
 * and only then writes to the database.
 */
#include "QuorvelCore/Catalogue/OnboardingSetup.h"

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Catalogue/AppAdder.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel::OnboardingSetup {

namespace {

// One lookup in one country. The language reaches the Google Play request only; the App Store is
// asked by id and country.
TrackedApp attempt(const AppReference& reference, std::optional<Store> as, bool isMine,
                   const std::optional<std::string>& label, const std::string& country,
                   const std::string& language, const QuorvelDatabase& db, const Fetcher& fetcher) {
    const bool play = reference.kind == AppReference::Kind::googlePlay;
    const HTTPRequest request = play ? PlayDetails::request(reference.id, language, country)
                                     : ITunesLookup::request({reference.id}, country);
    const FetchOutcome outcome = fetcher.fetch(request, std::nullopt, Fetcher::Patience::background);
    if (outcome.kind == FetchOutcome::Kind::offline)
        throw AppAdder::Error::storeUnavailable(FailureReason::offline);
    if (outcome.kind == FetchOutcome::Kind::failed) {
        // Both reasons count as the store not having the app, which lets add go on to the second
        // country. Other failures become storeUnavailable and end the whole call.
        if (outcome.reason == FailureReason::invalidResponse || outcome.reason == FailureReason::appNotFound)
            throw AppAdder::Error::notFound(reference.id);
        throw AppAdder::Error::storeUnavailable(outcome.reason);
    }

    TrackedApp app;
    app.storeID = reference.id;
    app.isMine = isMine;
    app.label = label;
    if (play) {
        const ListingSnapshot snapshot = PlayDetails::parse(outcome.response.body);
        const auto name = snapshot.fields.find(ListingField::name);
        // Details without a name are treated like a missing app, so the user's country may still
        // be tried.
        if (name == snapshot.fields.end())
            throw AppAdder::Error::notFound(reference.id);
        app.store = Store::googlePlay;
        app.name = name->second;
    } else {
        const std::map<std::string, LookupReading> readings = ITunesLookup::parse(outcome.response.body);
        const auto reading = readings.find(reference.id);
        if (reading == readings.end())
            throw AppAdder::Error::notFound(reference.id);
        app.store = as && isApple(*as) ? *as : reading->second.appleStore();
        app.name = reading->second.name;
    }
    // The one write comes last: a failure in any step above throws before it.
    return db.upsert(app);
}

}  // namespace

TrackedApp add(const AppReference& reference, std::optional<Store> as, bool isMine,
               const std::optional<std::string>& label, std::string_view country, const QuorvelDatabase& db,
               const Fetcher& fetcher) {
    // Folded first, so that "US" is recognised below as the country already asked.
    const std::string local = lowercased(country);
    try {
        return attempt(reference, as, isMine, label, "us", "en", db, fetcher);
    } catch (const AppAdder::Error& error) {
        // For a user in the United States the second attempt would go to the same storefront. The
        // bare throw passes the caught error on as it is.
        if (error.kind() != AppAdder::Error::Kind::notFound || local == "us")
            throw;
    }
    // Google Play is asked in the language of the country's own market; a country without one
    // (China) is asked with its code.
    const std::optional<Market> play = OnboardingCountries::market(local, Store::googlePlay);
    // An error from this attempt reaches the caller in place of the first one.
    return attempt(reference, as, isMine, label, local, play ? play->playLanguage() : local, db, fetcher);
}

}  // namespace quorvel::OnboardingSetup
