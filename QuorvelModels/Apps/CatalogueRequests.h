#pragma once
// The requests of the developer catalogue that the apps page opens (the chooser held in the session's
// AppsState::catalogue):
//
//   "catalogueOpen"    AppsState::openCatalogue, answered done
//   "catalogueAdd"     AppsState::addCatalogue, answered done
//   "catalogueCancel"  closes the open catalogue; done
//   "catalogueFilter"  text (default empty) becomes the open catalogue's filter; without one, nothing;
//                      done
//   "catalogueToggle"  id: flips the tick of the first app with that CatalogueApp::id(), lists and
//                      their apps taken in order; "catalogueToggle: which?" without a catalogue, an id
//                      or such an app
//   "catalogueChoose"  index, all (default true): ticks or unticks the shown apps of the list at
//                      that index; "catalogueChoose: which list?" without a catalogue, an index or
//                      such a list
namespace quorvel {
struct ServerTables;
}

namespace quorvel::CatalogueRequests {

void add(ServerTables& tables);

}  // namespace quorvel::CatalogueRequests
