// The request side of the App Store Connect listings client: allow-lists, tokens, retries, pages.
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/DeveloperAccounts/ASCCall.h"
#include "QuorvelCore/DeveloperAccounts/ASCEndpoint.h"
#include "QuorvelCore/Strings/Connect.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

namespace {

// A new read needs its pattern here, or send() refuses it. The ids allow only letters, digits and
// hyphens, so an id holding a slash cannot lead to another path: "/v1/apps/12/appInfos" passes,
// "/v1/apps/12/builds" does not. The patterns are built once, on first use.
const ASCEndpoint::PathPatterns& readablePaths() {
    static const ASCEndpoint::PathPatterns patterns({
        "^/v1/apps$",
        "^/v1/apps/[0-9]+$",
        "^/v1/apps/[A-Za-z0-9-]+/(appStoreVersions|appInfos|appCustomProductPages)$",
        "^/v1/appStoreVersions/[A-Za-z0-9-]+/appStoreVersionLocalizations$",
        "^/v1/appInfos/[A-Za-z0-9-]+/appInfoLocalizations$",
        "^/v1/appCustomProductPages/[A-Za-z0-9-]+/appCustomProductPageVersions$",
        "^/v1/appCustomProductPageVersions/[A-Za-z0-9-]+/appCustomProductPageLocalizations$",
        "^/v1/appCustomProductPageLocalizations/[A-Za-z0-9-]+/searchKeywords$",
    });
    return patterns;
}

// Only the two localization resources that apply() changes can be written.
const ASCEndpoint::PathPatterns& writablePaths() {
    static const ASCEndpoint::PathPatterns patterns({
        "^/v1/appStoreVersionLocalizations/[A-Za-z0-9-]+$",
        "^/v1/appInfoLocalizations/[A-Za-z0-9-]+$",
    });
    return patterns;
}

using AnswerJSON::Value;

// The resources of a list answer; throws unreadable when it is not one.
std::vector<AppStoreConnectClient::Resource> resources(const Value& page, const std::string& path) {
    const Value* data = AnswerJSON::member(&page, "data");
    const std::vector<const Value*> elements = AnswerJSON::objects(data);
    // The size is asked for only once data is known to be an array. A single element that is not
    // an object makes the counts differ and the whole answer unreadable.
    if (!data || !data->is_array() || elements.size() != data->size())
        throw ASCError::unreadable(Strings::Connect::listExpected(path));
    std::vector<AppStoreConnectClient::Resource> out;
    for (const Value* element : elements) {
        std::optional<std::string> id = AnswerJSON::optionalText(AnswerJSON::member(element, "id"));
        // An element without an id could not be addressed later, so it is dropped without failing
        // the list.
        if (!id)
            continue;
        AppStoreConnectClient::Resource resource{std::move(*id), {}};
        if (const Value* attributes = AnswerJSON::object(AnswerJSON::member(element, "attributes"))) {
            for (const auto& [name, value] : attributes->items()) {
                // Numbers, booleans and nulls are left out, so attribute() answers nothing for
                // them, just as for a missing name.
                if (value.is_string())
                    resource.attributes[name] = value.get<std::string>();
            }
        }
        out.push_back(std::move(resource));
    }
    return out;
}

// Text that is not JSON gets the same error as JSON that is not a list.
Value parsed(const std::string& body, const std::string& path) {
    std::optional<Value> page = AnswerJSON::parse(body);
    if (!page)
        throw ASCError::unreadable(Strings::Connect::listExpected(path));
    return std::move(*page);
}

// The "cursor" of the answer's next link, when it has one with a value.
std::optional<std::string> nextCursor(const Value& page) {
    // Only the cursor is taken from the link. listAll() builds the next request from its own path
    // and query, so an answer cannot steer the client to another address.
    const std::string* address =
        AnswerJSON::text(AnswerJSON::member(AnswerJSON::member(&page, "links"), "next"));
    if (!address)
        return std::nullopt;
    for (const WebAddress::QueryPart& part : WebAddress::queryParts(*address)) {
        if (part.name != "cursor")
            continue;
        if (!part.value)
            return std::nullopt;
        // Decoded, because it goes back into the query as a plain item.
        return WebAddress::percentDecoded(*part.value);
    }
    return std::nullopt;
}

AppStoreConnectClient::SeenApp seenApp(const AppStoreConnectClient::Resource& resource) {
    // An app without a name is shown by its id.
    return {resource.id, resource.attribute("name").value_or(resource.id)};
}

}  // namespace

std::optional<std::string> AppStoreConnectClient::Resource::attribute(const std::string& name) const {
    const auto found = attributes.find(name);
    if (found == attributes.end())
        return std::nullopt;
    return found->second;
}

AppStoreConnectClient::AppStoreConnectClient(ASCCredentials credentials,
                                             std::shared_ptr<HTTPTransport> transport,
                                             std::shared_ptr<Sleeper> sleeper, Clock now)
    : credentials_(std::move(credentials)),
      transport_(std::move(transport)),
      sleeper_(std::move(sleeper)),
      now_(std::move(now)) {}

// Method names are compared exactly, and anything but GET and PATCH is refused, so this client can
// neither create nor delete.
bool AppStoreConnectClient::allowed(std::string_view method, std::string_view path) {
    if (method == "GET")
        return readablePaths().matches(path);
    if (method == "PATCH")
        return writablePaths().matches(path);
    return false;
}

// Takes the first error's "detail", or its "title" when there is no such text. A body that is not
// JSON, or whose errors are not all objects, gives the fixed text, so this can be called on any
// failed answer.
std::string AppStoreConnectClient::detail(std::string_view body) {
    const std::optional<Value> document = AnswerJSON::parse(body);
    const Value* errors = document ? AnswerJSON::member(&*document, "errors") : nullptr;
    const std::vector<const Value*> elements = AnswerJSON::objects(errors);
    if (errors && errors->is_array() && !elements.empty() && elements.size() == errors->size()) {
        for (const char* member : {"detail", "title"}) {
            if (const std::string* text = AnswerJSON::text(AnswerJSON::member(elements.front(), member)))
                return *text;
        }
    }
    return Strings::noDetail();
}

// Returns the body of a 2xx answer and throws for everything else. The kind of error matters to
// callers: write() reads back after a server error, and sees() takes it as no answer.
std::string AppStoreConnectClient::send(const std::string& method, const std::string& path,
                                        const WebAddress::QueryItems& query,
                                        const std::optional<std::string>& body) const {
    // The check comes before any token or request is made, and looks at the path without its
    // query.
    if (!allowed(method, path))
        throw ASCError::refusedByQuorvel(method + " " + path);
    std::string url = ASCEndpoint::base() + path;
    if (!query.empty())
        url += "?" + WebAddress::query(query);
    if (!WebAddress::isWebAddress(url))
        throw ASCError::refusedByQuorvel(path);

    HTTPResponse response;
    try {
        const ASCCall call{method, std::move(url), body, /*signsEachSend=*/true};
        response = call.send(credentials_, now_, *transport_, sleeper_.get());
    } catch (const TransportError& error) {
        // Only the codes that mean no connection become an ASCError. Other transport errors pass
        // unchanged, so that uncertain() and sees() can still read their code.
        if (ASCEndpoint::isOffline(error.code()))
            throw ASCError::offline();
        throw;
    }
    const int64_t status = response.status;
    if (status >= 200 && status <= 299)
        return std::move(response.body);
    if (status == 401)
        throw ASCError::badCredentials();
    if (status == 403)
        throw ASCError::forbidden(detail(response.body));
    if (status == 409)
        throw ASCError::conflict(detail(response.body));
    if (status == 422)
        throw ASCError::invalid(detail(response.body));
    // Leaves 429 and 500 to 599 for the server error below. A 404 or a 302 becomes unreadable,
    // with its number in the text.
    if (status != 429 && (status < 500 || status > 599))
        throw ASCError::unreadable(std::to_string(status) + " : " + detail(response.body));
    throw ASCError::server(status);
}

// Reads one page of at most 200 resources and does not look at the next link; listAll() is the one
// that follows it.
std::vector<AppStoreConnectClient::Resource> AppStoreConnectClient::list(
    const std::string& path, const WebAddress::QueryItems& query) const {
    WebAddress::QueryItems items = query;
    items.emplace_back("limit", "200");
    return resources(parsed(send("GET", path, items, std::nullopt), path), path);
}

// Repeats the same request with the cursor of the previous answer. If the server fills its pages,
// 450 resources take three requests of 200, 200 and 50, and the third answer has no cursor.
std::vector<AppStoreConnectClient::Resource> AppStoreConnectClient::listAll(
    const std::string& path, const WebAddress::QueryItems& query) const {
    std::vector<Resource> result;
    std::optional<std::string> cursor;
    for (int page = 0;; ++page) {
        WebAddress::QueryItems items = query;
        items.emplace_back("limit", "200");
        if (cursor)
            items.emplace_back("cursor", *cursor);
        const Value answer = parsed(send("GET", path, items, std::nullopt), path);
        std::vector<Resource> read = resources(answer, path);
        result.insert(result.end(), std::make_move_iterator(read.begin()),
                      std::make_move_iterator(read.end()));
        cursor = nextCursor(answer);
        // The cap also ends a chain of cursors that never stops. What was read until then is
        // returned without an error.
        if (!cursor || page + 1 == pagesAtMost)
            return result;
    }
}

// The apps of the first page, ordered by name for the user's locale.
std::vector<AppStoreConnectClient::SeenApp> AppStoreConnectClient::apps() const {
    std::vector<SeenApp> out;
    for (const Resource& resource : list("/v1/apps", {{"fields[apps]", "name,bundleId"}}))
        out.push_back(seenApp(resource));

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
    // Without a collator the apps stay in the order of the answer.
    if (U_SUCCESS(status)) {
        // Secondary strength ignores case but not accents, and numeric collation puts "App 2"
        // before "App 10". Names that compare equal, such as "Photo" and "photo", keep their order
        // through the stable sort.
        collator->setStrength(icu::Collator::SECONDARY);
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        std::stable_sort(out.begin(), out.end(), [&](const SeenApp& a, const SeenApp& b) {
            UErrorCode compared = U_ZERO_ERROR;
            return collator->compareUTF8(a.name, b.name, compared) == UCOL_LESS;
        });
    }
    return out;
}

// Follows all pages up to the cap and, unlike apps(), leaves the order as it came.
std::vector<AppStoreConnectClient::SeenApp> AppStoreConnectClient::allApps() const {
    std::vector<SeenApp> out;
    for (const Resource& resource : listAll("/v1/apps", {{"fields[apps]", "name,bundleId"}}))
        out.push_back(seenApp(resource));
    return out;
}

// Asks for the one app and uses only whether that succeeds; the body is not read. An appID that is
// not all digits fails the allow-list and counts as not seen, without a request.
ASCAccounts::Sight AppStoreConnectClient::sees(const std::string& appID) const {
    try {
        send("GET", "/v1/apps/" + appID, {{"fields[apps]", "name"}}, std::nullopt);
        return ASCAccounts::Sight::sees();
    } catch (const ASCError& error) {
        // A busy or failing server and a missing connection say nothing about the account, so they
        // must not count as "does not see". Other refusals, such as 401, 403 or 404, do.
        if (error.kind() == ASCError::Kind::server)
            return ASCAccounts::Sight::unanswered("server(" + std::to_string(error.status()) + ")");
        if (error.kind() == ASCError::Kind::offline)
            return ASCAccounts::Sight::unanswered("offline");
        return ASCAccounts::Sight::doesNotSee();
    } catch (const TransportError& error) {
        // A cancellation is no verdict on the account, so it goes on to the caller in either of
        // its two forms.
        if (error.code() == TransportError::Code::cancelled)
            throw;
        return ASCAccounts::Sight::unanswered("unanswered");
    } catch (const CancellationError&) {
        // This handler has to stand before the one for Error, which would otherwise turn a
        // cancellation into "does not see".
        throw;
    } catch (const Error&) {
        return ASCAccounts::Sight::doesNotSee();
    }
}

}  // namespace quorvel
