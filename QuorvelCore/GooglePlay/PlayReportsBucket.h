#pragma once
// The Google Play Console's reports bucket: the monthly traffic-source report of one app read out of
// the developer's Cloud Storage bucket, each file once per generation, into the listing traffic table.
//
// The client talks straight to its transport with the user's service account: no pacing, no breaker,
// no retry, and a fresh access token for each import. The token is never logged and never put into
// an error or an outcome.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

class QuorvelDatabase;

namespace PlayReportsBucket {

// The bare bucket name of what the user typed: trimmed, a leading "gs://" (that case only) dropped,
// cut at the first "/", and then exactly "pubsite_prod_" followed by one or more of a-z, 0-9 and "_".
// Nothing for any other text: "GS://pubsite_prod_1", "pubsite_prod_", "pubsite_prod_Abc".
std::optional<std::string> parse(std::string_view text);

}  // namespace PlayReportsBucket

// The outcome of one import.
struct PlayImport {
    // Why an import or one of its files failed. The text form is the case name, with the status in
    // parentheses for server: "server(503)", "permissionMissing"; what() is that text.
    class Failure : public Error {
      public:
        enum class Kind {
            server,             // a status outside 2xx no other case covers; 0 for a network error
            badCredentials,     // the key cannot sign; the token answer 400 or 401; the list 401
            permissionMissing,  // the list or a download answered 403
            bucketNotFound,     // the list answered 404
            offline,            // not connected, roaming off, or data not allowed
            damagedFile,        // a downloaded file is not a store-performance report
            unreadable,         // an answer or address unusable, endless paging, too large a file,
                                // or any other error (a database error)
        };

        static Failure server(int64_t status) { return Failure(Kind::server, status); }
        static Failure badCredentials() { return Failure(Kind::badCredentials); }
        static Failure permissionMissing() { return Failure(Kind::permissionMissing); }
        static Failure bucketNotFound() { return Failure(Kind::bucketNotFound); }
        static Failure offline() { return Failure(Kind::offline); }
        static Failure damagedFile() { return Failure(Kind::damagedFile); }
        static Failure unreadable() { return Failure(Kind::unreadable); }

        Kind kind() const { return kind_; }
        // The status of server; 0 for the other cases.
        int64_t status() const { return status_; }
        // "server(503)", "badCredentials" ...: the reason the history import keeps.
        std::string text() const { return detail(); }

        bool operator==(const Failure& other) const {
            return kind_ == other.kind_ && status_ == other.status_;
        }

        static std::string_view name(Kind kind);

      private:
        explicit Failure(Kind kind, int64_t status = 0);
        Kind kind_;
        int64_t status_;
    };

    struct Imported {
        int64_t files = 0;  // report files this call read and stored
        // The latest day stored for the app after the call, over all its months.
        std::optional<Day> lastDay{};
        // No stored row of the app names a search term (or nothing is stored).
        bool termsGrouped = true;
        bool operator==(const Imported&) const = default;
    };
    struct Failed {
        Failure failure;  // the first failure met
        bool operator==(const Failed&) const = default;
    };
    // The bucket holds no traffic-source file for the package.
    struct NothingYet {
        bool operator==(const NothingYet&) const = default;
    };

    std::variant<Imported, Failed, NothingYet> value;

    static PlayImport imported(int64_t files, std::optional<Day> lastDay, bool termsGrouped) {
        return PlayImport{Imported{files, lastDay, termsGrouped}};
    }
    static PlayImport failed(Failure failure) { return PlayImport{Failed{std::move(failure)}}; }
    static PlayImport nothingYet() { return PlayImport{NothingYet{}}; }

    const Imported* asImported() const { return std::get_if<Imported>(&value); }
    const Failure* failure() const {
        const Failed* failed = std::get_if<Failed>(&value);
        return failed ? &failed->failure : nullptr;
    }
    bool isNothingYet() const { return std::holds_alternative<NothingYet>(value); }

    bool operator==(const PlayImport&) const = default;
};

// For test failure messages: "imported(2, 2024-03-31, false)", "failed(server(503))", "nothingYet".
std::ostream& operator<<(std::ostream& out, const PlayImport& outcome);
std::ostream& operator<<(std::ostream& out, const PlayImport::Failure& failure);

class PlayReportsClient {
  public:
    // One object of the bucket as the list names it.
    struct Object {
        std::string name;        // full name, folders included
        std::string generation;  // as the answer writes it; "" when it is missing or not a string
        bool operator==(const Object&) const = default;
    };

    // Google's read-only Cloud Storage scope.
    static constexpr std::string_view scope = "https://www.googleapis.com/auth/devstorage.read_only";
    // The Cloud Storage JSON API.
    static constexpr std::string_view apiBase = "https://storage.googleapis.com/storage/v1/b/";
    static_assert(apiBase.substr(8, StoreHosts::googleCloudStorage.size()) == StoreHosts::googleCloudStorage);
    // Every report of an app lies under this, followed by the package name and "_".
    static constexpr std::string_view namePrefix = "stats/store_performance/store_performance_";
    static constexpr std::string_view trafficSourceEnding = "_traffic_source.csv";
    // The ledger source of these files; a file's key there is its name, "#" and its generation.
    static constexpr std::string_view ledgerSource = "play-store-performance";
    // A listing that hands out more distinct page tokens than this never ends.
    static constexpr size_t maxPageTokens = 499;
    // A month's report is a few megabytes at most; a larger download fails that file.
    static constexpr size_t defaultMaxReportBytes = size_t{64} * 1024 * 1024;

    PlayReportsClient(PlayServiceAccount account, std::shared_ptr<HTTPTransport> transport,
                      std::function<Instant()> now = quorvel::now,
                      size_t maxReportBytes = defaultMaxReportBytes);

    // Reads every new or rewritten month file of the package, oldest month first, and stores each
    // month whole. A file that fails (403, a damaged file, a download error) is remembered as the
    // outcome and not marked read, and the next file is still tried; a database error ends the import
    // with failed(unreadable). Never throws.
    PlayImport importListingTraffic(std::string_view package, std::string_view bucket, int64_t appID,
                                    const QuorvelDatabase& database) const;

    // The steps of an import. Each throws PlayImport::Failure; a cancelled transfer passes through.
    // Signs an assertion for `scope` at now() and exchanges it.
    std::string accessToken() const;
    // Every object under the prefix, page after page, in the answers' order.
    std::vector<Object> list(std::string_view bucket, std::string_view prefix, std::string_view token) const;
    // The object's bytes as they came; unreadable above the size cap.
    std::string download(std::string_view bucket, std::string_view name, std::string_view token) const;
    // One request through the transport: offline for the three no-connection errors, unreadable for
    // an answer over the transport's size cap, server(0) for any other network error.
    HTTPResponse send(const HTTPRequest& request) const;

    // GET of one page of the listing under `prefix`; the bucket, the prefix and the page token are
    // percent-encoded. Nothing when no address can be formed.
    static std::optional<HTTPRequest> listRequest(std::string_view bucket, std::string_view prefix,
                                                  std::string_view token,
                                                  std::optional<std::string_view> pageToken = std::nullopt);
    // GET of one object's bytes, the name percent-encoded ("/" becomes "%2F").
    static std::optional<HTTPRequest> downloadRequest(std::string_view bucket, std::string_view name,
                                                      std::string_view token);

    // "stats/store_performance/store_performance_<package>_".
    static std::string reportPrefix(std::string_view package);
    // Whether the name is exactly the prefix, six digits and "_traffic_source.csv": the month files
    // of that package and of no other ("com.example_beta" files are not "com.example" files).
    static bool isMonthFile(std::string_view name, std::string_view prefix);
    // "yyyy-MM" of a name ending in "_" + six digits + "_traffic_source.csv" whose month is 01-12;
    // nothing otherwise (a name ending "_202413_traffic_source.csv" included).
    static std::optional<std::string> month(std::string_view name);

  private:
    PlayServiceAccount account_;
    std::shared_ptr<HTTPTransport> transport_;
    std::function<Instant()> now_;
    size_t maxReportBytes_;
};

}  // namespace quorvel
