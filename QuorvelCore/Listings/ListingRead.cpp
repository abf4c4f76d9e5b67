#include "QuorvelCore/Listings/ListingRead.h"

#include <chrono>
#include <exception>
#include <map>
#include <ostream>
#include <utility>

#include "QuorvelCore/AppStore/AppStoreListing.h"
#include "QuorvelCore/AppStore/AppStoreProductPage.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/SideSources.h"

namespace quorvel::ListingRead {

bool Outcome::operator==(const Outcome& other) const {
    if (kind != other.kind)
        return false;
    return kind != Kind::read || (snapshot == other.snapshot && face == other.face);
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::Kind::read:
            return out << "read(" << outcome.snapshot.fields.size() << " fields"
                       << (outcome.face ? ", face" : "") << ")";
        case Outcome::Kind::missing:
            return out << "missing";
        case Outcome::Kind::failed:
            return out << "failed";
        case Outcome::Kind::offline:
            return out << "offline";
    }
    return out;
}

std::string circuitKey(std::string_view host) {
    return std::string(host) + "/listing";
}

std::string circuitKey(const HTTPRequest& request) {
    return circuitKey(request.host());
}

namespace {

// Everything one read needs of the collector.
struct Reader {
    const Day& day;
    const QuorvelDatabase& db;
    const Fetcher& fetcher;
    const std::function<Instant()>& now;

    void unreadable(std::string_view host) const { formatChanged(host, day, db, fetcher, now); }
};

// One answer of the App Store path; a stopped key counts as a format change, without a request.
FetchOutcome answerOf(const HTTPRequest& request, const Fetcher& fetcher) {
    const std::string key = circuitKey(request);
    if (fetcher.breaker().state(key).isStopped())
        return FetchOutcome::failed(FailureReason::formatChanged);
    return fetcher.fetch(request, key, Fetcher::Patience::background);
}

Outcome fromPlay(const TrackedApp& app, const Market& market, const Reader& reader) {
    const HTTPRequest request = PlayDetails::request(app.storeID, market.playLanguage(), market.country);
    const std::string key = circuitKey(request);
    if (reader.fetcher.breaker().state(key).isStopped())
        return Outcome::failed();

    const FetchOutcome answer = reader.fetcher.fetch(request, key, Fetcher::Patience::background);
    switch (answer.kind) {
        case FetchOutcome::Kind::offline:
            return Outcome::offline();
        case FetchOutcome::Kind::failed:
            // Only "not found" says the app is not there; a redirect left unfollowed or another client
            // error is a failed read.
            return answer.reason == FailureReason::invalidResponse && answer.refusedStatus == 404
                       ? Outcome::missing()
                       : Outcome::failed();
        case FetchOutcome::Kind::ok:
            break;
    }

    const std::string& body = answer.response.body;
    ListingSnapshot snapshot;
    std::optional<PlayDetails::Page> page;  // parsed once for the snapshot and the face
    try {
        page.emplace(body);
        snapshot = page->parse();
    } catch (const ParseError& error) {
        // A page that reports the store's own failure says nothing about its format.
        if (error.get<ParseError::ServerError>() == nullptr)
            reader.unreadable(request.host());
        return Outcome::failed();
    } catch (...) {
        // A bug of ours is logged, not counted as a change of the host's format.
        if (!logUnexpected("Listings: a Google Play page"))
            reader.unreadable(request.host());
        return Outcome::failed();
    }
    reader.fetcher.breaker().recordReadable(key);

    std::optional<AppFace> face;
    try {
        face = page->face();
    } catch (...) {
        logUnexpected("Listings: a Google Play face");
    }
    return Outcome::read(std::move(snapshot), std::move(face));
}

Outcome fromAppStore(const TrackedApp& app, const Market& market, const Reader& reader) {
    // No request can be made for a country that is not two letters or an id that is empty or not
    // UTF-8: nothing was asked of the store, so nothing says the app is missing.
    const std::optional<HTTPRequest> pageRequest = AppStoreProductPage::request(app.storeID, market.country);
    if (!pageRequest)
        return Outcome::failed();
    const HTTPRequest lookupRequest = ITunesLookup::request({app.storeID}, market.country);

    const FetchOutcome pageAnswer = answerOf(*pageRequest, reader.fetcher);
    if (pageAnswer.kind == FetchOutcome::Kind::offline)
        return Outcome::offline();
    const FetchOutcome lookupAnswer = answerOf(lookupRequest, reader.fetcher);
    if (lookupAnswer.kind == FetchOutcome::Kind::offline)
        return Outcome::offline();

    std::optional<ProductPageReading> page;
    const bool pageRefused = pageAnswer.kind == FetchOutcome::Kind::failed &&
                             pageAnswer.reason == FailureReason::invalidResponse &&
                             pageAnswer.refusedStatus == 404;
    if (pageAnswer.isOK()) {
        try {
            page = AppStoreProductPage::parse(pageAnswer.response.body);
        } catch (...) {
            // A bug of ours is logged, not counted as a change of the host's format.
            if (!logUnexpected("Listings: an App Store page"))
                reader.unreadable(pageRequest->host());
        }
        if (page)
            reader.fetcher.breaker().recordReadable(circuitKey(*pageRequest));
    }

    std::optional<LookupReading> lookup;
    bool lookupRead = false;
    if (lookupAnswer.isOK()) {
        std::map<std::string, LookupReading> readings;
        try {
            readings = ITunesLookup::parse(lookupAnswer.response.body);
            lookupRead = true;
        } catch (...) {
            // A bug of ours is logged, not counted as a change of the host's format.
            if (!logUnexpected("Listings: an App Store lookup"))
                reader.unreadable(lookupRequest.host());
        }
        if (lookupRead) {
            reader.fetcher.breaker().recordReadable(circuitKey(lookupRequest));
            if (auto found = readings.find(app.storeID); found != readings.end())
                lookup = std::move(found->second);
        }
    }

    if (std::optional<ListingSnapshot> snapshot = AppStoreListing::snapshot(page, lookup)) {
        std::optional<AppFace> face;
        if (lookup)
            face = lookup->face();
        return Outcome::read(std::move(*snapshot), std::move(face));
    }
    // Both the page and the lookup must say so: a refused page alone may be a passing fault.
    if (lookupRead && !lookup && pageRefused)
        return Outcome::missing();
    return Outcome::failed();
}

Instant timeNow(const std::function<Instant()>& now) {
    if (now)
        return now();
    return quorvel::now();
}

}  // namespace

Outcome fetch(const TrackedApp& app, const Market& market, const Day& day, const QuorvelDatabase& db,
              const Fetcher& fetcher, const std::function<Instant()>& now) {
    const Reader reader{day, db, fetcher, now};
    try {
        if (app.store == Store::googlePlay)
            return fromPlay(app, market, reader);
        return fromAppStore(app, market, reader);
    } catch (...) {
        logUnexpected("Listings: a read");
        // Every step above answers rather than throws; whatever still escapes is a read not made.
        return Outcome::failed();
    }
}

void formatChanged(std::string_view host, const Day& day, const QuorvelDatabase& db, const Fetcher& fetcher,
                   const std::function<Instant()>& now) {
    const std::string key = circuitKey(host);
    try {
        const CircuitState state = fetcher.breaker().recordUnreadable(key);
        if (!state.isStopped())
            return;
        const Alert alert = HostAlerts::alert(key, state.reason, day, timeNow(now));
        try {
            AlertStore::raise(db, alert);
        } catch (const std::exception& error) {
            Log::line(day.string() + " " + key + " stopped: " + alert.message +
                      " The alert couldn't be written: " + Strings::Errors::plain(error));
        }
    } catch (...) {
        logUnexpected("Listings: an unreadable answer's count");
        // Counting an unreadable answer never fails the collection.
    }
}

}  // namespace quorvel::ListingRead
