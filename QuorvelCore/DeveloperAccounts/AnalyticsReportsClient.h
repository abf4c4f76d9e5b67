#pragma once
// Walks the App Store Connect analytics reports of one app: report requests, their reports, the daily
// instances of a report and the segment files of an instance, checked and read into rows. The search
// traffic import (importSearchTraffic) decides what to read and what to store.
//
// One attempt per request, no pacing, straight to the given transport. API requests carry a fresh
// token and go only to the API's https host, on the paths of the allow-list; segment files are
// fetched with no header at all, over https only, and capped in size before and after inflating.
// Every failure is an AnalyticsImport::Failure; nothing is logged or archived.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/DeveloperAccounts/AnalyticsImport.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleReport.h"

namespace quorvel {

class HTTPTransport;
class QuorvelDatabase;
class TransportError;

class AnalyticsReportsClient {
  public:
    struct Request {
        std::string id;
        std::string access;  // "ONGOING", "ONE_TIME_SNAPSHOT", or as it comes
        bool stopped = false;
        bool operator==(const Request&) const = default;
    };
    struct Instance {
        AppleReport report = AppleReport::engagement;
        std::string id;
        Day processingDate{};
        bool operator==(const Instance&) const = default;
    };

    // The most pages one call reads.
    static constexpr size_t pagesAtMost = 500;
    // A segment file larger than this, as downloaded, is damaged (inflated, AppleReportFile's cap holds).
    static constexpr size_t maxSegmentBytes = size_t{64} * 1024 * 1024;
    // The register's source of the imported instances.
    static constexpr std::string_view source = "apple-analytics";

    AnalyticsReportsClient(ASCCredentials credentials, std::shared_ptr<HTTPTransport> transport,
                           std::function<Instant()> now);

    std::vector<Request> requests(const std::string& appleID) const;
    // Nothing when App Store Connect declines (403, 409, 422).
    std::optional<Request> create(const std::string& access, const std::string& appleID) const;
    std::map<std::string, std::string> reports(const std::string& requestID) const;
    std::vector<Instance> instances(const std::string& reportID, AppleReport report) const;
    // The rows of every segment, read whole or not at all.
    std::vector<AppleReportFile::Row> rows(const std::string& instanceID) const;

    // Every element of the "data" arrays of all pages, following "next" links.
    std::vector<AnswerJSON::Value> pages(const std::string& path, const WebAddress::QueryItems& query) const;
    std::string send(const std::string& method, const std::string& url,
                     const std::optional<std::string>& body) const;
    std::string download(const std::string& url) const;

    static bool allowed(std::string_view method, std::string_view path);
    static AnalyticsImport::Failure failure(const TransportError& error);

    // Files the missing requests, reads every instance not read before, oldest first, and stores its
    // search traffic for the app; never throws.
    AnalyticsImport importSearchTraffic(const std::string& appleID, int64_t appID,
                                        const QuorvelDatabase& db) const;

  private:
    ASCCredentials credentials_;
    std::shared_ptr<HTTPTransport> transport_;
    std::function<Instant()> now_;
};

}  // namespace quorvel
