#include "QuorvelCore/DeveloperAccounts/AppStoreReviewsClient.h"

#include <map>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/DeveloperAccounts/ASCAuth.h"
#include "QuorvelCore/DeveloperAccounts/ASCEndpoint.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/WebAddress.h"

namespace quorvel {

namespace {

constexpr std::string_view responsesPath = "/v1/customerReviewResponses";

const ASCEndpoint::PathPatterns& readPaths() {
    static const ASCEndpoint::PathPatterns patterns({"^/v1/apps/[0-9]+/customerReviews$"});
    return patterns;
}

const ASCEndpoint::PathPatterns& deletePaths() {
    static const ASCEndpoint::PathPatterns patterns({"^/v1/customerReviewResponses/[A-Za-z0-9-]+$"});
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
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<Instant> date(const std::optional<std::string>& text) {
    return text ? parseISO8601(*text) : std::nullopt;
}

std::optional<StoreReview> review(const JSON& element, const std::map<std::string, const JSON*>& responses,
                                  const std::map<std::string, std::string>& responseOfReview) {
    const std::optional<std::string> id = text(element, "id");
    const JSON* attributes = member(element, "attributes");
    if (!id || !attributes || !attributes->is_object())
        return std::nullopt;
    const JSON* rating = member(*attributes, "rating");
    if (!rating || !rating->is_number_integer())
        return std::nullopt;
    const std::optional<Instant> written = date(text(*attributes, "createdDate"));
    if (!written)
        return std::nullopt;

    StoreReview review;
    review.id = *id;
    review.rating = rating->get<int64_t>();
    review.date = *written;
    review.title = text(*attributes, "title").value_or("");
    review.body = text(*attributes, "body").value_or("");
    review.author = text(*attributes, "reviewerNickname").value_or("");
    if (const std::optional<std::string> territory = text(*attributes, "territory"))
        review.country = Territory::country(*territory).value_or(lowercased(*territory));

    std::optional<std::string> responseID = AppStoreReviewsClient::relation(element, "response");
    if (!responseID) {
        if (const auto named = responseOfReview.find(*id); named != responseOfReview.end())
            responseID = named->second;
    }
    if (responseID) {
        if (const auto response = responses.find(*responseID); response != responses.end())
            review.reply = AppStoreReviewsClient::reply(*response->second);
    }
    return review;
}

}  // namespace

AppStoreReviewsClient::AppStoreReviewsClient(ASCCredentials credentials,
                                             std::shared_ptr<HTTPTransport> transport,
                                             std::shared_ptr<Sleeper> sleeper, Clock now)
    : credentials_(std::move(credentials)),
      transport_(std::move(transport)),
      sleeper_(std::move(sleeper)),
      now_(std::move(now)) {}

bool AppStoreReviewsClient::allowed(std::string_view method, std::string_view path) {
    if (method == "GET")
        return readPaths().matches(path);
    if (method == "POST")
        return path == responsesPath;
    if (method == "DELETE")
        return deletePaths().matches(path);
    return false;
}

std::optional<std::string> AppStoreReviewsClient::relation(const JSON& resource, const std::string& name) {
    const JSON* relationships = member(resource, "relationships");
    const JSON* named = relationships ? member(*relationships, name.c_str()) : nullptr;
    const JSON* data = named ? member(*named, "data") : nullptr;
    return data ? text(*data, "id") : std::nullopt;
}

std::optional<ReviewReply> AppStoreReviewsClient::reply(const JSON& response) {
    const JSON* attributes = member(response, "attributes");
    if (!attributes)
        return std::nullopt;
    const std::optional<std::string> body = text(*attributes, "responseBody");
    if (!body)
        return std::nullopt;
    return ReviewReply{text(response, "id"), *body, date(text(*attributes, "lastModifiedDate")),
                       text(*attributes, "state") == "PENDING_PUBLISH"};
}

std::string AppStoreReviewsClient::replyBody(const std::string& text, const std::string& reviewID) {
    const JSON body = {
        {"data",
         {{"attributes", {{"responseBody", text}}},
          {"relationships", {{"review", {{"data", {{"id", reviewID}, {"type", "customerReviews"}}}}}}},
          {"type", "customerReviewResponses"}}}};
    return writeJSON(body, JSONStyle::sortedKeys());
}

AppStoreReviewsClient::Page AppStoreReviewsClient::page(std::string_view body) {
    JSON document;
    try {
        document = parseJSON(body);
    } catch (const JSONError&) {
        throw ReviewsFailure::unreadable();
    }
    const JSON* data = member(document, "data");
    if (!data || !data->is_array())
        throw ReviewsFailure::unreadable();
    for (const JSON& element : *data) {
        if (!element.is_object())
            throw ReviewsFailure::unreadable();
    }

    std::map<std::string, const JSON*> responses;
    std::map<std::string, std::string> responseOfReview;
    if (const JSON* included = member(document, "included"); included && included->is_array()) {
        for (const JSON& element : *included) {
            const std::optional<std::string> id = text(element, "id");
            if (!element.is_object() || text(element, "type") != "customerReviewResponses" || !id)
                continue;
            responses[*id] = &element;
            if (std::optional<std::string> reviewID = relation(element, "review"))
                responseOfReview[*reviewID] = *id;
        }
    }

    Page page;
    for (const JSON& element : *data) {
        if (std::optional<StoreReview> read = review(element, responses, responseOfReview))
            page.reviews.push_back(std::move(*read));
    }
    if (const JSON* links = member(document, "links")) {
        if (std::optional<std::string> next = text(*links, "next"); next && WebAddress::isWebAddress(*next))
            page.next = next;
    }
    return page;
}

std::string AppStoreReviewsClient::send(const std::string& method, const std::string& url,
                                        const std::optional<std::string>& body) const {
    static const std::string host(StoreHosts::appStoreConnectAPI);
    const std::optional<ASCEndpoint::Address> address = ASCEndpoint::parse(url);
    if (!address || address->scheme != "https" || address->host != host || !allowed(method, address->path))
        throw ReviewsFailure::unreadable();

    HTTPRequest request{url, method, {}, body};
    try {
        request.headers["Authorization"] = "Bearer " + ASCAuth::token(credentials_, now_());
    } catch (const ASCError&) {
        throw ReviewsFailure::badCredentials();
    }
    request.headers["Accept"] = "application/json";
    if (body)
        request.headers["Content-Type"] = "application/json";

    for (int attempt = 0;; ++attempt) {
        HTTPResponse response;
        try {
            response = transport_->send(request);
        } catch (const TransportError& error) {
            if (error.code() == TransportError::Code::cancelled)
                throw;
            if (ASCEndpoint::isOffline(error.code()))
                throw ReviewsFailure::offline();
            throw ReviewsFailure::server(0);
        }
        const int64_t status = response.status;
        if (status >= 200 && status <= 299)
            return std::move(response.body);
        if (status == 400 || status == 409 || status == 422)
            throw ReviewsFailure::refused(AppStoreConnectClient::detail(response.body));
        if (status == 401)
            throw ReviewsFailure::badCredentials();
        if (status == 403)
            throw ReviewsFailure::notAllowed();
        if (status == 404) {
            if (method == "DELETE")
                return {};
            if (method == "GET")
                throw ReviewsFailure::notAllowed();
            throw ReviewsFailure::refused(AppStoreConnectClient::detail(response.body));
        }
        const bool retried = status == 429 || (status >= 500 && status <= 599);
        if (!retried || method != "GET" || attempt == 2)
            throw ReviewsFailure::server(status);
        sleeper_->sleep(AppStoreConnectClient::retryPauses[attempt]);
    }
}

std::vector<StoreReview> AppStoreReviewsClient::reviews(const std::string& appleID,
                                                        const std::set<std::string>& known) const {
    std::optional<std::string> current = ASCEndpoint::base() + "/v1/apps/" + appleID +
                                         "/customerReviews?include=response&limit=200&sort=-createdDate";
    std::vector<StoreReview> result;
    std::set<std::string> seen;
    std::set<std::string> visited;
    while (current) {
        if (static_cast<int>(visited.size()) == pagesAtMost)
            break;
        if (!visited.insert(*current).second)
            throw ReviewsFailure::unreadable();
        Page read = page(send("GET", *current, std::nullopt));
        bool reachesKnown = false;
        for (StoreReview& review : read.reviews) {
            if (known.contains(review.id))
                reachesKnown = true;
            if (seen.insert(review.id).second)
                result.push_back(std::move(review));
        }
        if (reachesKnown)
            break;
        current = read.next;
    }
    return result;
}

ReviewReply AppStoreReviewsClient::reply(const std::string& text, const std::string& reviewID) const {
    const std::string answer =
        send("POST", ASCEndpoint::base() + std::string(responsesPath), replyBody(text, reviewID));
    try {
        const JSON document = parseJSON(answer);
        if (const JSON* data = member(document, "data"); data && data->is_object()) {
            if (std::optional<ReviewReply> described = reply(*data))
                return *described;
        }
    } catch (const JSONError&) {
        // The post went through; only its description is missing.
    }
    return ReviewReply{std::nullopt, text, now_(), true};
}

void AppStoreReviewsClient::deleteReply(const std::string& responseID) const {
    send("DELETE", ASCEndpoint::base() + std::string(responsesPath) + "/" + responseID, std::nullopt);
}

}  // namespace quorvel
