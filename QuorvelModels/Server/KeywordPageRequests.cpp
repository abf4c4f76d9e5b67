/*
 * Registers two requests that answer with a freshly presented page, and one watched read for each
 * page. A request and its read call the same presenter with the same arguments, so the watch goes
 * through the reads the answer was built from.
 */
#include "QuorvelModels/Server/KeywordPageRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Keywords/KeywordPresenter.h"
#include "QuorvelModels/Keywords/MarketPresenter.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::KeywordPageRequests {

void add(ServerTables& tables) {
    tables.methods.add("keyword", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, orNull(KeywordPresenter::present(session.model(), std::nullopt)));
    });
    tables.methods.add("market", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, orNull(MarketPresenter::present(session.model())));
    });
    // The view is dropped: presenting is done here only for what it reads.
    tables.reads.set(WatchedRead::keyword, [](ServerSession& session) {
        KeywordPresenter::present(session.model(), std::nullopt);
    });
    tables.reads.set(WatchedRead::market,
                     [](ServerSession& session) { MarketPresenter::present(session.model()); });
}

}  // namespace quorvel::KeywordPageRequests
