#pragma once
// The requests of the keyword table and of keyword notes and tags:
//   "keywords"         the keyword table view, or null
//   "keywordsChoose"   filter, country, tag, query, sort (texts, each optional), then as "keywords"
//   "noteSave"         concept (number), text: {"saved": flag}
//   "tagAdd"           concept (number), tag: {"saved": flag}
//   "tagRemove"        concept (number), tag: done
// The three writes are awaited: the next request line waits for their answer while the main queue
// keeps serving. A missing parameter, or one of another kind, fails with "<method>: what?".
namespace quorvel {
struct ServerTables;
}

namespace quorvel::KeywordTableRequests {

void add(ServerTables& tables);

}  // namespace quorvel::KeywordTableRequests
