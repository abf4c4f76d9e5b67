#pragma once
// The AI's facts pack of an app as the database and the app's grid give it.
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/FactWord.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"

namespace quorvel {

class QuorvelDatabase;

namespace FactsBuilder {

// The app's facts pack for one listing language: the header fields and the live listing of the main
// (first) country, today's read or else the newest before it. The tracked words are not read here
// yet: `words` stays empty. Throws StorageError::corrupt("app without id" / "no country") before
// reading, and the database's error.
FactsPack pack(const QuorvelDatabase& db, const TrackedApp& app, const std::vector<std::string>& countries,
               const std::string& locale, Day today);

// The pack's words: for each country (lower-cased, the main one first), every phrase the app tracks
// there, in the order of its grid cells, with the day's status, best rank, move over a week, place in
// that country's listing, the top of its search and the demand figures held. Throws the database's
// error; nothing is written.
std::vector<FactWord> words(const QuorvelDatabase& db, const TrackedApp& app,
                            const std::vector<std::string>& countries, Day today);

}  // namespace FactsBuilder

}  // namespace quorvel
