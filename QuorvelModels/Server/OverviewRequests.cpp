#include "QuorvelModels/Server/OverviewRequests.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/ReadModels/RankSegment.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "QuorvelModels/Overview/OverviewWindowState.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::OverviewRequests {

namespace {

JSON view(ServerSession& session) {
    return orNull(state(session).answer(session.model()));
}

// A span given as a number that cannot be a whole number of days changes nothing.
RequestParam<std::optional<int64_t>> span() {
    return Params::checked<std::optional<int64_t>>("how many days?", [](ServerSession&, const ServerRequest& request) -> std::optional<std::optional<int64_t>> {
        if (!request.number("span"))
            return std::optional<int64_t>();
        const std::optional<int64_t> days = request.integer("span");
        if (!days)
            return std::nullopt;
        return days;
    });
}

RequestParam<RankSegment> segment() {
    return Params::checked<RankSegment>("which?", [](ServerSession&, const ServerRequest& request) {
        const std::optional<std::string> name = request.string("segment");
        return name ? RankSegments::fromRawValue(*name) : std::nullopt;
    });
}

}  // namespace

OverviewWindowState& state(ServerSession& session) {
    if (!session.overviewState)
        session.overviewState = std::make_shared<OverviewWindowState>(LanguageChoice::domain());
    return *session.overviewState;
}

void noteDrawn(ServerSession& session) {
    state(session).noteDrawn(session.model());
}

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("overview").answer(view);
    table.on("overviewChoose", span(), maybeText("country"))
        .answer([](ServerSession& session, std::optional<int64_t> span, const std::optional<std::string>& country) {
            state(session).choose(session.model(), country, span);
            return view(session);
        });
    table.on("openSegment", segment(), maybeText("country"))
        .done([](ServerSession& session, RankSegment segment, std::optional<std::string>& country) {
            if (country && country->empty())
                country.reset();
            OverviewPresenter::openSegment(session.model(), segment, country);
        });
    // The watch presents with the choices directly, so it never uses up an app's entrance.
    tables.reads.set(WatchedRead::overview, [](ServerSession& session) {
        OverviewPresenter::present(session.model(), state(session).choices);
    });
}

}  // namespace quorvel::OverviewRequests
