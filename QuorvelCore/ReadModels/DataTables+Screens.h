#pragma once
// The copy and export tables of the rank screens, built from the read models the screens hold, in
// the interface language; only the measured history reads the database.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelCore/Search/WordIdea.h"

namespace quorvel {

class QuorvelDatabase;
struct TodayModel;
struct OverviewModel;
struct MarketModel;
struct KeywordDetailModel;

namespace DataTables {

// An observation status as every table writes it: the rank, ">cap", the corrected-to or suspect text
// with the rank in brackets, the no-measurement text; the in-progress text without a status.
std::string position(const std::optional<ObservationStatus>& status);

// The day's grid: the concept, then a position per grid country (empty where the row has no phrase).
DataTable today(const TodayModel& model);
// The keyword table: keyword, country, rank, change over 7 days, best, popularity, difficulty,
// competition, reviews.
DataTable keywords(const OverviewModel& model);
// One country's market: word, meaning, rank, change, competition, difficulty, reviews, places 1 to 5.
DataTable market(const MarketModel& model);
// One keyword's series: day and position, leaving out days without a status.
DataTable keyword(const KeywordDetailModel& model);
// Every final reading from `from` through `to` of a known app and phrase, by day, app id, country and
// phrase: day, app, store, country, keyword, meaning, position and the day's spread. Throws what the
// database throws.
DataTable history(const QuorvelDatabase& db, Day from, Day to);
// history()'s name and columns.
std::string historyName(Day from, Day to);
std::vector<std::string> historyColumns();
// history()'s rows handed over one at a time, in its order, off one read of the database: a year of
// thousands of keywords is never held, only one day's readings of one app. The cells last for the
// call. Answers the number of rows. Stops between rows once the task is cancelled
// (CancellationError); throws what the database throws.
using HistoryRow = std::function<void(std::span<const std::string_view> cells)>;
int64_t eachHistoryRow(const QuorvelDatabase& db, Day from, Day to, const HistoryRow& row);
// The ideas found for a seed word, with the check of each (looked up by Ideas::key of its text).
DataTable ideas(const std::string& seed, Store store, const std::string& country,
                const std::vector<WordIdea>& ideas, const std::map<std::string, Ideas::Checked>& checks);

}  // namespace DataTables

}  // namespace quorvel
