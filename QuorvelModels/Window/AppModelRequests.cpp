/*
 * Registers the window's navigation requests, each a thin handler that passes its checked
 * parameter on to the session's AppModel through ShownPage, ShownNotices or a free function. No
 * state is kept here. Parameters are read and checked before a handler runs, so a request with an
 * unusable one changes nothing.
 */
#include "QuorvelModels/Window/AppModelRequests.h"

#include "QuorvelModels/AppModel/AppModel+Launch.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/Keywords/KeywordPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::AppModelRequests {

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("setStore", store("which store?")).done([](ServerSession& session, Store store) {
        ShownPage::setStore(session.model(), store);
    });
    // Only the presence of a text is asked for here; nothing in this handler looks up whether a
    // product has that id.
    table.on("selectProduct", text("id", "which product?"))
        .done([](ServerSession& session, const std::string& id) {
            ShownPage::selectProduct(session.model(), id);
        });
    table
        .on("showApp", checked<int64_t>("which way?", {ParamField::integer("offset")},
                                        [](ServerSession&, const ServerRequest& request) {
                                            // Zero would move nowhere and is turned into a
                                            // failure. A missing offset does not compare equal to
                                            // 0, so it is returned as it is, empty, and fails the
                                            // same way; -1 and 2 pass unchanged.
                                            const std::optional<int64_t> offset = request.integer("offset");
                                            return offset == 0 ? std::nullopt : offset;
                                        }))
        .done([](ServerSession& session, int64_t offset) { ShownPage::showApp(session.model(), offset); });
    table.on("openKeyword", integer("id", "which?")).done([](ServerSession& session, int64_t id) {
        ShownPage::openKeyword(session.model(), id);
    });
    table.on("openCountry", text("country", "which?"))
        .done([](ServerSession& session, const std::string& country) {
            ShownPage::openCountry(session.model(), country);
        });
    table.on("openNameWatch", text("storeID", "which app?"))
        .done([](ServerSession& session, const std::string& storeID) {
            ShownPage::openNameWatch(session.model(), storeID);
        });
    // The range is checked with the parameter, so setKeywordDays gets no zero or negative count
    // from here.
    table.on("keywordDays", integerIn("days", 1, KeywordPresenter::allDays, "how many?"))
        .done([](ServerSession& session, int64_t days) { ShownPage::setKeywordDays(session.model(), days); });
    table.on("back").done([](ServerSession& session) { ShownPage::backToToday(session.model()); });
    table.on("openSteps").done([](ServerSession& session) {
        ShownPage::set(session.model(), Page::nextSteps());
    });
    // The empty last argument names no country, which together with the all filter gives the
    // unfiltered table.
    table.on("openKeywords").done([](ServerSession& session) {
        ShownPage::openKeywordTable(session.model(), KeywordFilter::all(), std::nullopt);
    });
    table.on("openApps").done([](ServerSession& session) { ShownPage::set(session.model(), Page::apps()); });
    // Has the same effect as openApps under a second name, so a change to one handler has to be
    // made in the other too.
    table.on("addByLink").done([](ServerSession& session) { ShownPage::set(session.model(), Page::apps()); });
    table.on("dismissFailure").done([](ServerSession& session) {
        ShownNotices::dismissFailure(session.model());
    });
    table.on("measureNow").done([](ServerSession& session) { measureNowOf(session.model()); });
    table.on("download").done([](ServerSession& session) { downloadAgainOf(session.model()); });
    table.on("update").done([](ServerSession& session) { updateOf(session.model()); });
    // Uses start, unlike the requests above, because the handler returns the action that
    // retryProblemsOf makes instead of finishing with nothing to hand back.
    table.on("retryProblems").start([](ServerSession& session) { return retryProblemsOf(session.model()); });
}

}  // namespace quorvel::AppModelRequests
