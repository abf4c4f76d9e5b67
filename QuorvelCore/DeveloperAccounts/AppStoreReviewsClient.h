#pragma once
// The customer reviews of one of the developer's own apps in App Store Connect: the newest reviews
// with the developer's responses, down to the reviews already stored, and posting or deleting a
// response.
//
// Requests go straight to the given transport. Only three requests are ever sent, each checked before
// anything is made: GET of an app's customer reviews, POST of a response, DELETE of a response, all to
// the API's own https host (a next link elsewhere is an unreadable answer). One token per request,
// shared by its retries; only reads are retried (429 and 5xx, pauses 2 s and 5 s). Every failure is a
// ReviewsFailure; nothing is logged, and no failure carries a body, a token or a key.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsFailure.h"
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"

namespace quorvel {

class HTTPTransport;
class Sleeper;

class AppStoreReviewsClient {
  public:
    using Clock = std::function<Instant()>;

    // The most pages one read requests.
    static constexpr int pagesAtMost = 5;

    AppStoreReviewsClient(ASCCredentials credentials, std::shared_ptr<HTTPTransport> transport,
                          std::shared_ptr<Sleeper> sleeper, Clock now);

    // The newest reviews, newest first, down to and including the first page that holds a known id
    // (up to pagesAtMost pages when `known` is empty). Each id once, as first met.
    std::vector<StoreReview> reviews(const std::string& appleID, const std::set<std::string>& known) const;
    // Posts the text unchanged; answers the reply as the store describes it, else a pending reply
    // with the sent text dated now.
    ReviewReply reply(const std::string& text, const std::string& reviewID) const;
    // A response already gone counts as deleted.
    void deleteReply(const std::string& responseID) const;

    // One request to a full address; answers the body of a 2xx answer.
    std::string send(const std::string& method, const std::string& url,
                     const std::optional<std::string>& body) const;

    static bool allowed(std::string_view method, std::string_view path);

    struct Page {
        std::vector<StoreReview> reviews;
        std::optional<std::string> next;
        bool operator==(const Page&) const = default;
    };
    // Throws ReviewsFailure::unreadable when the body is no object with a "data" array of objects.
    static Page page(std::string_view body);
    // relationships.<name>.data.id, or nothing.
    static std::optional<std::string> relation(const AnswerJSON::Value* resource, std::string_view name);
    // Nothing without a text "responseBody".
    static std::optional<ReviewReply> reply(const AnswerJSON::Value* response);
    static std::string replyBody(const std::string& text, const std::string& reviewID);

  private:
    ASCCredentials credentials_;
    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<Sleeper> sleeper_;
    Clock now_;
};

}  // namespace quorvel
