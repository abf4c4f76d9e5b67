/*
 * Sums the counts of several collections into one report and prints the result as a single line.
 * Adding only ever grows counts or creates entries, and the printing changes nothing, so reports
 * can be added in any order with the same totals.
 */
#include "QuorvelCore/Listings/CollectReport.h"

#include <ostream>

namespace quorvel {

namespace {

// A store new to the target starts at zero: {ios: 2} merged with {ios: 1, googlePlay: 3} gives
// {ios: 3, googlePlay: 3}.
void merge(std::map<Store, int64_t>& into, const std::map<Store, int64_t>& from) {
    for (const auto& [store, count] : from)
        into[store] += count;
}

void write(std::ostream& out, const char* name, const std::map<Store, int64_t>& counts) {
    out << ", " << name << " {";
    // Empty before the first entry only, so a map without entries prints as "{}".
    const char* separator = "";
    for (const auto& [store, count] : counts) {
        out << separator << storedValue(store) << ": " << count;
        separator = ", ";
    }
    out << "}";
}

}  // namespace

void CollectReport::add(const CollectReport& other) {
    saved += other.saved;
    changes += other.changes;
    failed += other.failed;
    stoppedOffline = stoppedOffline || other.stoppedOffline;
    merge(savedBy, other.savedBy);
    merge(answeredBy, other.answeredBy);
    merge(failedBy, other.failedBy);
}

std::ostream& operator<<(std::ostream& out, const CollectReport& report) {
    out << "saved " << report.saved << ", changes " << report.changes << ", failed " << report.failed;
    if (report.stoppedOffline)
        out << ", stopped offline";
    write(out, "savedBy", report.savedBy);
    write(out, "answeredBy", report.answeredBy);
    write(out, "failedBy", report.failedBy);
    return out;
}

}  // namespace quorvel
