#pragma once
// What the followed apps' figures take of every tracking row (QuorvelDatabase::trackingKeys): the app,
// the phrase, its market and its text. The figures of a large account walk a hundred thousand rows,
// and a whole row costs several strings, so each market is decoded once and the rest is not kept.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel {

struct TrackingKeys {
    struct Row {
        int64_t appID = 0;
        int64_t phraseID = 0;
        size_t market = 0;  // in `markets`
        std::string text;
        int64_t conceptID = 0;
    };
    std::vector<Market> markets;  // every market of the rows, once, in the order first met
    std::vector<Row> rows;
};

}  // namespace quorvel
