#include "QuorvelModels/Window/AppModelRequests.h"

#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Keywords/KeywordPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::AppModelRequests {

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("setStore", store("which store?")).done([](ServerSession& session, Store store) {
        session.model().store = store;
    });
    table.on("selectProduct", text("id", "which product?"))
        .done([](ServerSession& session, const std::string& id) { session.model().selectProduct(id); });
    table
        .on("showApp", checked<int64_t>("which way?", {ParamField::integer("offset")},
                                        [](ServerSession&, const ServerRequest& request) {
                                            const std::optional<int64_t> offset = request.integer("offset");
                                            return offset == 0 ? std::nullopt : offset;
                                        }))
        .done([](ServerSession& session, int64_t offset) { session.model().showApp(offset); });
    table.on("openKeyword", integer("id", "which?")).done([](ServerSession& session, int64_t id) {
        session.model().openKeyword(id);
    });
    table.on("openCountry", text("country", "which?"))
        .done(
            [](ServerSession& session, const std::string& country) { session.model().openCountry(country); });
    table.on("openNameWatch", text("storeID", "which app?"))
        .done([](ServerSession& session, const std::string& storeID) {
            session.model().openNameWatch(storeID);
        });
    table.on("keywordDays", integerIn("days", 1, KeywordPresenter::allDays, "how many?"))
        .done([](ServerSession& session, int64_t days) { session.model().keywordDays = days; });
    table.on("back").done([](ServerSession& session) { session.model().backToToday(); });
    table.on("openSteps").done([](ServerSession& session) { session.model().page = Page::nextSteps(); });
    table.on("openKeywords").done([](ServerSession& session) {
        AppModel& model = session.model();
        model.keywordFilter = KeywordFilter::all();
        model.keywordCountry = std::nullopt;
        model.page = Page::keywordTable();
    });
    table.on("openApps").done([](ServerSession& session) { session.model().page = Page::apps(); });
    table.on("addByLink").done([](ServerSession& session) { session.model().page = Page::apps(); });
    table.on("dismissFailure").done([](ServerSession& session) { session.model().dismissFailure(); });
    table.on("measureNow").done([](ServerSession& session) { session.model().measureNow(); });
    table.on("download").done([](ServerSession& session) { session.model().downloadAgain(); });
    table.on("update").done([](ServerSession& session) { session.model().update(); });
    table.on("retryProblems").start([](ServerSession& session) { return session.model().retryProblems(); });
}

}  // namespace quorvel::AppModelRequests
