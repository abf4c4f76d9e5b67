#pragma once
// A readable failure message for a chart rank, shared by the tests that compare them.
#include <ostream>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/AppStore/ChartRank.h"

namespace quorvel {

inline void PrintTo(const ChartRank& rank, std::ostream* out) {
    *out << "{" << rank.day.string() << ", app " << rank.appID << ", " << rank.country << ", "
         << storedValue(rank.chart) << ", genre " << rank.genre << " " << rank.genreName.value_or("-")
         << ", rank " << (rank.rank ? std::to_string(*rank.rank) : "-") << ", listed " << rank.listed << ", "
         << databaseStamp(rank.readAt) << "}";
}

}  // namespace quorvel
