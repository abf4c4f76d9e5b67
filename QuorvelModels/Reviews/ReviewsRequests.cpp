#include "QuorvelModels/Reviews/ReviewsRequests.h"

#include <string>

#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ReviewsRequests {

namespace {

// A method on one loaded review, found by its "id" among all of them, not only the shown ones.
void onReview(ServerMethods& methods, const std::string& name,
              std::function<void(ServerSession&, const ServerRequest&, const StoreReview&)> act) {
    methods.add(name, [name, act = std::move(act)](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> id = request.string("id");
        const std::optional<StoreReview> review = id ? session.model().reviews().review(*id) : std::nullopt;
        if (!review)
            return session.fail(request, name + ": which?");
        act(session, request, *review);
    });
}

}  // namespace

void add(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("reviewsFilter", [](ServerSession& session, const ServerRequest& request) {
        session.model().reviews().changeFilter(request.string("place"), request.integer("stars"),
                                               request.flag("unansweredOnly"));
        session.done(request);
    });
    methods.add("reviewsRefresh", [](ServerSession& session, const ServerRequest& request) {
        session.startAction(session.model().reviews().refresh());
        session.done(request);
    });
    onReview(methods, "reviewCompose", [](ServerSession& session, const ServerRequest& request, const StoreReview& review) {
        session.model().reviews().compose(review);
        session.done(request);
    });
    onReview(methods, "reviewDraft", [](ServerSession& session, const ServerRequest& request, const StoreReview& review) {
        session.model().reviews().setDraft(review, request.string("text").value_or(""));
        session.done(request);
    });
    onReview(methods, "reviewCancel", [](ServerSession& session, const ServerRequest& request, const StoreReview& review) {
        session.model().reviews().cancelReply(review);
        session.done(request);
    });
    onReview(methods, "reviewSend", [](ServerSession& session, const ServerRequest& request, const StoreReview& review) {
        session.startAction(session.model().reviews().send(review));
        session.done(request);
    });
    onReview(methods, "reviewDelete", [](ServerSession& session, const ServerRequest& request, const StoreReview& review) {
        session.startAction(session.model().reviews().deleteReply(review));
        session.done(request);
    });
}

}  // namespace quorvel::ReviewsRequests
