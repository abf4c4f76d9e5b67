#pragma once
// The views of one keyword's detail page and of one country's market page, and their watched reads.
#include <optional>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/Shared/LocalWordNote.h"

namespace quorvel {
class ServerSession;
struct ServerTables;
}  // namespace quorvel

namespace quorvel::KeywordPageRequests {

void add(ServerTables& tables);

// The local-word line of the keyword on screen, from the session's cache, read from the database
// only when the phrase or the opening of a local-words sheet changed since the last read. Nothing,
// and the cache left as it is, off the keyword page, before its detail is loaded or without a runtime.
// The read runs off the main thread.
MainTask<std::optional<LocalWordNote::Line>> localWordLine(ServerSession& session);

}  // namespace quorvel::KeywordPageRequests
