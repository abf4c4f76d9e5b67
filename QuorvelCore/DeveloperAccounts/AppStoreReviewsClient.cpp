/*
 * Turns App Store Connect answers into reviews with their replies, and sends replies and
 * deletions. A read runs as a loop: reviews() builds the first address, send() fetches it, and
 * page() parses the body into reviews plus the address of the next page, which goes back into
 * send(). Posting goes through replyBody() and the same send(), and the answer is read by the same
 * parser that reads the replies delivered alongside reviews. The methods keep nothing between
 * calls; paging state lives in locals of reviews().
 */
#include "QuorvelCore/DeveloperAccounts/AppStoreReviewsClient.h"

#include <map>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/DeveloperAccounts/ASCCall.h"
#include "QuorvelCore/DeveloperAccounts/ASCEndpoint.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/Vocabulary/StorefrontLocales.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

namespace {

constexpr std::string_view responsesPath = "/v1/customerReviewResponses";

// Built once, on the first call, and shared afterwards. The pattern is anchored at both ends and
// takes digits only, so an app id holding a slash or a letter matches nothing.
const ASCEndpoint::PathPatterns& readPaths() {
    static const ASCEndpoint::PathPatterns patterns({"^/v1/apps/[0-9]+/customerReviews$"});
    return patterns;
}

// The id needs at least one character, so an empty response id, which leaves the path ending in a
// slash, is refused instead of addressing the whole collection.
const ASCEndpoint::PathPatterns& deletePaths() {
    static const ASCEndpoint::PathPatterns patterns({"^/v1/customerReviewResponses/[A-Za-z0-9-]+$"});
    return patterns;
}

using AnswerJSON::Value;

std::optional<std::string> reviewText(const Value* object, std::string_view name) {
    return AnswerJSON::optionalText(AnswerJSON::member(object, name));
}

std::optional<Instant> date(const std::optional<std::string>& text) {
    return text ? parseISO8601(*text) : std::nullopt;
}

// Builds one review, or nothing when the id, attributes, rating or a readable date is missing.
// page() then drops that element and keeps the rest of the page. Missing title, body or author
// become empty texts instead.
std::optional<StoreReview> review(const Value* element, const std::map<std::string, const Value*>& responses,
                                  const std::map<std::string, std::string>& responseOfReview) {
    const std::optional<std::string> id = reviewText(element, "id");
    const Value* attributes = AnswerJSON::object(AnswerJSON::member(element, "attributes"));
    const std::optional<int64_t> rating = AnswerJSON::integer(AnswerJSON::member(attributes, "rating"));
    const std::optional<Instant> written = date(reviewText(attributes, "createdDate"));
    if (!id || !attributes || !rating || !written)
        return std::nullopt;

    StoreReview review;
    review.id = *id;
    review.rating = *rating;
    review.date = *written;
    review.title = reviewText(attributes, "title").value_or("");
    review.body = reviewText(attributes, "body").value_or("");
    review.author = reviewText(attributes, "reviewerNickname").value_or("");
    // A territory without a known country is kept in lower case, so the review still carries
    // something to group by.
    if (const std::optional<std::string> territory = reviewText(attributes, "territory"))
        review.country = Territory::country(*territory).value_or(lowercased(*territory));

    // The pairing of review and response may be stated on either side. The review's own
    // relationship wins; otherwise the map that page() built from the responses' side is asked.
    std::optional<std::string> responseID = AppStoreReviewsClient::relation(element, "response");
    if (!responseID) {
        if (const auto named = responseOfReview.find(*id); named != responseOfReview.end())
            responseID = named->second;
    }
    if (responseID) {
        // The reply stays unset when the named response was not among the included elements, or
        // when it has no text body.
        if (const auto response = responses.find(*responseID); response != responses.end())
            review.reply = AppStoreReviewsClient::reply(response->second);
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

// The method is compared exactly, so "get" is refused. A new kind of request needs a branch here
// before send() will let it through.
bool AppStoreReviewsClient::allowed(std::string_view method, std::string_view path) {
    if (method == "GET")
        return readPaths().matches(path);
    if (method == "POST")
        return path == responsesPath;
    if (method == "DELETE")
        return deletePaths().matches(path);
    return false;
}

std::optional<std::string> AppStoreReviewsClient::relation(const AnswerJSON::Value* resource,
                                                           std::string_view name) {
    using AnswerJSON::member;
    return reviewText(member(member(member(resource, "relationships"), name), "data"), "id");
}

std::optional<ReviewReply> AppStoreReviewsClient::reply(const AnswerJSON::Value* response) {
    const Value* attributes = AnswerJSON::member(response, "attributes");
    const std::optional<std::string> body = reviewText(attributes, "responseBody");
    if (!body)
        return std::nullopt;
    // A missing state compares unequal to the text, so such a reply counts as published, not
    // pending.
    return ReviewReply{reviewText(response, "id"), *body, date(reviewText(attributes, "lastModifiedDate")),
                       reviewText(attributes, "state") == "PENDING_PUBLISH"};
}

std::string AppStoreReviewsClient::replyBody(const std::string& text, const std::string& reviewID) {
    // The doubled braces matter: {{"responseBody", text}} makes an object with one key, whereas
    // {"responseBody", text} would make an array of two strings.
    const JSON body = {
        {"data",
         {{"attributes", {{"responseBody", text}}},
          {"relationships", {{"review", {{"data", {{"id", reviewID}, {"type", "customerReviews"}}}}}}},
          {"type", "customerReviewResponses"}}}};
    return writeJSON(body, JSONStyle::sortedKeys());
}

AppStoreReviewsClient::Page AppStoreReviewsClient::page(std::string_view body) {
    const std::optional<Value> document = AnswerJSON::parse(body);
    const Value* data = document ? AnswerJSON::member(&*document, "data") : nullptr;
    // Comparing the two counts catches elements that are not objects: three elements of which two
    // are objects fail the whole page rather than losing one silently. An empty array passes and
    // gives no reviews.
    if (!data || !data->is_array() || AnswerJSON::objects(data).size() != data->size())
        throw ReviewsFailure::unreadable();

    // These pointers lead into `document`, so they hold only while it lives. review() copies what
    // it needs before this function returns.
    std::map<std::string, const Value*> responses;
    std::map<std::string, std::string> responseOfReview;
    for (const Value* element : AnswerJSON::objects(AnswerJSON::member(&*document, "included"))) {
        const std::optional<std::string> id = reviewText(element, "id");
        if (reviewText(element, "type") != "customerReviewResponses" || !id)
            continue;
        responses[*id] = element;
        if (std::optional<std::string> reviewID = relation(element, "review"))
            responseOfReview[*reviewID] = *id;
    }

    Page page;
    for (const Value* element : AnswerJSON::objects(data)) {
        if (std::optional<StoreReview> read = review(element, responses, responseOfReview))
            page.reviews.push_back(std::move(*read));
    }
    // A next link that is missing or is no web address ends the paging here; the reviews of this
    // page are still returned.
    if (std::optional<std::string> next = reviewText(AnswerJSON::member(&*document, "links"), "next");
        next && WebAddress::isWebAddress(*next))
        page.next = next;
    return page;
}

std::string AppStoreReviewsClient::send(const std::string& method, const std::string& url,
                                        const std::optional<std::string>& body) const {
    const ASCCall call{method, url, body};
    // The address may come from a next link in an answer, so it is checked on every call and not
    // just for addresses built here.
    if (!call.allowedBy(&allowed))
        throw ReviewsFailure::unreadable();
    HTTPResponse response;
    try {
        // Only a read is sent again: a reply or a deletion that reached the server may have been done.
        response = call.send(credentials_, now_, *transport_, method == "GET" ? sleeper_.get() : nullptr);
    } catch (const ASCError&) {
        throw ReviewsFailure::badCredentials();
    } catch (const TransportError& error) {
        // A cancellation passes through unchanged, so the caller can tell it from a failed
        // request.
        if (error.code() == TransportError::Code::cancelled)
            throw;
        if (ASCEndpoint::isOffline(error.code()))
            throw ReviewsFailure::offline();
        // No answer arrived, so 0 takes the place of the status.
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
    // The meaning of 404 depends on the method: a deletion has reached its goal and returns an
    // empty body, a read is reported as an app the key may not see, and a post is refused with the
    // answer's own explanation.
    if (status == 404) {
        if (method == "DELETE")
            return {};
        if (method == "GET")
            throw ReviewsFailure::notAllowed();
        throw ReviewsFailure::refused(AppStoreConnectClient::detail(response.body));
    }
    // Everything else lands here, redirects included; a read still answered with 503 after its
    // retries gives server(503).
    throw ReviewsFailure::server(status);
}

std::vector<StoreReview> AppStoreReviewsClient::reviews(const std::string& appleID,
                                                        const std::set<std::string>& known) const {
    // The order, newest first, is what makes it sound to stop at a known review, and
    // include=response delivers the replies that page() pairs up. At 200 reviews a page and 5
    // pages, one call returns at most 1000.
    std::optional<std::string> current = ASCEndpoint::base() + "/v1/apps/" + appleID +
                                         "/customerReviews?include=response&limit=200&sort=-createdDate";
    std::vector<StoreReview> result;
    std::set<std::string> seen;
    std::set<std::string> visited;
    while (current) {
        // `visited` counts the pages already requested, so a sixth is not fetched; the reviews
        // gathered so far are returned without an error.
        if (static_cast<int>(visited.size()) == pagesAtMost)
            break;
        // An address met twice means the next links run in a circle. Throwing discards what was
        // gathered.
        if (!visited.insert(*current).second)
            throw ReviewsFailure::unreadable();
        Page read = page(send("GET", *current, std::nullopt));
        bool reachesKnown = false;
        for (StoreReview& review : read.reviews) {
            // The id must be checked before the review is moved away below. The loop still
            // finishes the page after a known id, so known reviews on it are returned too and may
            // bring changed text or replies.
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
    const std::optional<Value> document = AnswerJSON::parse(answer);
    // An unreadable answer must not throw here: the reply would look unsent, and a second attempt
    // would post it again.
    if (document) {
        if (std::optional<ReviewReply> described =
                reply(AnswerJSON::object(AnswerJSON::member(&*document, "data"))))
            return *described;
    }
    // The post went through; only its description is missing.
    return ReviewReply{std::nullopt, text, now_(), true};
}

void AppStoreReviewsClient::deleteReply(const std::string& responseID) const {
    send("DELETE", ASCEndpoint::base() + std::string(responsesPath) + "/" + responseID, std::nullopt);
}

}  // namespace quorvel
