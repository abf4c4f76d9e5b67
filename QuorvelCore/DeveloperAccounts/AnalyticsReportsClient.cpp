#include "QuorvelCore/DeveloperAccounts/AnalyticsReportsClient.h"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <ostream>
#include <set>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/DeveloperAccounts/ASCAuth.h"
#include "QuorvelCore/DeveloperAccounts/ASCEndpoint.h"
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

const ASCEndpoint::PathPatterns& readablePaths() {
    static const ASCEndpoint::PathPatterns patterns({
        "^/v1/apps/[A-Za-z0-9-]+/analyticsReportRequests$",
        "^/v1/analyticsReportRequests/[A-Za-z0-9-]+/reports$",
        "^/v1/analyticsReports/[A-Za-z0-9-]+/instances$",
        "^/v1/analyticsReportInstances/[A-Za-z0-9-]+/segments$",
    });
    return patterns;
}

const JSON* member(const JSON& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> text(const JSON& object, const char* name) {
    const JSON* value = member(object, name);
    return value && value->is_string() ? std::optional<std::string>(value->get<std::string>()) : std::nullopt;
}

JSON document(const std::string& body) {
    try {
        return parseJSON(body);
    } catch (const JSONError&) {
        throw Failure::unreadable();
    }
}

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

bool AnalyticsReportsClient::allowed(std::string_view method, std::string_view path) {
    if (method == "GET")
        return readablePaths().matches(path);
    if (method == "POST")
        return path == "/v1/analyticsReportRequests";
    return false;
}

AnalyticsImport::Failure AnalyticsReportsClient::failure(const TransportError& error) {
    return ASCEndpoint::isOffline(error.code()) ? Failure::offline() : Failure::server(0);
}

std::string AnalyticsReportsClient::send(const std::string& method, const std::string& url,
                                         const std::optional<std::string>& body) const {
    static const std::string host(StoreHosts::appStoreConnectAPI);
    const std::optional<ASCEndpoint::Address> address = ASCEndpoint::parse(url);
    if (!address || address->scheme != "https" || address->host != host || !allowed(method, address->path))
        throw Failure::unreadable();

    HTTPRequest request{url, method, {}, body};
    try {
        request.headers["Authorization"] = "Bearer " + ASCAuth::token(credentials_, now_());
    } catch (const ASCError&) {
        throw Failure::badCredentials();
    }
    request.headers["Accept"] = "application/json";
    if (body)
        request.headers["Content-Type"] = "application/json";

    HTTPResponse response;
    try {
        response = transport_->send(request);
    } catch (const TransportError& error) {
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
    throw Failure::server(response.status);
}

std::string AnalyticsReportsClient::download(const std::string& url) const {
    // A segment address names a download host of its own: no token goes there, and only over https.
    const std::optional<ASCEndpoint::Address> address = ASCEndpoint::parse(url);
    if (!address || address->scheme != "https")
        throw Failure::unreadable();
    HTTPResponse response;
    try {
        response = transport_->send(HTTPRequest{url, "GET", {}, std::nullopt});
    } catch (const TransportError& error) {
        if (error.code() == TransportError::Code::cancelled)
            throw;
        throw failure(error);
    }
    if (response.status < 200 || response.status > 299)
        throw Failure::server(response.status);
    if (response.body.size() > maxSegmentBytes)
        throw Failure::damagedFile();
    return std::move(response.body);
}

std::vector<JSON> AnalyticsReportsClient::pages(const std::string& path,
                                                const WebAddress::QueryItems& query) const {
    std::string address = ASCEndpoint::base() + path;
    if (!query.empty())
        address += "?" + WebAddress::query(query);
    std::vector<JSON> elements;
    std::set<std::string> requested;
    for (;;) {
        if (!requested.insert(address).second || requested.size() > pagesAtMost)
            throw Failure::unreadable();
        const JSON page = document(send("GET", address, std::nullopt));
        const JSON* data = member(page, "data");
        if (!page.is_object() || !data || !data->is_array())
            throw Failure::unreadable();
        for (const JSON& element : *data) {
            if (!element.is_object())
                throw Failure::unreadable();
            elements.push_back(element);
        }
        const JSON* links = member(page, "links");
        const std::optional<std::string> next = links ? text(*links, "next") : std::nullopt;
        if (!next || !WebAddress::isWebAddress(*next))
            return elements;
        address = *next;
    }
}

std::vector<AnalyticsReportsClient::Request> AnalyticsReportsClient::requests(
    const std::string& appleID) const {
    std::vector<Request> out;
    for (const JSON& element :
         pages("/v1/apps/" + appleID + "/analyticsReportRequests", {{"limit", "200"}})) {
        const std::optional<std::string> id = text(element, "id");
        const JSON* attributes = member(element, "attributes");
        const std::optional<std::string> access = attributes ? text(*attributes, "accessType") : std::nullopt;
        if (!id || !access)
            continue;
        const JSON* stopped = member(*attributes, "stoppedDueToInactivity");
        out.push_back({*id, *access, stopped && stopped->is_boolean() && stopped->get<bool>()});
    }
    return out;
}

std::optional<AnalyticsReportsClient::Request> AnalyticsReportsClient::create(
    const std::string& access, const std::string& appleID) const {
    const JSON body = {{"data",
                        {{"type", "analyticsReportRequests"},
                         {"attributes", {{"accessType", access}}},
                         {"relationships", {{"app", {{"data", {{"type", "apps"}, {"id", appleID}}}}}}}}}};
    std::string answer;
    try {
        answer = send("POST", ASCEndpoint::base() + "/v1/analyticsReportRequests",
                      writeJSON(body, JSONStyle::sortedKeys()));
    } catch (const Failure& declined) {
        if (declined.kind() == Failure::Kind::notAllowed ||
            (declined.kind() == Failure::Kind::server &&
             (declined.status() == 409 || declined.status() == 422)))
            return std::nullopt;
        throw;
    }
    const JSON created = document(answer);
    const JSON* data = member(created, "data");
    const std::optional<std::string> id = data ? text(*data, "id") : std::nullopt;
    if (!id)
        throw Failure::unreadable();
    return Request{*id, access, false};
}

std::map<std::string, std::string> AnalyticsReportsClient::reports(const std::string& requestID) const {
    std::map<std::string, std::string> byName;
    for (const JSON& element :
         pages("/v1/analyticsReportRequests/" + requestID + "/reports", {{"limit", "200"}})) {
        const std::optional<std::string> id = text(element, "id");
        const JSON* attributes = member(element, "attributes");
        const std::optional<std::string> name = attributes ? text(*attributes, "name") : std::nullopt;
        if (id && name)
            byName[*name] = *id;
    }
    return byName;
}

std::vector<AnalyticsReportsClient::Instance> AnalyticsReportsClient::instances(const std::string& reportID,
                                                                                AppleReport report) const {
    std::vector<Instance> out;
    for (const JSON& element : pages("/v1/analyticsReports/" + reportID + "/instances",
                                     {{"filter[granularity]", "DAILY"}, {"limit", "200"}})) {
        const std::optional<std::string> id = text(element, "id");
        const JSON* attributes = member(element, "attributes");
        const std::optional<std::string> date =
            attributes ? text(*attributes, "processingDate") : std::nullopt;
        const std::optional<Day> day = date ? Day::parse(*date) : std::nullopt;
        if (id && day)
            out.push_back({report, *id, *day});
    }
    return out;
}

std::vector<AppleReportFile::Row> AnalyticsReportsClient::rows(const std::string& instanceID) const {
    std::vector<AppleReportFile::Row> all;
    for (const JSON& segment : pages("/v1/analyticsReportInstances/" + instanceID + "/segments", {})) {
        const JSON* attributes = member(segment, "attributes");
        const std::optional<std::string> url = attributes ? text(*attributes, "url") : std::nullopt;
        const std::optional<std::string> checksum = attributes ? text(*attributes, "checksum") : std::nullopt;
        if (!url || !checksum || !WebAddress::isWebAddress(*url))
            throw Failure::unreadable();
        const std::string bytes = download(*url);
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
