/*
 * Answers the sheet's requests from a State reached through the session, which holds the open
 * sheet's model and the collection that models are obtained from. The parameter readers run ahead
 * of the handlers and turn request fields into an open sheet, a competitor or a result row, so a
 * handler starts with a usable value. What is open is recorded twice, in the State and in the
 * AppModel: opening and closing set both, and asking for the view drops a stored sheet that the
 * AppModel no longer shows.
 */
#include "QuorvelModels/TheirKeywords/TheirKeywordsRequests.h"

#include <memory>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/Competitors/CompetitorFollows.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsModel.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsPresenter.h"

namespace quorvel::TheirKeywordsRequests {

State& state(ServerSession& session) {
    return session.screens.of<State>();
}

namespace {

using Sheet = std::shared_ptr<TheirKeywordsModel>;

// The open sheet; `which` is the failure without one.
RequestParam<Sheet> sheet(std::string which) {
    // Takes no fields of the request, hence the empty list. The result is a copy of the shared
    // pointer, so the handler holds the model itself even if the State's sheet is replaced.
    return Params::checked<Sheet>(std::move(which), {}, [](ServerSession& session, const ServerRequest&) {
        return state(session).sheet ? std::optional<Sheet>(state(session).sheet) : std::nullopt;
    });
}

// The competitor "storeID" names: a found one of the competitors page, else a followed one on screen.
RequestParam<TheirKeywords::Target> target() {
    return Params::checked<TheirKeywords::Target>(
        "which app?", {ParamField::text("storeID")},
        [](ServerSession& session, const ServerRequest& request) -> std::optional<TheirKeywords::Target> {
            const std::optional<std::string> storeID = request.string("storeID");
            if (!storeID)
                return std::nullopt;
            AppModel& model = session.model();
            // Found competitors are tried first because targetOf can fill the target from the
            // reading. The followed ones further down supply just store, id and name, and leave
            // the last two fields empty.
            if (const std::optional<MeasuredCompetitors> reading = ShownReads::competitors(model))
                for (const FoundCompetitor& found : reading->found())
                    if (found.app.storeID == *storeID)
                        return targetOf(found);
            // A followed app must match the shown page's store as well as the id, so an equal id
            // in another store is passed over.
            for (const TrackedApp& app : CompetitorFollows::competitorsOnScreen(model))
                if (app.store == ShownPage::store(model) && app.storeID == *storeID)
                    return TheirKeywords::Target{app.store, app.storeID, app.name, std::nullopt,
                                                 std::nullopt};
            return std::nullopt;
        });
}

// The row of the sheet's result whose id is the request's "id".
RequestParam<std::pair<Sheet, TheirKeywords::Row>> row() {
    return Params::checked<std::pair<Sheet, TheirKeywords::Row>>(
        "which?", {ParamField::text("id")},
        [](ServerSession& session,
           const ServerRequest& request) -> std::optional<std::pair<Sheet, TheirKeywords::Row>> {
            const std::optional<std::string> id = request.string("id");
            const Sheet& open = state(session).sheet;
            // Without an untracked part in the result there are no rows to search, so the request
            // fails just as it does for an unknown id.
            if (!id || !open || !open->result.untracked())
                return std::nullopt;
            for (const TheirKeywords::Row& one : open->result.untracked()->rows)
                if (one.id() == *id)
                    return std::pair{open, one};
            return std::nullopt;
        });
}

std::optional<TheirKeywordsPresenter::View> present(ServerSession& session) {
    // The AppModel decides whether a sheet is shown. When it was hidden by another way than the
    // close request, the stored pointer is cleared here, and the presenter then gets null and
    // gives no view.
    if (!theirKeywordsShown(session.model()))
        state(session).sheet = nullptr;
    return TheirKeywordsPresenter::present(state(session).sheet, session.model());
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("theirKeywords").answersView("theirKeywords").answer([](ServerSession& session) {
        return orNull(present(session));
    });
    table.on("theirKeywordsOpen", target())
        .answers<ServerDone>()
        .reply([](ServerSession& session, const ServerRequest& request, const TheirKeywords::Target& target) {
            // The collection is made at the first opening and outlives the sheet, as closing
            // clears only the sheet pointer.
            if (!state(session).models)
                state(session).models = std::make_shared<TheirKeywordsModels>();
            Sheet made = state(session).models->model(target, session.model());
            // This check comes before the sheet is stored or shown, so a failed opening leaves a
            // sheet that was already open in place.
            if (!made) {
                session.fail(request, request.method + ": no database");
                return;
            }
            // Both records are set before the load starts and the request is answered, so a view
            // asked for next finds the new sheet. With only the pointer set, present would clear
            // it again.
            state(session).sheet = made;
            showTheirKeywords(session.model(), target);
            session.startAction(TheirKeywordsModel::load(made));
            session.done(request);
        });
    table.on("theirKeywordsClose").done([](ServerSession& session) {
        state(session).sheet = nullptr;
        showTheirKeywords(session.model(), std::nullopt);
    });
    table
        .on("theirKeywordsCountry",
            checked<std::pair<Sheet, std::string>>(
                "which?", {ParamField::text("country")},
                [](ServerSession& session,
                   const ServerRequest& request) -> std::optional<std::pair<Sheet, std::string>> {
                    const std::optional<std::string> country = request.string("country");
                    const Sheet& open = state(session).sheet;
                    // Refused during a run, so the country shown can't change under it.
                    if (!country || !open || open->running())
                        return std::nullopt;
                    // Only a country the sheet itself offers gets through: with "us" and "de"
                    // offered, "fr" fails with "which?" and choose is not called.
                    const std::vector<std::string> offered = open->countries();
                    if (std::find(offered.begin(), offered.end(), *country) == offered.end())
                        return std::nullopt;
                    return std::pair{open, *country};
                }))
        .done([](ServerSession&, const std::pair<Sheet, std::string>& chosen) {
            chosen.first->choose(chosen.second);
        });
    table.on("theirKeywordsStart", sheet("no sheet")).done([](ServerSession&, const Sheet& open) {
        open->start();
    });
    table.on("theirKeywordsStop", sheet("no sheet")).done([](ServerSession&, const Sheet& open) {
        open->stop();
    });
    table.on("theirKeywordsTrack", row())
        .start([](ServerSession& session, const std::pair<Sheet, TheirKeywords::Row>& chosen) {
            return TheirKeywordsModel::track(chosen.first, chosen.second, session.modelHandle());
        });
    // Calls the presenter directly, not the local present, so watching never clears the stored
    // sheet.
    tables.reads.set(WatchedRead::theirKeywords, [](ServerSession& session) {
        // Read as the view reads it: opening or closing the sheet is a change even while no sheet
        // model is there to read.
        theirKeywordsShown(session.model());
        TheirKeywordsPresenter::present(state(session).sheet, session.model());
    });
}

}  // namespace quorvel::TheirKeywordsRequests
