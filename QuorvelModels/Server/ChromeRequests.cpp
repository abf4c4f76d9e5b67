#include "QuorvelModels/Server/ChromeRequests.h"

#include "QuorvelModels/Server/Hello.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ChromeRequests {

void add(ServerTables& tables) {
    ServerMethods& methods = tables.methods;
    methods.add("hello", [](ServerSession& session, const ServerRequest& request) {
        session.answer(request, JSON(Hello(session.model())));
    });
    methods.add("reportBug", [](ServerSession& session, const ServerRequest& request) {
        session.reportBug();
        session.done(request);
    });
    methods.add("openFigure", [](ServerSession& session, const ServerRequest& request) {
        std::optional<std::string> target = request.string("target");
        if (!target || !session.open(*target)) {
            session.fail(request, "openFigure: what?");
            return;
        }
        session.done(request);
    });
}

}  // namespace quorvel::ChromeRequests
