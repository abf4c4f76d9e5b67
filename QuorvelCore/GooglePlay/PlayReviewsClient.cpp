/*
 * Fetches an app's reviews from the Google Play Developer API page by page and posts replies to
 * them. Both operations build a path, check it with allowed() before asking for a token, and hand
 * it to call(), which checks it again, sends the request and turns the HTTP status into a body or
 * a ReviewsFailure. JSON answers are read leniently: a review lacking an essential field is left
 * out, and an accepted reply counts as sent whatever its answer says. The token lives for one
 * operation and is passed along as an argument, so the methods keep no state between calls.
 */
#include "QuorvelCore/GooglePlay/PlayReviewsClient.h"

#include <charconv>
#include <cmath>
#include <set>
#include <tuple>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/GooglePlay/GooglePlayPublisher.h"
#include "QuorvelCore/GooglePlay/PlayAuth.h"
#include "QuorvelCore/GooglePlay/PlayError.h"

namespace quorvel {

namespace {

using AnswerJSON::member;
using AnswerJSON::object;
using AnswerJSON::Value;

constexpr std::string_view applications = "/androidpublisher/v3/applications/";
constexpr std::string_view reviewsPiece = "/reviews";
constexpr std::string_view replySuffix = ":reply";

// The calendar's range (100,000,000 days either side of 1970), in milliseconds: a time stamp beyond
// it names no instant the system can show.
constexpr double latestMilliseconds = 8.64e15;

bool isASCIIAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// One or more characters, each alphanumeric or one of `others`.
bool madeOf(std::string_view text, std::string_view others) {
    // Without this an empty package or an empty review id would pass the loop unchecked, and a
    // path such as ".../reviews/:reply" would be allowed.
    if (text.empty())
        return false;
    for (char c : text) {
        if (!isASCIIAlphanumeric(c) && others.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

// Joins the pieces without escaping or checking the package, so callers have to run the result
// through allowed() before using it.
std::string reviewsPath(const std::string& package) {
    return std::string(applications) + package + std::string(reviewsPiece);
}

// "-" (optional), digits, and optionally "." and more digits: the decimal texts Google writes for
// 64-bit numbers. Nothing else, so "1e3", " 12" and "0x10" do not read.
std::optional<double> decimal(std::string_view text) {
    size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    // Marks where the digits start, after a possible sign, so that "-" alone and ".5" are refused
    // for having no digit before the point.
    const size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    if (at == digits)
        return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        // Steps over the point and remembers the place; "5." is refused because no digit follows.
        const size_t fraction = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == fraction)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    // from_chars by itself would also take "1e3" or "inf", so the scan above decides the form and
    // this step merely converts. Its error check still matters for digits too many for a double.
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The object member `key` of the first element of `comments` that has one.
const Value* firstComment(const Value* comments, std::string_view key) {
    if (comments == nullptr || !comments->is_array())
        return nullptr;
    // The user's and the developer's comments may sit in different elements and in either order,
    // so the search goes past elements that lack the key; when several have it, the first wins.
    for (const Value& element : *comments) {
        if (const Value* comment = object(member(&element, key)))
            return comment;
    }
    return nullptr;
}

// Turns one entry of the answer into a review, or into nothing when the id, the user's comment,
// the rating or a valid date is missing. page() then skips that entry and keeps the others.
std::optional<StoreReview> review(const Value* item) {
    const std::string* id = AnswerJSON::text(member(item, "reviewId"));
    // An empty id could be neither stored apart from other reviews nor answered.
    if (id == nullptr || id->empty())
        return std::nullopt;
    const Value* comments = member(item, "comments");
    const Value* user = firstComment(comments, "userComment");
    if (user == nullptr)
        return std::nullopt;
    std::optional<int64_t> rating = AnswerJSON::integer(member(user, "starRating"));
    std::optional<Instant> date = PlayReviewsClient::timestamp(member(user, "lastModified"));
    if (!rating || !date)
        return std::nullopt;

    StoreReview out;
    out.id = *id;
    out.rating = *rating;
    // A review with a rating but no text is still valid; its title and body stay empty.
    if (const std::string* text = AnswerJSON::text(member(user, "text")))
        std::tie(out.title, out.body) = PlayReviewsClient::split(*text);
    out.author = AnswerJSON::optionalText(member(item, "authorName")).value_or("");
    out.date = *date;
    out.language = AnswerJSON::optionalText(member(user, "reviewerLanguage"));
    if (const Value* developer = firstComment(comments, "developerComment")) {
        // A developer comment without text gives no reply at all, while one with text but no
        // usable date is kept with the date left empty.
        if (const std::string* text = AnswerJSON::text(member(developer, "text")))
            out.reply = ReviewReply{std::nullopt, *text,
                                    PlayReviewsClient::timestamp(member(developer, "lastModified")), false};
    }
    return out;
}

}  // namespace

PlayReviewsClient::PlayReviewsClient(PlayServiceAccount account, std::shared_ptr<HTTPTransport> transport,
                                     std::shared_ptr<Sleeper> sleeper, std::function<Instant()> now)
    : account_(std::move(account)),
      transport_(std::move(transport)),
      sleeper_(std::move(sleeper)),
      now_(std::move(now)) {}

// --- Pure parts -----------------------------------------------------------------------------------

bool PlayReviewsClient::allowed(std::string_view method, std::string_view path) {
    // The gate for each request of this client. It admits two shapes: GET on
    // "/androidpublisher/v3/applications/<package>/reviews" and POST on the same path followed by
    // "/<id>:reply".
    if (!path.starts_with(applications))
        return false;
    std::string_view rest = path.substr(applications.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return false;
    std::string_view package = rest.substr(0, slash);
    // "." and ".." would be dot segments, which a URL resolves to another path.
    if (!madeOf(package, "._") || package == "." || package == "..")
        return false;
    std::string_view after = rest.substr(slash);
    if (method == "GET")
        return after == reviewsPiece;
    if (method == "POST") {
        // The length is tested before the character after "/reviews" is looked at, so the index
        // stays inside the text. Requiring "/" there refuses a longer word such as "/reviewsX".
        if (!after.starts_with(reviewsPiece) || after.size() <= reviewsPiece.size() ||
            after[reviewsPiece.size()] != '/')
            return false;
        std::string_view id = after.substr(reviewsPiece.size() + 1);
        if (!id.ends_with(replySuffix))
            return false;
        // For "ab:c:reply" the part tested is "ab:c". As "/", "?", "#" and "%" are not admitted,
        // an id cannot lead to another path or add a query.
        return madeOf(id.substr(0, id.size() - replySuffix.size()), ":_-");
    }
    // Methods are compared exactly, so "get" is refused along with the verbs not handled above.
    return false;
}

PlayReviewsPage PlayReviewsClient::page(std::string_view body) {
    std::optional<Value> root = AnswerJSON::parse(body);
    // A body that is no JSON object fails the whole page, whereas a single odd review below is
    // merely left out.
    if (!root || !root->is_object())
        throw ReviewsFailure::unreadable();
    PlayReviewsPage out;
    for (const Value* item : AnswerJSON::objects(member(&*root, "reviews"))) {
        if (std::optional<StoreReview> read = review(item))
            out.reviews.push_back(std::move(*read));
    }
    const std::string* next =
        AnswerJSON::text(member(object(member(&*root, "tokenPagination")), "nextPageToken"));
    // An empty token counts as the last page; passed on, it would make reviews() ask for another
    // one.
    if (next != nullptr && !next->empty())
        out.next = *next;
    return out;
}

std::optional<Instant> PlayReviewsClient::timestamp(const AnswerJSON::Value* value) {
    const Value* stamp = object(value);
    if (stamp == nullptr)
        return std::nullopt;
    const Value* secondsValue = member(stamp, "seconds");
    // Google's JSON writes 64-bit integers as strings, so seconds usually arrive as text; a plain
    // number is accepted too.
    std::optional<double> seconds;
    if (const std::string* text = AnswerJSON::text(secondsValue))
        seconds = decimal(*text);
    else
        seconds = AnswerJSON::number(secondsValue);
    if (!seconds)
        return std::nullopt;
    // Missing nanos count as 0. Seconds "12" with nanos 345600000 give 12000 + 345.6 = 12345.6,
    // which is rounded to 12346 milliseconds.
    const double nanos = AnswerJSON::number(member(stamp, "nanos")).value_or(0);
    const double milliseconds = *seconds * 1000.0 + nanos / 1e6;
    // Also protects the rounding below: llround has no defined result for infinity, NaN or values
    // outside its range, and this limit fits well within 64 bits.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > latestMilliseconds)
        return std::nullopt;
    return Instant(std::chrono::milliseconds(std::llround(milliseconds)));
}

std::pair<std::string, std::string> PlayReviewsClient::split(std::string_view text) {
    // The title and the body arrive as one text with a tab between them: "Great\tWorks well" gives
    // "Great" and "Works well". Only the first tab separates; a later one inside the body stays
    // there.
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos)
        return {std::string(), trimmingWhitespace(text)};
    return {trimmingWhitespace(text.substr(0, tab)), trimmingWhitespace(text.substr(tab + 1))};
}

// --- Requests -------------------------------------------------------------------------------------

HTTPResponse PlayReviewsClient::send(const HTTPRequest& request) const {
    try {
        return PlayAuth::send(*transport_, request);
    } catch (const PlayError& error) {
        if (error.kind() == PlayError::Kind::offline)
            throw ReviewsFailure::offline();
        throw;
    } catch (const TransportError& error) {
        // Cancellation keeps its own type so that callers can tell it from a network error, which
        // becomes server(0).
        if (error.code() == TransportError::Code::cancelled)
            throw;
        throw ReviewsFailure::server(0);
    }
}

std::string PlayReviewsClient::accessToken() const {
    try {
        return PlayAuth::accessToken(account_, *transport_, now_(), PlayAuth::scope);
    } catch (const PlayError& error) {
        switch (error.kind()) {
            case PlayError::Kind::badCredentials:
            // Both kinds concern the service account's key, so the caller sees one failure for
            // them.
            case PlayError::Kind::unreadableKey:
                throw ReviewsFailure::badCredentials();
            case PlayError::Kind::server:
                throw ReviewsFailure::server(error.status());
            case PlayError::Kind::offline:
                throw ReviewsFailure::offline();
            default:
                throw ReviewsFailure::unreadable();
        }
    } catch (const TransportError& error) {
        if (error.code() == TransportError::Code::cancelled)
            throw;
        throw ReviewsFailure::server(0);
    }
}

std::string PlayReviewsClient::call(const std::string& method, const std::string& path,
                                    const std::string& token, const WebAddress::QueryItems& query,
                                    const std::optional<std::string>& body) const {
    // Repeated here although the operations check first, so that no request leaves through this
    // method with an unlisted path.
    if (!allowed(method, path))
        throw ReviewsFailure::unreadable();

    // The allow-list admits only characters a path carries as they are, so the URL always forms; the
    // query encoder escapes every byte outside the unreserved set, "+" included.
    std::string url = std::string(host) + path;
    if (!query.empty())
        url += "?" + WebAddress::query(query);
    const HTTPRequest request = PlayAuth::authorizedRequest(method, std::move(url), token, body);

    const bool read = method == "GET";
    // The loop has no end condition because each pass returns, throws or continues after a wait.
    // The same request object is sent again on a retry.
    for (size_t attempt = 0;; ++attempt) {
        HTTPResponse response = send(request);
        const int64_t status = response.status;
        if (status >= 200 && status <= 299)
            return std::move(response.body);
        // These statuses mean that the request itself was turned down, so the answer's own message
        // is passed on and a retry would not help.
        if (status == 400 || status == 409 || status == 412)
            throw ReviewsFailure::refused(GooglePlayPublisher::message(response.body));
        if (status == 401)
            throw ReviewsFailure::badCredentials();
        if (status == 403)
            throw ReviewsFailure::notAllowed();
        if (status == 404) {
            // On a read, a 404 is reported like missing access to the app; on a reply, the
            // server's message is kept instead.
            if (read)
                throw ReviewsFailure::notAllowed();
            throw ReviewsFailure::refused(GooglePlayPublisher::message(response.body));
        }
        if (status == 429 || (status >= 500 && status <= 599)) {
            // A reply is never sent twice: a second one could show twice under the review.
            if (read && attempt < retryWaits.size()) {
                sleeper_->sleep(retryWaits[attempt]);
                continue;
            }
        }
        throw ReviewsFailure::server(status);
    }
}

// --- Operations -----------------------------------------------------------------------------------

std::vector<StoreReview> PlayReviewsClient::reviews(const std::string& package) const {
    const std::string path = reviewsPath(package);
    // Checked before the token is fetched, so an unusable package name fails without any request
    // being sent.
    if (!allowed("GET", path))
        throw ReviewsFailure::unreadable();
    const std::string token = accessToken();

    std::vector<StoreReview> out;
    std::set<std::string> seen;
    WebAddress::QueryItems query = {{"maxResults", std::string(pageSize)}};
    for (int number = 1;; ++number) {
        // Gives a long listing a point to stop between pages; the first page follows directly on
        // the token request.
        if (number > 1)
            Task::checkCancellation();
        // The one token serves all pages. If a page fails, the exception discards the reviews
        // collected so far, so a caller gets no partial list from an error.
        PlayReviewsPage read = page(call("GET", path, token, query, std::nullopt));
        out.insert(out.end(), std::make_move_iterator(read.reviews.begin()),
                   std::make_move_iterator(read.reviews.end()));
        if (!read.next)
            return out;
        // A token met again would read the same pages in a circle.
        if (!seen.insert(*read.next).second)
            throw ReviewsFailure::unreadable();
        // Reaching the page limit is not an error: the reviews read up to here are returned
        // although the server offered more.
        if (number == pagesAtMost)
            return out;
        // Replaces the query instead of adding to it; otherwise the old token would be sent next
        // to the new one. The page size has to be given again each time.
        query = {{"maxResults", std::string(pageSize)}, {"token", *read.next}};
    }
}

ReviewReply PlayReviewsClient::reply(const std::string& text, const std::string& reviewID,
                                     const std::string& package) const {
    const std::string path = reviewsPath(package) + "/" + reviewID + std::string(replySuffix);
    // The review id goes into the path unescaped, so this check is what stops an id containing "/"
    // or a space.
    if (!allowed("POST", path))
        throw ReviewsFailure::unreadable();
    const std::string token = accessToken();

    JSON sent = JSON::object();
    sent["replyText"] = text;
    const std::string answer = call("POST", path, token, {}, writeJSON(sent, JSONStyle::sortedKeys()));

    // The reply was accepted: an answer that says less than expected still confirms it.
    std::optional<Value> root = AnswerJSON::parse(answer);
    const Value* result = root ? object(member(&*root, "result")) : nullptr;
    // Nothing from here on throws for a thin answer, because an error would suggest the reply was
    // not posted and invite sending it again. The text as sent and the local clock stand in.
    if (result == nullptr)
        return ReviewReply{std::nullopt, text, now_(), false};
    // The server's version of the text is preferred, since that is what it reports as stored; the
    // sent text fills in when it is absent.
    std::string body = AnswerJSON::optionalText(member(result, "replyText")).value_or(text);
    std::optional<Instant> date = timestamp(member(result, "lastEdited"));
    return ReviewReply{std::nullopt, std::move(body), date ? *date : now_(), false};
}

}  // namespace quorvel
