#pragma once
// The apps page's action requests. Each calls one action of the session's AppsState with the server's
// model and is answered done at once, before the work it starts has run; a missing or unusable
// parameter fails with the request's own text and changes nothing. An action that its guard drops
// still answers done.
//
//   "appsText"            text: whether it reads as a store reference (AppsState::reference)
//   "appsAdd"             text, isMine (false), label: addOrSearch
//   "appsSearchCountry"   country (a storefront code), text: sets the search country, then search
//   "appsAddFound"        id (a found app's id in the held answers), isMine (false), label: addFound
//   "appsRemove"          id (a followed app's): makes it the removal waiting for confirmation
//   "appsRemoveConfirm", "appsRemoveCancel"   remove, or drop the waiting removal
//   "appsTwin"            id, store (a store code): alsoMeasure
//   "appsLink"            id, text: link
//   "appsTrack"           appID, concept, country, language, phrase: track
//   "appsDraft"           store (a store code), name, storeID, isMine (true): addDraft
//   "astroRead"           text (the file's content), name: readAstro
//   "astroImport", "astroCancel"   importAstro, or drop the import's preview and outcome
namespace quorvel {
struct ServerTables;
}  // namespace quorvel

namespace quorvel::AppsRequests {

void add(ServerTables& tables);

}  // namespace quorvel::AppsRequests
