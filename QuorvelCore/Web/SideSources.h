#pragma once
// Trouble with the outside turned into alerts a user can read.
//
// SideSources counts, per secondary data source of the daily measurement, the days in a row it has
// failed; ranks are still measured when one fails, so the run raises an alert once the count is high
// enough. HostAlerts builds the alert raised when a circuit key is stopped for the day: it names the
// data source behind the key, not the bare host, and tells a refusal apart from a changed format.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"
#include "QuorvelCore/Records/Measurement/SideSource.h"

namespace quorvel {

class QuorvelDatabase;

namespace SideSources {

// The failing run lives in setting "source." + raw value: empty, or the run's first and last failing
// day joined by one space ("2025-03-05 2025-03-07").
std::string settingKey(SideSource source);

// Records today's outcome of a source. A success clears the run (writing only when there was one) and
// answers nothing; a failure answers the days of the failing run through `day`, both ends included.
// The same failing day recorded twice answers the same count and writes nothing; a day without a
// record breaks the run. A stored value that is not exactly two readable days counts as no run.
// Passes on the database's errors.
std::optional<int64_t> record(SideSource source, bool worked, const Day& day, const QuorvelDatabase& db);

}  // namespace SideSources

namespace HostAlerts {

// The data source a circuit key serves.
struct Source {
    enum class Kind {
        storeSearch,       // a store's search (`store`: appStore or googlePlay)
        listingReads,      // listing reads of one store (`name`: the source's display name)
        storeSuggestions,  // autocomplete of one store (`store`)
        iconHosts,         // icon images of one store (`store`)
        webSearch,         // the App Store web host: product pages and the web search of the cross-check
        lookupHost,        // the iTunes lookup host
        adsHosts,          // Apple Search Ads and Apple's sign-in token host
        otherServer,       // any other key
    };

    static Source storeSearch(Store store) { return {Kind::storeSearch, store, {}}; }
    static Source listingReads(std::string name) { return {Kind::listingReads, {}, std::move(name)}; }
    static Source storeSuggestions(Store store) { return {Kind::storeSuggestions, store, {}}; }
    static Source iconHosts(Store store) { return {Kind::iconHosts, store, {}}; }
    static Source webSearch() { return {Kind::webSearch, {}, {}}; }
    static Source lookupHost() { return {Kind::lookupHost, {}, {}}; }
    static Source adsHosts() { return {Kind::adsHosts, {}, {}}; }
    static Source otherServer() { return {Kind::otherServer, {}, {}}; }

    Kind kind = Kind::otherServer;
    Store store = Store::appStore;  // storeSearch, storeSuggestions and iconHosts only
    std::string name{};             // listingReads only

    // Equal cases with equal values; the value a case does not carry takes no part.
    bool operator==(const Source& other) const;
};

std::ostream& operator<<(std::ostream& out, const Source& source);

// A key is a host, or a host, "/" and a path part. Hosts are compared whole and exactly, the image
// domains against the end of the host; a named host with a path part it does not serve ("/charts",
// "/details") is an other server.
Source source(std::string_view key);

// The alert for a key stopped with `reason`, in the interface language of the call: kind formatChanged
// or hostBlocked for the searches, listing reads and web search (formatChanged when the reason is
// formatChanged or invalidResponse), sourceStopped for every other source. The subject is the key.
Alert alert(std::string_view key, FailureReason reason, const Day& day, Instant at);

}  // namespace HostAlerts

}  // namespace quorvel
