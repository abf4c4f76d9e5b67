/*
 * Serves the keyword table and edits the note and tags of a concept. The table is written from the
 * model and the session's choices; a choosing request changes those first, then answers with the
 * whole table. The note and tag requests share one parameter check, await the notes model and
 * answer once its call has ended.
 */
#include "QuorvelModels/Server/KeywordRequests.h"

#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"
#include "QuorvelModels/Keywords/KeywordsPresenter.h"
#include "QuorvelModels/Server/Saved.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::KeywordRequests {

namespace {

struct NoteParams {
    int64_t conceptID = 0;
    std::string text;
};

// The concept and the text parameter named `name`; nothing when either is missing or of another kind.
std::optional<NoteParams> noteParams(const ServerRequest& request, std::string_view name) {
    if (!request.params || request.params->empty())
        return std::nullopt;
    std::optional<int64_t> conceptID = request.integer("concept");
    std::optional<std::string> text = request.string(name);
    // Only absence is refused: an empty text passes, so a noteSave with "" as its text reaches
    // save.
    if (!conceptID || !text)
        return std::nullopt;
    return NoteParams{*conceptID, std::move(*text)};
}

// The session and the request are references used again after the co_await, so the caller must
// keep both alive until the task ends.
MainTask<void> noteSave(ServerSession& session, const ServerRequest& request) {
    std::optional<NoteParams> params = noteParams(request, "text");
    if (!params) {
        session.fail(request, "noteSave: what?");
        co_return;
    }
    // The local shared pointer keeps the notes model alive while the coroutine is suspended, even
    // if the app model lets go of its own meanwhile.
    const std::shared_ptr<KeywordNotesModel> notes = session.model().notes();
    const bool saved = co_await notes->save(std::move(params->text), params->conceptID);
    session.answer(request, JSON(Saved{saved}));
}

MainTask<void> tagAdd(ServerSession& session, const ServerRequest& request) {
    std::optional<NoteParams> params = noteParams(request, "tag");
    if (!params) {
        session.fail(request, "tagAdd: what?");
        co_return;
    }
    const std::shared_ptr<KeywordNotesModel> notes = session.model().notes();
    const bool saved = co_await notes->add(std::move(params->text), params->conceptID);
    session.answer(request, JSON(Saved{saved}));
}

MainTask<void> tagRemove(ServerSession& session, const ServerRequest& request) {
    std::optional<NoteParams> params = noteParams(request, "tag");
    if (!params) {
        session.fail(request, "tagRemove: what?");
        co_return;
    }
    const std::shared_ptr<KeywordNotesModel> notes = session.model().notes();
    // Nothing comes back from remove, so the request is answered as done, without a Saved.
    co_await notes->remove(std::move(params->text), params->conceptID);
    session.done(request);
}

// The view writes itself into the answer line, each row as it is made: a tree of thousands of rows
// would cost more than the presenting.
void answerTable(ServerSession& session, const ServerRequest& request) {
    // The lambda captures by reference, so it must run before this function returns.
    session.answerWritten(request, [&](JSONStream& out) {
        KeywordsPresenter::writePresented(out, session.model(), session.keywordsChoices);
    });
}

// Each parameter stands alone: a missing one leaves its choice as it was, an empty country or tag
// clears it. With country "" and query "cat", the country is lifted, the query set, and filter,
// tag and sorting stay.
void keywordsChoose(ServerSession& session, const ServerRequest& request) {
    AppModel& model = session.model();
    KeywordsTable& choices = session.keywordsChoices;
    // Filter and country are kept in the app model; tag, query and sorting belong to the session.
    if (std::optional<std::string> word = request.string("filter"))
        model.keywordFilter = KeywordsPresenter::filter(*word);
    if (std::optional<std::string> country = request.string("country"))
        model.keywordCountry = country->empty() ? std::nullopt : std::optional(*country);
    if (std::optional<std::string> tag = request.string("tag"))
        choices.tag = tag->empty() ? std::nullopt : std::optional(*tag);
    if (std::optional<std::string> query = request.string("query"))
        choices.query = *query;
    // A name that matches no column leaves the sorting alone, and the table is still answered.
    if (std::optional<std::string> sort = request.string("sort"))
        if (std::optional<KeywordsTable::Column> column = KeywordsTable::column(*sort))
            choices.sortBy(*column);
    answerTable(session, request);
}

}  // namespace

void add(ServerTables& tables) {
    tables.methods.add("keywords", answerTable);
    tables.methods.add("keywordsChoose", keywordsChoose);
    // The watch presents with a copy: a tag cleared while watching stays in the session's choices.
    tables.reads.set(WatchedRead::keywords, [](ServerSession& session) {
        KeywordsTable choices = session.keywordsChoices;
        (void)KeywordsPresenter::present(session.model(), choices);
    });
    tables.methods.addAwaited("noteSave", noteSave);
    tables.methods.addAwaited("tagAdd", tagAdd);
    tables.methods.addAwaited("tagRemove", tagRemove);
}

}  // namespace quorvel::KeywordRequests
