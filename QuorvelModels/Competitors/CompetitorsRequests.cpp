/*
 * Registers the requests of the competitors page: reading the view and a history sheet, following
 * one app or many, and stopping a run. Parameter helpers first look up what the request names in
 * the reading currently loaded, so the handlers get whole objects and not bare ids. The handlers
 * then pass on to CompetitorsPresenter for answers and to CompetitorFollows for work. The same
 * answer function serves the page's own request and the watched read.
 */
#include "QuorvelModels/Competitors/CompetitorsRequests.h"

#include <optional>
#include <string>
#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelModels/AppModel/AppModel+Overview.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/Competitors/CompetitorFollows.h"
#include "QuorvelModels/Competitors/CompetitorsPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewAnswers.h"
#include "QuorvelModels/Shared/FollowState.h"

namespace quorvel::CompetitorsRequests {

namespace {

// The first found competitor of the loaded page whose store id is the request's "storeID".
RequestParam<FoundCompetitor> found() {
    return Params::checked<FoundCompetitor>(
        "which?", {ParamField::text("storeID")}, [](ServerSession& session, const ServerRequest& request) {
            // A missing storeID or a reading not loaded leaves match empty, just like an id that
            // is not found.
            const std::optional<std::string> storeID = request.string("storeID");
            const std::optional<MeasuredCompetitors> reading = ShownReads::competitors(session.model());
            std::optional<FoundCompetitor> match;
            if (storeID && reading)
                for (FoundCompetitor& one : reading->found())
                    if (one.app.storeID == *storeID) {
                        // Moving out of the list is possible because the search ends here and the
                        // element is not read again.
                        match = std::move(one);
                        break;
                    }
            return match;
        });
}

// The first rival of the loaded today page whose store id is the request's "storeID", with the
// store of the page's app.
RequestParam<std::pair<Rival, Store>> rival() {
    return Params::checked<std::pair<Rival, Store>>(
        "which?", {ParamField::text("storeID")}, [](ServerSession& session, const ServerRequest& request) {
            const std::optional<std::string> storeID = request.string("storeID");
            const std::optional<TodayModel> today = ShownReads::today(session.model());
            std::optional<std::pair<Rival, Store>> match;
            if (storeID && today)
                for (const Rival& one : today->rivals)
                    if (one.storeID == *storeID) {
                        // The store travels along with the rival because follow needs both, and it
                        // comes from the page's app.
                        match = std::pair{one, today->app.store};
                        break;
                    }
            return match;
        });
}

void answer(ServerSession& session, const ServerRequest& request) {
    // When present has nothing to show, orNull stands in for the view. The flag handed to the
    // lambda is not used.
    answerViewTree(session, request, "",
                   [&](bool&) { return orNull(CompetitorsPresenter::present(session.model())); });
}

// Gives a handler the loaded reading without asking the request for anything; the text is for the
// case that there is none.
RequestParam<MeasuredCompetitors> loaded() {
    return Params::checked<MeasuredCompetitors>("no competitors", {},
                                                [](ServerSession& session, const ServerRequest&) {
                                                    return ShownReads::competitors(session.model());
                                                });
}

}  // namespace

// Fills both the method table and the watched reads, so a session can ask for the view or have it
// made by the watch.
void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("competitors").answersView("competitors").reply(answer);
    // Only followed competitors have a sheet, so the answer type is optional.
    table.on("rivalHistory", text("storeID", "which?"))
        .answers<std::optional<CompetitorsPresenter::HistorySheet>>()
        .answer([](ServerSession& session, const std::string& storeID) {
            return orNull(CompetitorsPresenter::history(session.model(), storeID));
        });
    // Starts with the session's model handle, the shared pointer that follow takes, and not with a
    // plain reference.
    table.on("followFound", found()).start([](ServerSession& session, const FoundCompetitor& competitor) {
        return CompetitorFollows::follow(session.modelHandle(), competitor);
    });
    table.on("followAll", loaded(), maybeText("which"))
        .start([](ServerSession& session, const MeasuredCompetitors& reading,
                  const std::optional<std::string>& which) {
            // Any other text, or none at all, means all close competitors.
            const bool top = which == "top";
            const FollowState follows = followStateOf(session.model(), reading.app.store);
            // Leaves out apps already followed, by the reading or by the follow state, so the
            // run's total counts only those still to add. With 7 close ones and 3 followed, 4 are
            // passed on.
            std::vector<FoundCompetitor> kept;
            for (FoundCompetitor& one : top ? reading.best() : reading.close())
                if (!reading.followed.contains(one.app.storeID) && !follows.added.contains(one.app.storeID))
                    kept.push_back(std::move(one));
            // kept can be empty when all are followed already; the call is made all the same, with
            // an empty list.
            return CompetitorFollows::followAll(session.modelHandle(), std::move(kept), top);
        });
    table.on("followRival", rival()).start([](ServerSession& session, const std::pair<Rival, Store>& rival) {
        return CompetitorFollows::follow(session.modelHandle(), rival.first, rival.second);
    });
    // Only asks the run to stop; the run notices before its next competitor, so the step under way
    // is not cut off here.
    table.on("stopFollow").done([](ServerSession& session) {
        CompetitorFollows::stopFollowRun(session.model());
    });
    // The watch makes the view as the page asks for it, which it does without parameters, so the ask
    // its event prompts is answered with that text.
    tables.reads.set(WatchedRead::competitors, [](ServerSession& session) {
        answer(session, ServerRequest{0, "competitors", std::nullopt});
    });
}

}  // namespace quorvel::CompetitorsRequests
