#pragma once
// The list of served requests, which the page's request map and its view slots are held against
// (tests/web/fixtures/requests.json, written from the standard tables by ServerTablesTests):
//
//   {"requests": {"tagAdd": {"params": {"concept": "integer", "tag": "text"}, "answer": "Saved"}, ...},
//    "records": {"Saved": {"saved": false}, ...},
//    "views": ["root", "onboarding", ...],
//    "same": {"id": 0, "same": 0}}
//
// Each method with the parameters its row reads, each as its kind ("text", "integer", "number",
// "flag" or "texts"; kinds a parameter may have joined by "|"; "?" after an optional one), and its
// answer: "done" for a row that answers {"done": true} (or a failure), "view <name>" for one that
// answers a view, else the name of its record (AnswerName.h); then each record an answer names, as
// the server writes one made by its default constructor, each value blanked to its type's empty one
// (its fields and their JSON types, which the page's types of the records are held to); then the view
// methods of ViewRequests.h, in its order; last the line of a view answered as the text of an earlier
// answer (ServerSame), as the server writes a default one.
#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

class ServerMethods;

namespace RequestList {

// Throws std::logic_error for a method added without a row, which has no shape to list, and for a
// value row that names no answer.
JSON of(const ServerMethods& methods);

}  // namespace RequestList

}  // namespace quorvel
