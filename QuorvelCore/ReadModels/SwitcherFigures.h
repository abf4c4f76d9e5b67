#pragma once
// The figures the app switcher shows beside each followed app.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class QuorvelDatabase;

namespace SwitcherFigures {

// How many of each app's tracked keywords stand in the top ten: their final of today, else of
// yesterday, is measured at 10 or better. Apps without such a keyword have no entry. `rows` are the
// trackings, read here when not given. Throws the database's error.
std::map<int64_t, int64_t> topTen(const QuorvelDatabase& db, Day today);
std::map<int64_t, int64_t> topTen(const QuorvelDatabase& db, Day today, const std::vector<TrackingRow>& rows);
// The same over the (app id, phrase id) pairs of the trackings.
std::map<int64_t, int64_t> topTen(const QuorvelDatabase& db, Day today,
                                  const std::set<std::pair<int64_t, int64_t>>& pairs);

}  // namespace SwitcherFigures
}  // namespace quorvel
