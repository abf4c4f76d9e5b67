#pragma once
// Reads the user reviews of one of the user's own Google Play apps from the Android Publisher API and
// posts the developer's reply to one, signed in as the user's service account.
//
// Requests go straight to the transport: no pacing, no breaker, only this client's own short retry
// of a reviews read. A reply is sent once and never again, so it can never be posted twice. Every
// operation signs and exchanges its own token first and keeps nothing afterwards; the token goes
// into the Authorization header only, never into an error. Only two kinds of request are ever sent:
// a reviews read and a reply, each to a path of a fixed shape.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsFailure.h"
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

// One answer page of a reviews read.
struct PlayReviewsPage {
    std::vector<StoreReview> reviews;
    std::optional<std::string> next;  // the next page's token; absent on the last page

    bool operator==(const PlayReviewsPage&) const = default;
};

class PlayReviewsClient {
  public:
    static constexpr std::string_view host = "https://androidpublisher.googleapis.com";
    static_assert(host.substr(8) == StoreHosts::googleAndroidPublisher);

    // A read stops after this many pages, without an error.
    static constexpr int pagesAtMost = 10;
    // Reviews asked for per page.
    static constexpr std::string_view pageSize = "100";
    // The waits before the second and the third try of a read answered 429 or 5xx, in seconds.
    static constexpr std::array<double, 2> retryWaits = {2.0, 5.0};

    // `now` dates the token assertion and a reply whose answer carries no date.
    PlayReviewsClient(PlayServiceAccount account, std::shared_ptr<HTTPTransport> transport,
                      std::shared_ptr<Sleeper> sleeper, std::function<Instant()> now);

    // Every review of the app that the API gives within pagesAtMost pages, in the API's order.
    // Throws ReviewsFailure; cancellation and the sleeper's errors pass through unchanged. A package
    // name outside letters, digits, "." and "_" fails as unreadable before anything is sent.
    std::vector<StoreReview> reviews(const std::string& package) const;

    // Posts the text, unchanged, as the reply to the review, once: a failure is never retried.
    // Answers the reply as the API confirms it: no id, not pending, dated by the answer or else by
    // `now`. Throws ReviewsFailure; a review id outside letters, digits, ":", "_" and "-" fails as
    // unreadable before anything is sent.
    ReviewReply reply(const std::string& text, const std::string& reviewID, const std::string& package) const;

    // --- The pure parts, public for tests and the fuzzer ---

    // Whether a request may be sent: GET of a package's reviews, POST of a reply to one review.
    static bool allowed(std::string_view method, std::string_view path);
    // One answer page. Throws ReviewsFailure::unreadable when the body is not a JSON object; a review
    // lacking its id, its user comment, its star rating or a readable date is skipped.
    static PlayReviewsPage page(std::string_view body);
    // An API time stamp {"seconds": "1714557600" or 1714557600, "nanos": 500000000}; nothing when it
    // is not an object, "seconds" is neither a decimal text nor a number, or the instant is out of
    // range. A missing or non-numeric "nanos" counts as 0.
    static std::optional<Instant> timestamp(const AnswerJSON::Value* value);
    // A user comment's text as (title, body): split at the first tab, both trimmed of white space and
    // line breaks; without a tab the title is empty and the body is the whole text trimmed.
    static std::pair<std::string, std::string> split(std::string_view text);

  private:
    std::string accessToken() const;
    // One transport send: offline errors become offline, other transport errors server(0).
    HTTPResponse send(const HTTPRequest& request) const;
    // The one primitive every API request goes through; answers the body of a 2xx answer.
    std::string call(const std::string& method, const std::string& path, const std::string& token,
                     const WebAddress::QueryItems& query, const std::optional<std::string>& body) const;

    PlayServiceAccount account_;
    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<Sleeper> sleeper_;
    std::function<Instant()> now_;
};

}  // namespace quorvel
