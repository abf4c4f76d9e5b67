// The import of an app's App Store search traffic from its analytics reports, each instance once.
#include <algorithm>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/DeveloperAccounts/AnalyticsReportsClient.h"
#include "QuorvelCore/Records/DeveloperAccounts/SearchTraffic.h"

namespace quorvel {

namespace {

using Failure = AnalyticsImport::Failure;

// These values are both compared with the access type of listed requests and sent as the access
// type of a new one.
constexpr const char* ongoing = "ONGOING";
constexpr const char* snapshot = "ONE_TIME_SNAPSHOT";

// The failure of an error met while importing: its own, or unreadable for any other.
Failure failureOf(const Error& error) {
    if (const auto* failure = dynamic_cast<const Failure*>(&error))
        return *failure;
    return Failure::unreadable();
}

bool hasAccess(const std::vector<AnalyticsReportsClient::Request>& requests, const std::string& access) {
    return std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.access == access; });
}

}  // namespace

// Works in two stages: first it lists the instances of all active requests, then it reads and
// stores those not yet marked as read. A failure while listing ends the import before anything is
// stored, whereas a failure in one instance's download or reading lets the others go on.
AnalyticsImport AnalyticsReportsClient::importSearchTraffic(const std::string& appleID, int64_t appID,
                                                            const QuorvelDatabase& db) const {
    std::vector<Instance> found;
    try {
        std::vector<Request> active;
        for (Request& request : requests(appleID)) {
            // A stopped request is treated as absent, so a stopped ongoing request leads to a new
            // one being filed below.
            if (!request.stopped)
                active.push_back(std::move(request));
        }
        if (!hasAccess(active, ongoing)) {
            // A declined ongoing request is final only when no other active request exists; with
            // an active snapshot the import goes on with that one.
            if (std::optional<Request> created = create(ongoing, appleID))
                active.push_back(std::move(*created));
            else if (active.empty())
                return AnalyticsImport::roleMissing();
        }
        // The snapshot is optional: if filing it is declined, the ongoing request alone is used.
        if (!hasAccess(active, snapshot)) {
            if (std::optional<Request> created = create(snapshot, appleID))
                active.push_back(std::move(*created));
        }

        // Snapshot requests go first, and the stable sort below keeps that order among instances
        // of equal date and report.
        std::vector<Request> ordered;
        for (const Request& request : active) {
            if (request.access == snapshot)
                ordered.push_back(request);
        }
        for (const Request& request : active) {
            if (request.access != snapshot)
                ordered.push_back(request);
        }
        // A request listed twice would otherwise have its instances collected twice.
        std::vector<Request> unique;
        for (const Request& request : ordered) {
            if (std::none_of(unique.begin(), unique.end(),
                             [&](const Request& r) { return r.id == request.id; }))
                unique.push_back(request);
        }

        for (const Request& request : unique) {
            const std::map<std::string, std::string> named = reports(request.id);
            for (AppleReport report : allAppleReports) {
                const auto id = named.find(std::string(apiName(report)));
                if (id == named.end())
                    continue;
                std::vector<Instance> listed = instances(id->second, report);
                found.insert(found.end(), listed.begin(), listed.end());
            }
        }
    } catch (const CancellationError&) {
        throw;
    } catch (const Error& error) {
        return AnalyticsImport::failed(failureOf(error));
    }

    // Oldest processing date first, then by report, so data processed later is also saved later.
    // An instance of 2 May is saved after all those of 1 May, whichever request it came from.
    std::stable_sort(found.begin(), found.end(), [](const Instance& a, const Instance& b) {
        if (a.processingDate != b.processingDate)
            return a.processingDate < b.processingDate;
        return a.report < b.report;
    });

    int64_t stored = 0;
    std::optional<Failure> first;
    for (const Instance& instance : found) {
        try {
            if (HistoryStore::wasRead(db, source, instance.id))
                continue;
        } catch (const CancellationError&) {
            throw;
        } catch (const Error& error) {
            return AnalyticsImport::failed(failureOf(error));
        }
        try {
            // All segments are read before the first write, so an instance with a damaged segment
            // stores nothing.
            const std::vector<AppleReportFile::Row> read = rows(instance.id);
            SearchTrafficStore::saveSearchTraffic(db, appID, instance.report,
                                                  SearchTraffic::counts(read, instance.report),
                                                  AppleReportFile::days(read), instance.processingDate);
            // Marked only after saving: if the save throws, the instance stays unmarked and the
            // next import reads it again. In the reverse order its traffic would be lost.
            HistoryStore::markRead(db, source, instance.id, appID, now_());
            ++stored;
        } catch (const Failure& failure) {
            if (!first)
                first = failure;
        } catch (const CancellationError&) {
            throw;
        } catch (const Error&) {
            return AnalyticsImport::failed(Failure::unreadable());
        }
    }
    // Instances stored in this run stay stored and marked although the outcome is a failure, so a
    // later run fetches just the rest.
    if (first)
        return AnalyticsImport::failed(*first);

    std::vector<SearchTrafficTotal> totals;
    try {
        totals = SearchTrafficStore::searchTraffic(db, appID);
    } catch (const CancellationError&) {
        throw;
    } catch (const Error& error) {
        return AnalyticsImport::failed(failureOf(error));
    }
    // Instances without any stored traffic are not "preparing": they give an imported outcome
    // without a last day.
    if (totals.empty() && found.empty())
        return AnalyticsImport::preparing();
    // The count covers this run only, so it is 0 when every instance had been read before. The
    // last day relies on the totals being in ascending order of day.
    return AnalyticsImport::imported(stored,
                                     totals.empty() ? std::nullopt : std::optional<Day>(totals.back().day));
}

}  // namespace quorvel
