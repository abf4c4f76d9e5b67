#include "QuorvelModels/Keywords/KeywordTableRequests.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Keywords/KeywordsPresenter.h"
#include "QuorvelModels/Server/RequestTable.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewAnswers.h"

namespace quorvel::KeywordTableRequests {

KeywordsTable& choices(ServerSession& session) {
    return session.screens.of<KeywordsTable>();
}

namespace {

using KeywordsPresenter::RowSpan;
using KeywordsPresenter::RowSpans;

// A span asked as its first row and the row after its last; none unless the end is given.
std::optional<RowSpan> spanOf(const std::optional<int64_t>& from, const std::optional<int64_t>& to) {
    if (!to)
        return std::nullopt;
    const auto row = [](int64_t n) { return static_cast<size_t>(std::max<int64_t>(n, 0)); };
    return RowSpan{row(from.value_or(0)), row(*to)};
}

std::string keyOf(const std::optional<RowSpan>& span) {
    return span ? std::to_string(span->from) + '-' + std::to_string(span->to) : "*";
}

// The view writes itself into the answer line, each row as it is made: a tree of thousands of rows
// would cost more than the presenting.
// The table's own choices are the session's, not the model's: they are part of the kept text's key,
// and so are the spans of rows asked.
// A text made while the table cleared a vanished tag is not kept: the ask after it has the session's
// own choices clear the tag. The change watch makes the table with a copy of the choices.
void answerTable(ServerSession& session, const ServerRequest& request, const RowSpans& spans,
                 KeywordsTable& choices) {
    const std::string key = choices.tag.value_or("") + '\n' + choices.query + '\n' +
                            std::string(KeywordsTable::rawValue(choices.sort.column)) +
                            (choices.sort.ascending ? "+" : "-") + (choices.tag ? "t" : "") + '\n' +
                            keyOf(spans.rows) + ' ' + keyOf(spans.grid);
    const std::optional<std::string> tag = choices.tag;
    answerViewKept(session, request, key, [&](JSONStream& out) {
        KeywordsPresenter::writePresented(out, session.model(), choices, spans);
        return choices.tag == tag;
    });
}

void answerTable(ServerSession& session, const ServerRequest& request, const RowSpans& spans) {
    answerTable(session, request, spans, KeywordTableRequests::choices(session));
}

RowSpans spansOf(const ServerRequest& request) {
    return RowSpans{spanOf(request.integer("rowsFrom"), request.integer("rowsTo")),
                    spanOf(request.integer("gridFrom"), request.integer("gridTo"))};
}

// Each choice given changes; the others stay.
void keywordsChoose(ServerSession& session, const ServerRequest& request,
                    const std::optional<std::string>& word, const std::optional<std::string>& country,
                    const std::optional<std::string>& tag, const std::optional<std::string>& query,
                    const std::optional<std::string>& sort) {
    KeywordsTable& choices = KeywordTableRequests::choices(session);
    KeywordsPresenter::choose(session.model(), word, country);
    if (tag)
        choices.tag = tag->empty() ? std::nullopt : std::optional(*tag);
    if (query)
        choices.query = *query;
    if (sort)
        if (std::optional<KeywordsTable::Column> column = KeywordsTable::column(*sort))
            choices.sortBy(*column);
    answerTable(session, request, spansOf(request));
}

}  // namespace

void add(ServerTables& tables) {
    using namespace Params;
    RequestTable table(tables.methods);
    // The spans of rows the page draws (spansOf).
    const std::vector<ParamField> spans = {
        ParamField::maybeInteger("rowsFrom"), ParamField::maybeInteger("rowsTo"),
        ParamField::maybeInteger("gridFrom"), ParamField::maybeInteger("gridTo")};
    table.on("keywords")
        .alsoReads(spans)
        .answersView("keywords")
        .reply([](ServerSession& session, const ServerRequest& request) {
            session.viewAnswers().remember(WatchedRead::keywords, [request](ServerSession& again) {
                KeywordsTable choices = KeywordTableRequests::choices(again);
                answerTable(again, request, spansOf(request), choices);
            });
            answerTable(session, request, spansOf(request));
        });
    table
        .on("keywordsChoose", maybeText("filter"), maybeText("country"), maybeText("tag"), maybeText("query"),
            maybeText("sort"))
        .alsoReads(spans)
        .answersView("keywords")
        .reply(keywordsChoose);
    // The watch presents with a copy: a tag cleared while watching stays in the session's choices.
    tables.reads.set(WatchedRead::keywords, [](ServerSession& session) {
        KeywordsTable choices = KeywordTableRequests::choices(session);
        (void)KeywordsPresenter::present(session.model(), choices);
    });
}

}  // namespace quorvel::KeywordTableRequests
