/*
 * Answers the page's requests about one keyword and one country's market, and takes the writes of
 * a concept's note and tags. A keyword request first awaits the local-word line, from the
 * session's cache or the database, and then has the presenter build the view. The market view
 * needs no wait. The same presenters run again as watched reads, so what they read of the model
 * decides when a page is stale. Writes go to the shared notes model and answer with little more
 * than their outcome; the new notes and any failure text reach the page through the keyword view.
 */
#include "QuorvelModels/Keywords/KeywordPageRequests.h"

#include <string>
#include <variant>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/AppModel/AppModel+Loading.h"
#include "QuorvelModels/AppModel/AppModel+LocalWords.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"
#include "QuorvelModels/Keywords/KeywordPresenter.h"
#include "QuorvelModels/Keywords/MarketPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/Saved.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewAnswers.h"

namespace quorvel::KeywordPageRequests {

// Suspends up to twice, for the generation and for the line. The checks above the first suspension
// are not repeated after it, so the answer is for the phrase on screen when the call began.
MainTask<std::optional<LocalWordNote::Line>> localWordLine(ServerSession& session) {
    AppModel& model = session.model();
    const std::optional<Page>& shown = ShownPage::get(model);
    if (!shown || !std::holds_alternative<Page::Keyword>(shown->value) || !runtimeOf(model))
        co_return std::nullopt;
    // Held by value, since the model may replace its reads while this coroutine is suspended; the
    // phrase id used below comes from this copy.
    const std::optional<KeywordDetailModel> detail = ShownReads::keyword(model);
    if (!detail || !detail->phrase.id)
        co_return std::nullopt;
    // Opening or closing the sheet may have swapped the tracking, and a commit (the agent's among
    // them) may have moved what the phrase's need stands on, so either reads the line again.
    const bool sheet = LocalWordsSheet::shown(model) != nullptr;
    // The generation is asked before the line is read. A commit landing between the two files the
    // newer line under the older generation, which costs one more read next time; the other order
    // could keep an old line under a new key.
    const int64_t generation = co_await ShownLoad::generation(model);
    // Phrase 12 at generation 40 with no sheet open gives "12|true|40"; opening the sheet gives
    // "12|false|40", and so a new read.
    const std::string key = std::to_string(*detail->phrase.id) + "|" + (sheet ? "false" : "true") + "|" +
                            std::to_string(generation);
    // Two layers of optional: the outer one is empty until a first read, the inner one is empty
    // when a read found no line. A phrase without a line is therefore a cache hit too, and is not
    // read again under the same key.
    std::optional<std::pair<std::string, std::optional<LocalWordNote::Line>>>& note =
        state(session).localWordNote;
    if (!note || note->first != key) {
        // The closure holds its own copies of the database pointer and the id, so off the main
        // thread it touches neither the session nor the model.
        auto reading = offMain([db = runtimeOf(model)->db, phraseID = *detail->phrase.id] {
            return LocalWordNote::line(*db, phraseID);
        });
        std::optional<LocalWordNote::Line> line = co_await reading;
        note.emplace(key, std::move(line));
    }
    co_return note->second;
}

State& state(ServerSession& session) {
    return session.screens.of<State>();
}

namespace {

// The request loop waits for this answer: the line is read off the main thread.
MainTask<JSON> keywordView(ServerSession& session) {
    // The presenter runs after the wait and does not suspend, so all it reads of the model belongs
    // to one moment.
    const std::optional<LocalWordNote::Line> line = co_await localWordLine(session);
    co_return orNull(KeywordPresenter::present(session.model(), line));
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    table.on("keyword").answersView("keyword").awaited(
        [](ServerSession& session) { return keywordView(session); });
    table.on("market").answersView("market").reply([](ServerSession& session, const ServerRequest& request) {
        answerViewTree(session, request, "",
                       [&](bool&) { return orNull(MarketPresenter::present(session.model())); });
    });
    // The line is no observed read: the presenter's reads are the same with or without it.
    tables.reads.set(WatchedRead::keyword, [](ServerSession& session) {
        // The view is built and dropped; what counts is which observed values are read on the way.
        KeywordPresenter::present(session.model(), std::nullopt);
    });
    tables.reads.set(WatchedRead::market,
                     [](ServerSession& session) { MarketPresenter::present(session.model()); });
    // The notes and tags the keyword page shows of its concept.
    table.on("noteSave", integer("concept", "what?"), text("text", "what?"))
        .answers<Saved>()
        .awaited([](ServerSession& session, int64_t conceptID, std::string& text) -> MainTask<JSON> {
            // The shared pointer lives in the coroutine's frame and keeps the notes model alive
            // until the write has ended.
            const std::shared_ptr<KeywordNotesModel> notes = notesOf(session.model());
            const bool saved = co_await notes->save(std::move(text), conceptID);
            // False covers a refusal because the concept is busy as well as a failed write; the
            // two differ in the failure text, which the former does not set.
            co_return JSON(Saved{saved});
        });
    table.on("tagAdd", integer("concept", "what?"), text("tag", "what?"))
        .answers<Saved>()
        .awaited([](ServerSession& session, int64_t conceptID, std::string& tag) -> MainTask<JSON> {
            const std::shared_ptr<KeywordNotesModel> notes = notesOf(session.model());
            const bool saved = co_await notes->add(std::move(tag), conceptID);
            co_return JSON(Saved{saved});
        });
    table.on("tagRemove", integer("concept", "what?"), text("tag", "what?"))
        .answers<ServerDone>()
        .awaited([](ServerSession& session, int64_t conceptID, std::string& tag) -> MainTask<JSON> {
            // A removal reports no outcome, so the answer is the same after a failure, whose text
            // is then found among the model's failures.
            const std::shared_ptr<KeywordNotesModel> notes = notesOf(session.model());
            co_await notes->remove(std::move(tag), conceptID);
            co_return JSON(ServerDone{});
        });
}

}  // namespace quorvel::KeywordPageRequests
