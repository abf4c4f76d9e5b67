/*
 * Serves the overview page and the opening of a rank segment. Both view requests answer through
 * the session's one OverviewWindowState, which holds the choices; a choosing request updates them
 * first. The watched read presents with the same choices but goes around the state's answer.
 */
#include "QuorvelModels/Server/OverviewRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/ReadModels/RankSegment.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "QuorvelModels/Overview/OverviewWindowState.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::OverviewRequests {

namespace {

void answerView(ServerSession& session, const ServerRequest& request) {
    const std::optional<OverviewPresenter::View> view = state(session).answer(session.model());
    session.answer(request, orNull(view));
}

}  // namespace

// Made on first use, so requests, noteDrawn and the watch share one state whichever comes first.
// The reference is good only while the session keeps that object.
OverviewWindowState& state(ServerSession& session) {
    if (!session.overviewState)
        session.overviewState = std::make_shared<OverviewWindowState>(LanguageChoice::domain());
    return *session.overviewState;
}

void noteDrawn(ServerSession& session) {
    state(session).noteDrawn(session.model());
}

void add(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("overview",
                [](ServerSession& session, const ServerRequest& request) { answerView(session, request); });
    methods.add("overviewChoose", [](ServerSession& session, const ServerRequest& request) {
        // A span that is no 64-bit number counts as absent, like a missing one.
        state(session).choose(session.model(), request.string("country"), request.integer("span"));
        // Answered after the choice is stored, so the reply is built with it.
        answerView(session, request);
    });
    methods.add("openSegment", [](ServerSession& session, const ServerRequest& request) {
        const std::optional<std::string> name = request.string("segment");
        // A missing name and one that is no known segment end in the same refusal.
        const std::optional<RankSegment> segment = name ? RankSegments::fromRawValue(*name) : std::nullopt;
        if (!segment)
            return session.fail(request, "openSegment: which?");
        std::optional<std::string> country = request.string("country");
        // An empty country means none: "" and a missing parameter both reach openSegment as
        // nothing.
        if (country && country->empty())
            country.reset();
        OverviewPresenter::openSegment(session.model(), *segment, country);
        session.done(request);
    });
    // The watch presents with the choices directly, so it never uses up an app's entrance.
    tables.reads.set(WatchedRead::overview, [](ServerSession& session) {
        OverviewPresenter::present(session.model(), state(session).choices);
    });
}

}  // namespace quorvel::OverviewRequests
