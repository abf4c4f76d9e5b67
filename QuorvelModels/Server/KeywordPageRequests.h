#pragma once
// The views of one keyword's detail page and of one country's market page, and their watched reads.
namespace quorvel {
struct ServerTables;
}

namespace quorvel::KeywordPageRequests {

void add(ServerTables& tables);

}  // namespace quorvel::KeywordPageRequests
