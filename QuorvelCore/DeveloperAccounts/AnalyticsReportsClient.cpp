/*
 * Talks to the analytics reports API and turns its answers into requests, reports, instances and
 * finally checked report rows. Each listing goes through pages, which follows the paging links and
 * calls send for every page; send checks the allow-list, signs the call and maps errors to
 * Failure. Segment files take a separate way through download, without a token, and rows accepts
 * them only after size, checksum and format have passed. The ids lead from one step to the next:
 * an app's requests, a request's reports, a report's instances, an instance's segments.
 */
#include "QuorvelCore/DeveloperAccounts/AnalyticsReportsClient.h"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <ostream>
#include <set>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/DeveloperAccounts/ASCCall.h"
#include "QuorvelCore/DeveloperAccounts/ASCEndpoint.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

namespace {

using Failure = AnalyticsImport::Failure;

const char* caseName(Failure::Kind kind) {
    switch (kind) {
        case Failure::Kind::server:
            return "server";
        case Failure::Kind::badCredentials:
            return "badCredentials";
        case Failure::Kind::notAllowed:
            return "notAllowed";
        case Failure::Kind::offline:
            return "offline";
        case Failure::Kind::damagedFile:
            return "damagedFile";
        case Failure::Kind::unreadable:
            return "unreadable";
    }
    return "unknown";
}

// The list is compiled at first use and then shared. An id may hold only letters, digits and
// hyphens, so a slash, dot or percent sign inside one makes the path fail.
const ASCEndpoint::PathPatterns& analyticsPaths() {
    static const ASCEndpoint::PathPatterns patterns({
        "^/v1/apps/[A-Za-z0-9-]+/analyticsReportRequests$",
        "^/v1/analyticsReportRequests/[A-Za-z0-9-]+/reports$",
        "^/v1/analyticsReports/[A-Za-z0-9-]+/instances$",
        "^/v1/analyticsReportInstances/[A-Za-z0-9-]+/segments$",
    });
    return patterns;
}

using AnswerJSON::Value;

std::optional<std::string> text(const Value* object, std::string_view name) {
    return AnswerJSON::optionalText(AnswerJSON::member(object, name));
}

const Value* attributes(const Value& element) {
    return AnswerJSON::object(AnswerJSON::member(&element, "attributes"));
}

// Gives two lower-case digits per byte, so 0x0a becomes "0a" and an MD5 digest always has 32
// characters. A digest that cannot be computed counts as a damaged file, since the bytes cannot be
// verified.
std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw Failure::damagedFile();
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
        hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

}  // namespace

// Only the server kind carries its status in the name, as in
// "AnalyticsImport.Failure.server(503)". The name is built from the parameters because the base
// class is initialised before the members.
AnalyticsImport::Failure::Failure(Kind kind, int64_t status)
    : Error(std::string("AnalyticsImport.Failure.") + caseName(kind) +
            (kind == Kind::server ? "(" + std::to_string(status) + ")" : "")),
      kind_(kind),
      status_(status) {}

std::ostream& operator<<(std::ostream& out, const AnalyticsImport::Failure& failure) {
    out << caseName(failure.kind());
    return failure.kind() == Failure::Kind::server ? out << "(" << failure.status() << ")" : out;
}

std::ostream& operator<<(std::ostream& out, const AnalyticsImport& outcome) {
    switch (outcome.kind) {
        case AnalyticsImport::Kind::imported:
            return out << "imported(" << outcome.files << ", "
                       << (outcome.lastDay ? outcome.lastDay->string() : std::string("none")) << ")";
        // Relies on a failed outcome holding a failure, as one made by AnalyticsImport::failed
        // does.
        case AnalyticsImport::Kind::failed:
            return out << "failed(" << *outcome.failure << ")";
        case AnalyticsImport::Kind::preparing:
            return out << "preparing";
        case AnalyticsImport::Kind::roleMissing:
            return out << "roleMissing";
    }
    return out;
}

AnalyticsReportsClient::AnalyticsReportsClient(ASCCredentials credentials,
                                               std::shared_ptr<HTTPTransport> transport,
                                               std::function<Instant()> now)
    : credentials_(std::move(credentials)), transport_(std::move(transport)), now_(std::move(now)) {}

// Reading is allowed on the four listing paths, and writing only on the exact path that files a
// report request. Any other method is refused, so a new kind of call must be added here first.
bool AnalyticsReportsClient::allowed(std::string_view method, std::string_view path) {
    if (method == "GET")
        return analyticsPaths().matches(path);
    if (method == "POST")
        return path == "/v1/analyticsReportRequests";
    return false;
}

// Status 0 marks a transport failure that is not an offline one, since no HTTP status was
// received.
AnalyticsImport::Failure AnalyticsReportsClient::failure(const TransportError& error) {
    return ASCEndpoint::isOffline(error.code()) ? Failure::offline() : Failure::server(0);
}

// Returns the body of a 2xx answer and throws for everything else, so callers never look at a
// status themselves.
std::string AnalyticsReportsClient::send(const std::string& method, const std::string& url,
                                         const std::optional<std::string>& body) const {
    const ASCCall call{method, url, body};
    // The check comes before the call is signed or sent, so a refused request never reaches the
    // transport.
    if (!call.allowedBy(&allowed))
        throw Failure::unreadable();
    HTTPResponse response;
    try {
        response = call.send(credentials_, now_, *transport_, nullptr);
    } catch (const ASCError&) {
        throw Failure::badCredentials();
    } catch (const TransportError& error) {
        // A cancellation passes through unchanged; mapped like the other transport errors it would
        // look like a server failure with status 0.
        if (error.code() == TransportError::Code::cancelled)
            throw;
        throw failure(error);
    }
    if (response.status >= 200 && response.status <= 299)
        return std::move(response.body);
    if (response.status == 401)
        throw Failure::badCredentials();
    if (response.status == 403)
        throw Failure::notAllowed();
    // Every other status ends here with its number, for example 404 or 503; create relies on that
    // number to recognise 409 and 422.
    throw Failure::server(response.status);
}

std::string AnalyticsReportsClient::download(const std::string& url) const {
    // A segment address names a download host of its own: no token goes there, and only over https.
    const std::optional<ASCEndpoint::Address> address = ASCEndpoint::parse(url);
    if (!address || address->scheme != "https")
        throw Failure::unreadable();
    HTTPResponse response;
    try {
        // The header list is left empty, which is what keeps the bearer token away from the
        // download host.
        response = transport_->send(HTTPRequest{url, "GET", {}, std::nullopt});
    } catch (const TransportError& error) {
        if (error.code() == TransportError::Code::cancelled)
            throw;
        throw failure(error);
    }
    if (response.status < 200 || response.status > 299)
        throw Failure::server(response.status);
    // A segment of exactly maxSegmentBytes still passes. The cap is applied before the checksum is
    // computed and the file is read.
    if (response.body.size() > maxSegmentBytes)
        throw Failure::damagedFile();
    return std::move(response.body);
}

// Collects the elements of all pages of a listing. It is all or nothing: a failure on any page
// throws and discards what earlier pages gave.
std::vector<AnswerJSON::Value> AnalyticsReportsClient::pages(const std::string& path,
                                                             const WebAddress::QueryItems& query) const {
    std::string address = ASCEndpoint::base() + path;
    if (!query.empty())
        address += "?" + WebAddress::query(query);
    std::vector<Value> elements;
    std::set<std::string> requested;
    for (;;) {
        // An address seen before would page in a circle, and the size limit stops a chain that
        // never ends. With a limit of 3, the fourth address is refused before it is sent.
        if (!requested.insert(address).second || requested.size() > pagesAtMost)
            throw Failure::unreadable();
        const std::optional<Value> page = AnswerJSON::parse(send("GET", address, std::nullopt));
        const Value* data = page ? AnswerJSON::member(&*page, "data") : nullptr;
        const std::vector<const Value*> objects = AnswerJSON::objects(data);
        // A page must be an array of objects throughout: for [{...}, 5] one object is found
        // against a size of 2, and the page is refused instead of losing an element unnoticed.
        if (!data || !data->is_array() || objects.size() != data->size())
            throw Failure::unreadable();
        // Elements are copied because the pointers lead into page, which is destroyed at the end
        // of this round.
        for (const Value* element : objects)
            elements.push_back(*element);
        const std::optional<std::string> next = text(AnswerJSON::member(&*page, "links"), "next");
        // A missing link, or one that is no web address, marks the last page.
        if (!next || !WebAddress::isWebAddress(*next))
            return elements;
        // The link comes from the answer, but the next round passes it through send and so through
        // the same allow-list check as the first address.
        address = *next;
    }
}

std::vector<AnalyticsReportsClient::Request> AnalyticsReportsClient::requests(
    const std::string& appleID) const {
    std::vector<Request> out;
    for (const Value& element :
         pages("/v1/apps/" + appleID + "/analyticsReportRequests", {{"limit", "200"}})) {
        const std::optional<std::string> id = text(&element, "id");
        const std::optional<std::string> access = text(attributes(element), "accessType");
        // An element without an id or access type is left out, and the rest of the listing stays
        // usable.
        if (!id || !access)
            continue;
        const Value* stopped = AnswerJSON::member(attributes(element), "stoppedDueToInactivity");
        // Only a JSON true marks a request as stopped; a missing value or the text "true" counts
        // as still active.
        out.push_back({*id, *access, stopped && stopped->is_boolean() && stopped->get<bool>()});
    }
    return out;
}

// Files a new report request. An empty result means the service declined, which the import can
// live with; any other failure is thrown.
std::optional<AnalyticsReportsClient::Request> AnalyticsReportsClient::create(
    const std::string& access, const std::string& appleID) const {
    // The nested braces build objects from name and value pairs: data holds type,
    // attributes.accessType and relationships.app.data, the last naming the app by type and id.
    const JSON body = {{"data",
                        {{"type", "analyticsReportRequests"},
                         {"attributes", {{"accessType", access}}},
                         {"relationships", {{"app", {{"data", {{"type", "apps"}, {"id", appleID}}}}}}}}}};
    std::string answer;
    try {
        answer = send("POST", ASCEndpoint::base() + "/v1/analyticsReportRequests",
                      writeJSON(body, JSONStyle::sortedKeys()));
    } catch (const Failure& declined) {
        // Statuses 403, 409 and 422 count as declined. send reports 403 as notAllowed, so that
        // case is tested by kind and the other two by number.
        if (declined.kind() == Failure::Kind::notAllowed ||
            (declined.kind() == Failure::Kind::server &&
             (declined.status() == 409 || declined.status() == 422)))
            return std::nullopt;
        throw;
    }
    const std::optional<Value> created = AnswerJSON::parse(answer);
    const std::optional<std::string> id =
        created ? text(AnswerJSON::object(AnswerJSON::member(&*created, "data")), "id") : std::nullopt;
    if (!id)
        throw Failure::unreadable();
    // Only the id is taken from the answer: the access type is the one asked for, and a new
    // request is taken to be active.
    return Request{*id, access, false};
}

// Maps report names to ids, so the import can look up the reports it knows by name. If a name
// occurs twice, the later element wins.
std::map<std::string, std::string> AnalyticsReportsClient::reports(const std::string& requestID) const {
    std::map<std::string, std::string> byName;
    for (const Value& element :
         pages("/v1/analyticsReportRequests/" + requestID + "/reports", {{"limit", "200"}})) {
        const std::optional<std::string> id = text(&element, "id");
        const std::optional<std::string> name = text(attributes(element), "name");
        if (id && name)
            byName[*name] = *id;
    }
    return byName;
}

std::vector<AnalyticsReportsClient::Instance> AnalyticsReportsClient::instances(const std::string& reportID,
                                                                                AppleReport report) const {
    std::vector<Instance> out;
    // Asks for daily instances only. One without an id or with a date that cannot be parsed is
    // skipped, since the import needs the id to mark it and the date to order it.
    for (const Value& element : pages("/v1/analyticsReports/" + reportID + "/instances",
                                      {{"filter[granularity]", "DAILY"}, {"limit", "200"}})) {
        const std::optional<std::string> id = text(&element, "id");
        const std::optional<std::string> date = text(attributes(element), "processingDate");
        const std::optional<Day> day = date ? Day::parse(*date) : std::nullopt;
        if (id && day)
            out.push_back({report, *id, *day});
    }
    return out;
}

// Joins the rows of all segments in listing order. Any bad segment throws, so the caller never
// gets part of an instance.
std::vector<AppleReportFile::Row> AnalyticsReportsClient::rows(const std::string& instanceID) const {
    std::vector<AppleReportFile::Row> all;
    for (const Value& segment : pages("/v1/analyticsReportInstances/" + instanceID + "/segments", {})) {
        const std::optional<std::string> url = text(attributes(segment), "url");
        const std::optional<std::string> checksum = text(attributes(segment), "checksum");
        // Unlike the listings above, nothing is skipped here: a segment left out would make the
        // instance's figures too low without notice.
        if (!url || !checksum || !WebAddress::isWebAddress(*url))
            throw Failure::unreadable();
        const std::string bytes = download(*url);
        // The checksum covers the bytes as downloaded, so it is compared before they are read as a
        // report. The expected value is lower-cased to match md5Hex, which makes "0A" and "0a"
        // equal.
        if (md5Hex(bytes) != lowercased(*checksum))
            throw Failure::damagedFile();
        std::vector<AppleReportFile::Row> read;
        try {
            read = AppleReportFile::rows(bytes);
        } catch (const AppleReportFileError&) {
            throw Failure::damagedFile();
        }
        all.insert(all.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    }
    return all;
}

}  // namespace quorvel
