/*
 * Builds a ChartRank from a chart_rank row: the day and chart texts are parsed first, and the rank
 * and list length are checked for range before the record is returned.
 */
#include "QuorvelCore/Database/RecordRows.h"

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

ChartRank RecordRows::chartRank(const SQLiteRow& row) {
    std::optional<Day> day = Day::parse(RowDecoding::required<std::string>(row, "day"));
    std::optional<ChartKind> chart = parseChartKind(RowDecoding::required<std::string>(row, "chart"));
    if (!day || !chart)
        throw StorageError::corrupt("chart_rank");
    ChartRank rank;
    rank.day = *day;
    rank.appID = RowDecoding::required<int64_t>(row, "app_id");
    rank.country = RowDecoding::required<std::string>(row, "country");
    rank.chart = *chart;
    rank.genre = RowDecoding::required<int64_t>(row, "genre");
    rank.genreName = RowDecoding::optional<std::string>(row, "genre_name");
    // A null rank is valid and stays empty, so the range check below is skipped for it.
    rank.rank = RowDecoding::optional<int64_t>(row, "rank");
    rank.listed = RowDecoding::required<int64_t>(row, "listed");
    rank.readAt = RowDecoding::required<Instant>(row, "read_at");
    // A place or a length past any chart's is no reading of one.
    if (rank.rank)
        withinRankBound(*rank.rank, 1, "chart_rank");
    // The lower bound is 0 here but 1 for the rank: a list may be empty, while places count from
    // one.
    withinRankBound(rank.listed, 0, "chart_rank");
    return rank;
}

}  // namespace quorvel
