/*
 * Registers the local-words requests in the server's method table and ties the sheet's watched
 * read to its presenter. Parameters are resolved before a handler runs: sheet() gives the open
 * sheet and row() gives that sheet with the id of one of its rows, so the handlers need no checks
 * of their own. Short edits change the sheet inside the handler, while asking, using, keeping and
 * adding words are handed to start as longer work.
 */
#include "QuorvelModels/LocalWords/LocalWordsRequests.h"

#include <memory>
#include <string>
#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelModels/AppModel/AppModel+LocalWords.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "QuorvelModels/LocalWords/LocalWordsPresenter.h"
#include "QuorvelModels/Onboarding/OnboardingRequests.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::LocalWordsRequests {

namespace {

using Sheet = std::shared_ptr<LocalWordsModel>;
using SheetRow = std::pair<Sheet, std::string>;

// Reads no field of the request, hence the empty field list; it can fail only because no sheet is
// open.
RequestParam<Sheet> sheet() {
    return Params::checked<Sheet>("no sheet", {},
                                  [](ServerSession& session, const ServerRequest&) -> std::optional<Sheet> {
                                      if (Sheet open = LocalWordsSheet::untracked(session.model()))
                                          return open;
                                      return std::nullopt;
                                  });
}

// The open sheet and a text parameter it needs; `which` is the failure without either.
RequestParam<SheetRow> named(std::string name, std::string which, bool mustBeRow) {
    // The name is copied into the lambda, not moved, because the field list beside it needs it too
    // and the lambda runs after this function has returned.
    return Params::checked<SheetRow>(
        std::move(which), {ParamField::text(name)},
        [name, mustBeRow](ServerSession& session, const ServerRequest& request) -> std::optional<SheetRow> {
            Sheet open = LocalWordsSheet::untracked(session.model());
            const std::optional<std::string> id = request.string(name);
            // Without mustBeRow any text passes, so an id that matches nothing is accepted too;
            // the row lookup comes last because it needs both the sheet and the id.
            if (!open || !id || (mustBeRow && !open->row(*id)))
                return std::nullopt;
            return SheetRow{std::move(open), *id};
        });
}

RequestParam<SheetRow> row() {
    return named("row", "which row?", true);
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("localWords")
        .answersView("localWords")
        .reply([](ServerSession& session, const ServerRequest& request) {
            session.answerWritten(
                request, [&](JSONStream& out) { LocalWordsPresenter::writePresented(out, session.model()); });
        });
    table.on("localWordsOpen", maybeText("focus"))
        .done([](ServerSession& session, const std::optional<std::string>& focus) {
            LocalWordsSheet::open(session.model(), focus);
        });
    // Takes no sheet parameter, so closing with no sheet open is not answered as a failure.
    table.on("localWordsClose").done([](ServerSession& session) {
        OnboardingRequests::closeLocalWords(session);
    });
    table.on("localWordsAsk", sheet()).start([](ServerSession&, const Sheet& open) {
        return LocalWordsModel::ask(open);
    });
    table.on("localWordsUseAll", sheet()).start([](ServerSession&, const Sheet& open) {
        return LocalWordsModel::useAllSuggested(open);
    });
    table.on("localWordsExpand", named("group", "which?", false))
        .done([](ServerSession&, const SheetRow& group) {
            group.first->expanded.mutate([&](std::set<std::string>& open) {
                // erase returns how many entries it removed, so one call both tests and folds:
                // with "a" in the set the request removes it, and the next one gets 0 back and
                // inserts it again.
                if (!open.erase(group.second))
                    open.insert(group.second);
            });
        });
    // A request without a word selects the empty text; note that select takes the word first and
    // the row id second.
    table.on("localWordsSelect", row(), textOr("word", ""))
        .done([](ServerSession&, const SheetRow& chosen, const std::string& word) {
            chosen.first->select(word, chosen.second);
        });
    table.on("localWordsUse", row()).start([](ServerSession&, const SheetRow& chosen) {
        return LocalWordsModel::use(chosen.first, chosen.second);
    });
    table.on("localWordsKeep", row()).start([](ServerSession&, const SheetRow& chosen) {
        return LocalWordsModel::keep(chosen.first, chosen.second);
    });
    table.on("localWordsAddOwn", row()).start([](ServerSession&, const SheetRow& chosen) {
        return LocalWordsModel::addOwn(chosen.first, chosen.second);
    });
    table.on("localWordsDraft", row(), textOr("text", ""))
        .done([](ServerSession&, const SheetRow& chosen, const std::string& text) {
            // The text replaces the row's whole draft, and an empty text stays as an empty entry
            // instead of removing it.
            chosen.first->drafts.mutate(
                [&](std::map<std::string, std::string>& drafts) { drafts[chosen.second] = text; });
        });
    // The view is thrown away here: the call serves only for what present reads from the model, so
    // this must stay the same presenter that answers the request.
    tables.reads.set(WatchedRead::localWords,
                     [](ServerSession& session) { LocalWordsPresenter::present(session.model()); });
}

}  // namespace quorvel::LocalWordsRequests
