// One answer page of the Google Play reviews API, which may be anything a server or proxy sends.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "QuorvelCore/GooglePlay/PlayReviewsClient.h"

using namespace quorvel;

// Reads the input as one page and checks what a caller may rely on: a usable next token, an id on
// each review, titles without tabs, and no country or pending reply. A ReviewsFailure must be of
// the kind unreadable, and an exception of another type leaves the function uncaught.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        PlayReviewsPage page = PlayReviewsClient::page(Fuzz::bytes(data, size));
        Fuzz::check(!page.next || !page.next->empty(), "a next token is never empty");
        for (const StoreReview& review : page.reviews) {
            Fuzz::check(!review.id.empty(), "every review has an id");
            Fuzz::check(review.title.find('\t') == std::string::npos, "a title holds no tab");
            Fuzz::check(!review.country, "Google Play gives no country");
            Fuzz::check(!review.reply || (!review.reply->id && !review.reply->pending),
                        "a reply read back has no id and is not pending");
        }
    } catch (const ReviewsFailure& failure) {
        Fuzz::check(failure.kind() == ReviewsFailure::Kind::unreadable, "a page fails only as unreadable");
    }
    return 0;
}
