#pragma once
// The spelling the store searched instead of each phrase of an app on a day, as the app's reading
// of the day speaks for its stored page: the final reading when there is one, else the highest
// sample. Only the reading that speaks is decoded.
#include <cstdint>
#include <map>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

namespace PageCorrections {

// Phrase id -> the corrected spelling, for the phrases whose speaking reading is a correction.
// Throws the database's error, and StorageError for a speaking reading that is no status.
std::map<int64_t, std::string> of(const QuorvelDatabase& db, int64_t appID, Day day);

}  // namespace PageCorrections

}  // namespace quorvel
