#pragma once
// The client of the maker's measurement backup service: it builds the four requests (plan, measured,
// results, contribute), sends them through the transport it is given and checks the answers. It does
// not pace, retry or keep state between calls; when to call is BackupSync's business.
//
// Every request goes to https://<host>/v1/backup/<path>. The host is backupHost unless the
// environment variable QUORVEL_BACKUP_HOST names another one (a host name, optionally with a port),
// so a test or staging service can stand in; the scheme is always HTTPS, because every request
// carries the bearer token.
//
// The bearer token is never put into a log line or an error text.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Backups/BackupWire.h"
#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Records/Backups/BackupFailure.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

class HTTPTransport;

class BackupClient {
  public:
    static constexpr std::string_view backupHost = "backup.keldra.app";
    static constexpr const char* hostVariable = "QUORVEL_BACKUP_HOST";
    // The most pages one read asks for.
    static constexpr int64_t maxPages = 200;

    // The client's own failures.
    class Failure : public DescribedError {
      public:
        std::string plainText() const override;

        using Kind = BackupFailure::Kind;

        static Failure refused(int64_t status);
        static Failure noToken();
        static Failure unreadable();
        static Failure unreadableToken();

        Kind kind() const { return kind_; }
        // The HTTP status of refused; 0 for the other cases.
        int64_t status() const { return status_; }
        // The case and its status, for the texts.
        operator BackupFailure() const { return {kind_, status_}; }

        bool operator==(const Failure& other) const {
            return kind_ == other.kind_ && status_ == other.status_;
        }

      private:
        Failure(Kind kind, int64_t status, std::string detail);
        Kind kind_;
        int64_t status_;
    };

    // The bearer token, asked anew for every request built; nothing when there is none. Throws
    // Failure::unreadableToken when one is stored but cannot be read. Must be callable from any thread.
    using TokenSource = std::function<std::optional<std::string>()>;

    // A results page as read.
    struct Page {
        std::vector<BackupResult> results{};
        std::optional<std::string> next{};  // the continuation text, when the service gave one
        bool complete = true;               // true when the page says nothing about it
        bool operator==(const Page&) const = default;
    };

    // The results of a whole paged read.
    struct Read {
        std::vector<BackupResult> results{};
        // False when a page said "complete": false or the read stopped after maxPages pages.
        bool complete = true;
        bool operator==(const Read&) const = default;
    };

    BackupClient(TokenSource token, std::optional<std::string> machine,
                 std::shared_ptr<HTTPTransport> transport, std::string version);

    TokenSource token;
    std::optional<std::string> machine;  // the installation's machine code (MachineCode::current())
    std::shared_ptr<HTTPTransport> transport;
    std::string version;  // Quorvel::version

    // The maker's service host in use: backupHost, or the host and port QUORVEL_BACKUP_HOST names.
    // Every client of the maker's services (the AI client too) goes to this host.
    static std::string host();
    // "https://" + host() + "/v1/backup".
    static std::string base();

    // --- Request builders: nothing when there is no token or no well-formed machine code ----------

    // "content-type", "authorization" ("Bearer " + token) and "user-agent" ("Keldra/" + version).
    std::map<std::string, std::string> headers(std::string_view token) const;
    // PUT plan {"machine", "searches", "timezone", "version"}; throws the JSON writer's error.
    std::optional<HTTPRequest> planRequest(const std::vector<BackupSearch>& plan,
                                           std::string_view timezone) const;
    // POST measured {"day", "machine"}.
    std::optional<HTTPRequest> measuredRequest(Day day) const;
    // GET results?machine=&from=&to=[&after=]&search=... (one "search" per search, in order), every
    // item percent-encoded and no "+" left unencoded; no body.
    std::optional<HTTPRequest> resultsRequest(Day from, Day to, const std::optional<std::string>& after,
                                              const std::vector<BackupSearch>& searches) const;
    // POST contribute {"machine", "results", "version"}; each result's "measuredAt" in whole UTC
    // seconds ("2024-05-01T09:30:00Z"), "total" and "corrected" null when absent, origin never sent.
    std::optional<HTTPRequest> contributeRequest(const std::vector<BackupResult>& results) const;

    // Reads a results page: {"results": [...], "next": text, "complete": bool}, other keys ignored.
    // Throws the JSON reader's error for a body of the wrong shape and Failure::unreadable for a
    // "measuredAt" in neither ISO 8601 form.
    static Page decodePage(std::string_view body);

    // --- Exchanges: block on the transport ---------------------------------------------------------
    // Each throws Failure::noToken (or the token's unreadableToken) before anything is sent when no
    // request can be built, the
    // transport's error unchanged, and Failure::refused for a status outside 200-299.

    void sendPlan(const std::vector<BackupSearch>& plan, std::string_view timezone) const;
    void markMeasured(Day day) const;
    void contribute(const std::vector<BackupResult>& results) const;
    // Every page of results for the days and searches, one request after another, at most maxPages
    // requests. A failure on any page drops what was read.
    Read read(Day from, Day to, const std::vector<BackupSearch>& searches) const;
    // read() without the completeness flag.
    std::vector<BackupResult> results(Day from, Day to, const std::vector<BackupSearch>& searches) const;

  private:
    // The token and the machine code, when a request can be built.
    struct Credentials {
        std::string token;
        std::string machine;
    };
    std::optional<Credentials> credentials() const;
    HTTPRequest request(const Credentials& credentials, std::string_view method, std::string_view path,
                        std::string_view query, std::optional<std::string> body) const;
    // Sends a built request and checks its status; answers the response.
    HTTPResponse exchange(const std::optional<HTTPRequest>& request) const;
};

}  // namespace quorvel
