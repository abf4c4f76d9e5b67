#include "QuorvelModels/Overview/OverviewRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/ReadModels/RankSegment.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "QuorvelModels/Overview/OverviewWindowState.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewAnswers.h"

namespace quorvel::OverviewRequests {

namespace {

JSON view(ServerSession& session) {
    return orNull(state(session).answer(session.model()));
}

// The text is made and kept without the app's entrance, so that the change watch makes it ahead of
// the page's ask; the entrance is claimed at the ask and set in the text sent, which is never kept,
// since an app sweeps in once. One text serves the day page and every page drawn over it. The daily
// time gone by, which no read moves, is in its key.
void answer(ServerSession& session, const ServerRequest& request) {
    OverviewWindowState& shown = state(session);
    const std::optional<Page> page = ShownPage::untracked(session.model());
    const std::string key =
        shown.keptKey(page) + (OverviewPresenter::dailyTimeGone(session.model()) ? "\n1" : "\n0");
    answerViewAtAsk(
        session, request, key,
        [&](JSONStream& out) {
            const std::optional<OverviewPresenter::View> view = shown.unclaimed(session.model());
            if (view)
                write(out, *view);
            else
                out.value(nullptr);
            return true;
        },
        [&](const std::string& text) { return shown.enter(text, page); }, ViewAnswers::PageInKey::ownKey);
}

RequestParam<RankSegment> segment() {
    return Params::checked<RankSegment>("which?", {ParamField::text("segment")},
                                        [](ServerSession&, const ServerRequest& request) {
                                            const std::optional<std::string> name = request.string("segment");
                                            return name ? RankSegments::fromRawValue(*name) : std::nullopt;
                                        });
}

}  // namespace

OverviewWindowState& state(ServerSession& session) {
    return session.screens.of<OverviewWindowState>(
        [] { return std::make_shared<OverviewWindowState>(LanguageChoice::domain()); });
}

void noteDrawn(ServerSession& session) {
    state(session).noteDrawn(session.model());
}

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("overview").answersView("overview").reply(answer);
    // A span that is no 64-bit number counts as absent, like a missing one.
    table.on("overviewChoose", maybeText("country"), maybeInteger("span"))
        .answersView("overview")
        .answer([](ServerSession& session, const std::optional<std::string>& country,
                   std::optional<int64_t> span) {
            state(session).choose(session.model(), country, span);
            return view(session);
        });
    table.on("openSegment", segment(), maybeText("country"))
        .done([](ServerSession& session, RankSegment segment, std::optional<std::string>& country) {
            if (country && country->empty())
                country.reset();
            OverviewPresenter::openSegment(session.model(), segment, country);
        });
    // The watch makes the view as the page asks for it, without parameters, so the ask its event
    // prompts is answered with that text; the entrance is claimed only at the ask.
    tables.reads.set(WatchedRead::overview, [](ServerSession& session) {
        answer(session, ServerRequest{0, "overview", std::nullopt});
    });
}

}  // namespace quorvel::OverviewRequests
