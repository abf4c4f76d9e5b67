#pragma once
// The order of the trackings' reads (by app id, concept label, country and phrase text as stored,
// rows that tie in the order read), put on rows read in no order. SQLite's sort of the joined rows
// costs several times their read, and a sort larger than SQLite's memory for it spills into a
// temporary file, whose creation waits for the file system's journal: a second and more while
// another program writes much, as a build beside the start does.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel {

class SQLiteStatement;
struct TrackingKeys;
struct TrackingRow;

class TrackingOrder {
  public:
    // The rows of `unordered` (the columns of a tracking row, no ORDER BY) in the trackings' order,
    // `expected` of them made room for at once.
    static std::vector<TrackingRow> rows(SQLiteStatement unordered, size_t expected);

    // The keys put in the same order, from each concept's label and each market's country as stored.
    static void keys(TrackingKeys& keys, const std::unordered_map<int64_t, std::string>& labels,
                     const std::vector<std::string>& countries);
};

}  // namespace quorvel
