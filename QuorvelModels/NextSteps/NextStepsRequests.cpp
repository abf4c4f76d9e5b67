/*
 * Ties the to-do page's request names to NextStepsPresenter and hooks the page into the server's
 * shared tables. add() fills the method table, the data mark, the watched reads and, through
 * waitAtStart(), the hold on the first line. The handlers keep nothing themselves: each takes the
 * session's model at the time it runs.
 */
#include "QuorvelModels/NextSteps/NextStepsRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/NextSteps/NextStepsPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::NextStepsRequests {

void add(ServerTables& tables) {
    // The to-do model keeps the data mark its last reading was made from.
    tables.dataMark = [](const ServerSession& session) {
        return NextStepsPresenter::readFrom(session.model());
    };
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("nextSteps")
        .answersView("nextSteps")
        .reply([](ServerSession& session, const ServerRequest& request) {
            session.answerWritten(
                request, [&](JSONStream& out) { NextStepsPresenter::writePresented(out, session.model()); });
        });
    // Answered once what the action did is stored: a step put aside, once its dismissal is.
    table.on("stepAct", text("action", "which?"), maybeText("id"), maybeText("country"))
        .doneAfter("which?", [](ServerSession& session, std::string& action, std::optional<std::string>& id,
                                std::optional<std::string>& country) {
            return NextStepsPresenter::perform(session.model(), action, id, country);
        });
    table.on("stepsStore", store("which store?"))
        .doneWhen("which store?", [](ServerSession& session, Store store) {
            return NextStepsPresenter::switchStore(session.model(), store);
        });
    // The view is built and dropped here: what counts is which values the building reads.
    tables.reads.set(WatchedRead::nextSteps,
                     [](ServerSession& session) { NextStepsPresenter::present(session.model()); });
    waitAtStart(tables);
}

// The two functions work as a pair. afterComputing() runs the call at once if no report is being
// computed, so a computation that ended between the question and the hand-over does not leave the
// line waiting.
void waitAtStart(ServerTables& tables) {
    tables.firstLineWaitsFor.underWay = [](ServerSession& session) {
        return nextStepsOf(session.model()).computing();
    };
    tables.firstLineWaitsFor.afterIt = [](ServerSession& session, std::function<void()> then) {
        nextStepsOf(session.model()).afterComputing(std::move(then));
    };
}

}  // namespace quorvel::NextStepsRequests
