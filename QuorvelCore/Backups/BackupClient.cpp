/*
 * Talks to the backup service over HTTPS: it builds JSON or query requests, sends them and decodes
 * the answers. Each request builder first asks for credentials and answers nothing when they are
 * incomplete; exchange turns that into a noToken failure before the transport is touched. Sending
 * a plan, a measured day or contributed results is a single exchange whose answer body is ignored.
 * Reading results repeats build, exchange and decode, passing each page's next marker into the
 * following request.
 */
#include "QuorvelCore/Backups/BackupClient.h"

#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Strings/Backup.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

namespace {

// A host name (letters, digits, "." and "-") with an optional ":port": nothing in it can change the
// address it goes into.
bool isHostAndPort(std::string_view text) {
    // The first colon splits host from port, so "a:80:90" leaves "80:90" as the port and fails on
    // the second colon. Without a colon, substr takes the whole text as the host.
    const size_t colon = text.find(':');
    const std::string_view host = text.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-')
        return false;
    for (char c : host) {
        // The letter and digit ranges are spelled out so that the outcome does not depend on the
        // process locale. A slash, "@", "?" or a bracketed IPv6 address is refused here.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-';
        if (!ok)
            return false;
    }
    if (colon == std::string_view::npos)
        return true;
    // A trailing colon with nothing after it is refused too, not read as a missing port.
    const std::string_view port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5)
        return false;
    for (char c : port) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Sorted keys give equal bodies equal text, whatever order the builders fill their members in.
std::string compact(const JSON& body) {
    return writeJSON(body, JSONStyle::sortedKeys());
}

}  // namespace

// The detail text goes to the base error, while kind and status stay apart so that callers can
// branch without reading text. Kinds that carry no HTTP answer use status 0.
BackupClient::Failure::Failure(Kind kind, int64_t status, std::string detail)
    : DescribedError(std::move(detail)), kind_(kind), status_(status) {}

BackupClient::Failure BackupClient::Failure::refused(int64_t status) {
    return Failure(Kind::refused, status, fmt::format("backup service refused: status {}", status));
}

BackupClient::Failure BackupClient::Failure::noToken() {
    return Failure(Kind::noToken, 0, "backup service: no token or machine code");
}

BackupClient::Failure BackupClient::Failure::unreadableToken() {
    return Failure(Kind::unreadableToken, 0, "backup service: the stored token cannot be read");
}

BackupClient::Failure BackupClient::Failure::unreadable() {
    return Failure(Kind::unreadable, 0, "backup service: unreadable date");
}

BackupClient::BackupClient(TokenSource token, std::optional<std::string> machine,
                           std::shared_ptr<HTTPTransport> transport, std::string version)
    : token(std::move(token)),
      machine(std::move(machine)),
      transport(std::move(transport)),
      version(std::move(version)) {}

// The environment is read on each call. An unset or malformed value falls back to backupHost as a
// whole; no part of a bad value is kept. The null test must come first, since a string_view cannot
// be made from a null pointer.
std::string BackupClient::host() {
    if (const char* chosen = std::getenv(hostVariable); chosen && isHostAndPort(chosen))
        return chosen;
    return std::string(backupHost);
}

std::string BackupClient::base() {
    return "https://" + host() + "/v1/backup";
}

std::map<std::string, std::string> BackupClient::headers(std::string_view token) const {
    return {
        {"content-type", "application/json"},
        {"authorization", "Bearer " + std::string(token)},
        {"user-agent", "Keldra/" + version},
    };
}

// The token source is asked anew for each request, so a token that changes between two pages is
// picked up. An absent source counts as no token, and a malformed machine code stops the request
// just as a missing one does.
std::optional<BackupClient::Credentials> BackupClient::credentials() const {
    std::optional<std::string> bearer = token ? token() : std::nullopt;
    if (!bearer || !machine || !MachineCode::isWellFormed(*machine))
        return std::nullopt;
    return Credentials{std::move(*bearer), *machine};
}

// Path and query are appended as they stand, so the caller must have encoded the query already.
// Only the token is used from the credentials here; each builder puts the machine code into its
// own body or query.
HTTPRequest BackupClient::request(const Credentials& credentials, std::string_view method,
                                  std::string_view path, std::string_view query,
                                  std::optional<std::string> body) const {
    std::string url = base();
    url += '/';
    url += path;
    if (!query.empty()) {
        url += '?';
        url += query;
    }
    return HTTPRequest{std::move(url), std::string(method), headers(credentials.token), std::move(body)};
}

std::optional<HTTPRequest> BackupClient::planRequest(const std::vector<BackupSearch>& plan,
                                                     std::string_view timezone) const {
    const std::optional<Credentials> found = credentials();
    if (!found)
        return std::nullopt;
    // Starting from an explicit array keeps an empty plan a list with no entries.
    JSON searches = JSON::array();
    for (const BackupSearch& search : plan)
        searches.push_back(JSON(search));
    JSON body = JSON::object();
    body["machine"] = found->machine;
    body["searches"] = std::move(searches);
    body["timezone"] = std::string(timezone);
    body["version"] = version;
    return request(*found, "PUT", "plan", "", compact(body));
}

std::optional<HTTPRequest> BackupClient::measuredRequest(Day day) const {
    const std::optional<Credentials> found = credentials();
    if (!found)
        return std::nullopt;
    JSON body = JSON::object();
    body["day"] = day.string();
    body["machine"] = found->machine;
    return request(*found, "POST", "measured", "", compact(body));
}

std::optional<HTTPRequest> BackupClient::resultsRequest(Day from, Day to,
                                                        const std::optional<std::string>& after,
                                                        const std::vector<BackupSearch>& searches) const {
    const std::optional<Credentials> found = credentials();
    if (!found)
        return std::nullopt;
    WebAddress::QueryItems items = {
        {"machine", found->machine}, {"from", from.string()}, {"to", to.string()}};
    // Absent for the first page; afterwards it holds the marker the previous page gave.
    if (after)
        items.emplace_back("after", *after);
    // One item per search, so the "search" key repeats: two searches give two "search" items, and
    // an empty list gives none.
    for (const BackupSearch& search : searches)
        items.emplace_back("search", search.line());
    std::string query = WebAddress::query(items);
    // The service reads "+" as a space; percentEncoded already escapes it, and this keeps it so.
    for (size_t at = query.find('+'); at != std::string::npos; at = query.find('+', at))
        query.replace(at, 1, "%2B");
    return request(*found, "GET", "results", query, std::nullopt);
}

std::optional<HTTPRequest> BackupClient::contributeRequest(const std::vector<BackupResult>& results) const {
    const std::optional<Credentials> found = credentials();
    if (!found)
        return std::nullopt;
    JSON list = JSON::array();
    for (const BackupResult& result : results) {
        JSON item = JSON::object();
        item["store"] = result.store;
        item["term"] = result.term;
        item["country"] = result.country;
        item["language"] = result.language;
        item["sample"] = result.sample;
        item["measuredAt"] = iso8601(result.measuredAt);
        item["ids"] = result.ids;
        // An absent total or corrected value is written as null, so both keys are present in every
        // item.
        item["total"] = result.total ? JSON(*result.total) : JSON(nullptr);
        item["corrected"] = result.corrected ? JSON(*result.corrected) : JSON(nullptr);
        list.push_back(std::move(item));
    }
    JSON body = JSON::object();
    body["machine"] = found->machine;
    body["results"] = std::move(list);
    body["version"] = version;
    return request(*found, "POST", "contribute", "", compact(body));
}

// A page is taken whole or not at all: one result that fails to decode throws out of the function,
// and the results before it are dropped with the page. "results" is required, whereas without
// "next" or "complete" the defaults of Page stand.
BackupClient::Page BackupClient::decodePage(std::string_view body) {
    using AnswerJSON::decodeBool;
    using AnswerJSON::decodeString;
    using AnswerJSON::optionalMember;
    using AnswerJSON::requiredMember;
    using AnswerJSON::Value;
    const std::optional<Value> answer = AnswerJSON::parse(body);
    if (!answer)
        throw JSONError("The results page is not JSON.");
    const Value& results = requiredMember(*answer, "results");
    if (!results.is_array())
        throw DecodingError(
            DecodingError::Kind::typeMismatch,
            std::string("results: expected an array, found ") + AnswerJSON::typeName(results));
    Page page;
    page.results.reserve(results.size());
    for (const Value& result : results)
        page.results.push_back(decodeBackupResult(result));
    if (const Value* next = optionalMember(*answer, "next"))
        page.next = decodeString(*next);
    if (const Value* complete = optionalMember(*answer, "complete"))
        page.complete = decodeBool(*complete);
    return page;
}

// Any status from 200 through 299 passes; 199 or 300 becomes a refused failure carrying that
// status. Errors thrown by the transport pass through unchanged.
HTTPResponse BackupClient::exchange(const std::optional<HTTPRequest>& built) const {
    if (!built)
        throw Failure::noToken();
    HTTPResponse response = transport->send(*built);
    if (response.status < 200 || response.status > 299)
        throw Failure::refused(response.status);
    return response;
}

void BackupClient::sendPlan(const std::vector<BackupSearch>& plan, std::string_view timezone) const {
    exchange(planRequest(plan, timezone));
}

void BackupClient::markMeasured(Day day) const {
    exchange(measuredRequest(day));
}

void BackupClient::contribute(const std::vector<BackupResult>& results) const {
    exchange(contributeRequest(results));
}

// Gathers pages in the order they arrive. An error on a later page leaves by exception, so the
// caller gets no partial list; reaching maxPages returns what was gathered, marked incomplete.
BackupClient::Read BackupClient::read(Day from, Day to, const std::vector<BackupSearch>& searches) const {
    Read read;
    int64_t pages = 0;
    std::optional<HTTPRequest> next = resultsRequest(from, to, std::nullopt, searches);
    for (;;) {
        const HTTPResponse response = exchange(next);
        Page page = decodePage(response.body);
        read.results.insert(read.results.end(), std::make_move_iterator(page.results.begin()),
                            std::make_move_iterator(page.results.end()));
        // One incomplete page marks the whole read, and later complete pages cannot undo that.
        read.complete = read.complete && page.complete;
        if (!page.next || page.next->empty())
            return read;
        // Reached when a page names a successor. If maxPages were 3, a third page with a marker
        // would end the read as incomplete, while a third page without one has already returned
        // above with its flag untouched.
        if (++pages >= maxPages) {
            read.complete = false;
            return read;
        }
        Task::checkCancellation();
        // The range and searches stay the same and only the marker moves on. If the credentials
        // have gone by now, this yields nothing and the next exchange throws noToken.
        next = resultsRequest(from, to, page.next, searches);
    }
}

// Drops the complete flag, so a caller who must tell a cut-off read from a full one needs read
// instead.
std::vector<BackupResult> BackupClient::results(Day from, Day to,
                                                const std::vector<BackupSearch>& searches) const {
    return read(from, to, searches).results;
}

std::string BackupClient::Failure::plainText() const {
    return Strings::Backup::failure(*this);
}

}  // namespace quorvel
