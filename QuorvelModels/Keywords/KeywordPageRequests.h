#pragma once
// The views of one keyword's detail page and of one country's market page, and their watched reads.
#include <optional>
#include <string>
#include <utility>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/Shared/LocalWordNote.h"

namespace quorvel {
class ServerSession;
struct ServerTables;
}  // namespace quorvel

namespace quorvel::KeywordPageRequests {

void add(ServerTables& tables);

// The local-word line of the keyword on screen, from the session's cache, read from the database
// only when the phrase, the opening of a local-words sheet or the data generation (a commit to the
// file, by this program or another) changed since the last read. Nothing, and the cache left as it
// is, off the keyword page, before its detail is loaded or without a runtime. The generation is
// asked and the line read off the main thread.
MainTask<std::optional<LocalWordNote::Line>> localWordLine(ServerSession& session);

// The keyword page's window state in the session.
struct State {
    // The local-word line, kept under its key: the phrase id, "|", "true" while no local-words
    // sheet is open, "false" while one is, "|" and the data generation. Read again only when the
    // key changes, by "keyword".
    std::optional<std::pair<std::string, std::optional<LocalWordNote::Line>>> localWordNote;
};
State& state(ServerSession& session);

}  // namespace quorvel::KeywordPageRequests
