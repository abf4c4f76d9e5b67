/*
 * Connects the reviews page's requests to the ReviewsModel of the session's application model.
 * Requests about one review first turn their id into a loaded review, and their handlers then pass
 * it to a single model call. Handlers registered with done return nothing, while those registered
 * with start return what the model call gives back. The page itself is answered from
 * ReviewsPresenter, written straight to the output.
 */
#include "QuorvelModels/Reviews/ReviewsRequests.h"

#include <string>

#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "QuorvelModels/Reviews/ReviewsPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ReviewsRequests {

namespace {

// One loaded review, found by the request's "id" among all of them, not only the shown ones.
RequestParam<StoreReview> review() {
    // A missing id and an id that matches no review both end as nullopt, so they fail alike and
    // the handlers receive a plain StoreReview.
    return Params::checked<StoreReview>("which?", {ParamField::text("id")},
                                        [](ServerSession& session, const ServerRequest& request) {
                                            // Has to be tested before it is dereferenced, since
                                            // the request may carry no id.
                                            const std::optional<std::string> id = request.string("id");
                                            return id ? reviewsOf(session.model()).review(*id) : std::nullopt;
                                        });
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    // The view writes itself into the answer line: a tree of thousands of rows would cost more than
    // the presenting.
    table.on("reviews").answersView("reviews").reply([](ServerSession& session,
                                                        const ServerRequest& request) {
        // When there is no view, an explicit null is written, so the answer still has a value.
        session.answerWritten(request, [&](JSONStream& out) {
            if (const std::optional<ReviewsPresenter::View> view = ReviewsPresenter::present(session.model()))
                write(out, *view);
            else
                out.value(nullptr);
        });
    });
    // Makes the same present call as the request above and drops the result; what is read here
    // matches the answer only while both use that call.
    tables.reads.set(WatchedRead::reviews,
                     [](ServerSession& session) { ReviewsPresenter::present(session.model()); });
    // With only stars given as 2, changeFilter gets 2 between two empty optionals.
    table.on("reviewsFilter", maybeText("place"), maybeInteger("stars"), maybeFlag("unansweredOnly"))
        .done([](ServerSession& session, const std::optional<std::string>& place,
                 std::optional<int64_t> stars, std::optional<bool> unansweredOnly) {
            reviewsOf(session.model()).changeFilter(place, stars, unansweredOnly);
        });
    table.on("reviewsRefresh").start([](ServerSession& session) {
        return reviewsOf(session.model()).refresh();
    });
    table.on("reviewCompose", review()).done([](ServerSession& session, const StoreReview& review) {
        reviewsOf(session.model()).compose(review);
    });
    table.on("reviewDraft", review(), textOr("text", ""))
        .done([](ServerSession& session, const StoreReview& review, const std::string& text) {
            reviewsOf(session.model()).setDraft(review, text);
        });
    table.on("reviewCancel", review()).done([](ServerSession& session, const StoreReview& review) {
        reviewsOf(session.model()).cancelReply(review);
    });
    // Takes no text: the draft must have reached the model through reviewDraft beforehand.
    table.on("reviewSend", review()).start([](ServerSession& session, const StoreReview& review) {
        return reviewsOf(session.model()).send(review);
    });
    // Calls deleteReply directly, so any confirmation has to come before this request.
    table.on("reviewDelete", review()).start([](ServerSession& session, const StoreReview& review) {
        return reviewsOf(session.model()).deleteReply(review);
    });
}

}  // namespace quorvel::ReviewsRequests
