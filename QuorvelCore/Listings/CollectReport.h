#pragma once
// The counts of one daily listing collection, per store where it matters. The measuring run adds the
// report of its own apps' collection and that of its competitors' into one, for its run report.
#include <cstdint>
#include <iosfwd>
#include <map>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct CollectReport {
    int64_t saved = 0;            // listings read and stored
    int64_t changes = 0;          // change events stored, field and icon changes together
    int64_t failed = 0;           // (app, market) pairs left without a listing: missing or not read
    bool stoppedOffline = false;  // the collection stopped because the network was unreachable
    // A store that never occurred has no entry: the maps never hold zeros.
    std::map<Store, int64_t> savedBy{};     // saved listings
    std::map<Store, int64_t> answeredBy{};  // pairs the store answered: saved listings and missing apps
    std::map<Store, int64_t> failedBy{};    // reads that failed; missing apps are not counted here

    // Counts add, stoppedOffline is true when either is, maps merge key by key.
    void add(const CollectReport& other);

    bool operator==(const CollectReport&) const = default;
};

// "saved 2, changes 1, failed 0, savedBy {ios: 2}, ..." for logs and test failures.
std::ostream& operator<<(std::ostream& out, const CollectReport& report);

}  // namespace quorvel
