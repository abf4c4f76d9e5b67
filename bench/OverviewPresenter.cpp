// The overview page of a power user's app, presented and written as its answer line, against the
// writing alone: 300 keywords in 10 countries, the 90-day span, six competitors ahead, a year's
// worth of moves, twelve weeks of ratings and the category charts of ten countries. The read models
// are built in memory in the shapes the database reads give, so the figure is the presenter's and
// the writer's, not the database's. Target: the presenter and the writing within one frame, 16 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "Ratios.h"

namespace {

using namespace quorvel;

// The loops below write the ten countries by hand, and the printed summary writes both 300 and 10,
// so a change to either size has to be carried to those places too.
constexpr int keywordCount = 300;
const char* const countries[] = {"us", "fr", "de", "gb", "it", "es", "br", "jp", "ca", "au"};
const Day today{2025, 6, 30};

// The rank runs from 1 to 260, and the ten values above 250 become not ranked; that test comes
// first, so a failure is only drawn among ranks up to 250. The day counts back from today. Keyword
// 1 in country 2 on day 0 gives 1 + 33 = 34, measured; keyword 97 in country 0 on day 0 would rank
// 160 but fails, as 97 % 97 is 0.
ObservationStatus statusOf(int keyword, int country, int day) {
    const int rank = 1 + (keyword * 7 + country * 13 + day * 3) % 260;
    if (rank > 250)
        return ObservationStatus::notRanked(250);
    if ((keyword + day) % 97 == 0)
        return ObservationStatus::failed(FailureReason::transient);
    return ObservationStatus::measured(rank);
}

// Points go oldest first and end at today: 30 days run from 1 June to 30 June 2025. The same d
// picks the date and the status, so the last point agrees with the overview row, which takes
// statusOf at day 0.
std::vector<SeriesPoint> series(int keyword, int country, int days) {
    std::vector<SeriesPoint> points;
    for (int d = days - 1; d >= 0; --d)
        points.push_back(SeriesPoint{today.adding(-d), statusOf(keyword, country, d)});
    return points;
}

// The member today hides the date of the same name, hence ::today wherever the date is meant.
struct Models {
    TodayModel today;
    OverviewModel overview;
    OverviewTrends trends;
    CategoryChartsCard charts;

    Models() {
        const TrackedApp app{1, Store::appStore, "6443100001", "Pocket Ledger: Budget", true, std::nullopt};
        today.app = app;
        today.day = ::today;
        today.seal =
            SealState(SealState::Complete{9000, ::today.startDate(Calendar::utc()) + std::chrono::hours(7)});
        today.headline = "12 keywords in the top 10, 3 more than a week ago.";
        overview.app = app;
        overview.day = ::today;
        overview.keywords = keywordCount;
        overview.countries = 10;
        // 364 days back with today counted makes 365 days, starting on 1 July 2024.
        overview.firstDay = ::today.adding(-364);
        overview.averageRank = KeyFigure{42, 45, true};
        int64_t phraseID = 1;
        // phraseID is not reset between countries, so it stays unique: keyword k of country c gets
        // 300c + k + 1, up to 3,000.
        for (int c = 0; c < 10; ++c) {
            CountryBands bands{countries[c], {}};
            for (int k = 0; k < keywordCount; ++k, ++phraseID) {
                KeywordRow row{phraseID, "keyword " + std::to_string(k), countries[c]};
                row.status = statusOf(k, c, 0);
                // A status that is not ranked or failed leaves row.rank unset, and the top 10
                // count below relies on that.
                if (const auto* measured = row.status->get<ObservationStatus::Measured>())
                    row.rank = measured->rank;
                // Cycles from -4 to 4, so positive, negative and zero changes all occur.
                row.change = (k % 9) - 4;
                row.popularity = 5 + k % 90;
                overview.rows.push_back(row);
                // The bool adds 1 or 0, and the optional is tested before it is read, so a row
                // without a rank adds nothing.
                bands.bands.top10 += row.rank && *row.rank <= 10;
            }
            today.countries.push_back(bands);
        }
        // Ids 1 to 5 are the us rows of keywords 0 to 4. The downs use 10 to 14, so the two groups
        // never share a key in traces.
        for (int i = 0; i < 5; ++i) {
            overview.ups.push_back(
                Move{i + 1, "keyword " + std::to_string(i), "us", Store::appStore, 40 + i, 4 + i});
            overview.downs.push_back(
                Move{i + 10, "keyword " + std::to_string(i + 10), "fr", Store::appStore, 5, 30});
            overview.traces[i + 1] = series(i, 0, 30);
            overview.traces[i + 10] = series(i + 10, 1, 30);
            // The trace has to be stored before this line: operator[] on a missing key would add
            // an empty one and the row would show no history.
            today.moves.push_back(MoveRow{overview.ups.back(), overview.traces[i + 1]});
        }
        for (int r = 0; r < 6; ++r)
            today.rivals.push_back(Rival{std::to_string(900 + r),
                                         "Rival " + std::to_string(r),
                                         AppFace{std::nullopt, 4.2 + r * 0.1, 1200 * (r + 1)},
                                         40 - r,
                                         1 + r,
                                         {"us", "fr", "de"}});
        today.followed = {"900", "901"};

        trends.appID = 1;
        trends.days.appID = 1;
        trends.days.today = ::today;
        trends.days.measuredBefore = true;
        // 90 days by ten countries make 900 tallies, covering the span main chooses. The
        // remainders move the first two counts through 10 to 16 and 2 to 4, so neighbouring days
        // and countries differ.
        for (int d = 0; d < 90; ++d)
            for (int c = 0; c < 10; ++c)
                trends.days.tallies[::today.adding(-d)][countries[c]] =
                    DayTally{10 + (d + c) % 7, 2 + c % 3, 200, 9000, 300, 300};
        RatingChart rating;
        rating.appID = 1;
        rating.country = "us";
        rating.today = ::today;
        // 83 days back plus today is 84 days, exactly the twelve weeks below: the first starts on
        // 8 April, and the last, w = 11, covers first + 77 to first + 83, which is today.
        rating.first = ::today.adding(-83);
        for (int d = 0; d < 84; ++d)
            rating.readings.push_back(
                RatingReading{rating.first.adding(d), 4.5 + (d % 5) * 0.01, 1000 + d, true});
        for (int w = 0; w < 12; ++w)
            rating.weeks.push_back(
                RatingChart::Week{rating.first.adding(7 * w), rating.first.adding(7 * w + 6), 20 + w});
        trends.rating = rating;

        charts.appID = 1;
        charts.state = CategoryChartsCard::State::read;
        charts.genre = 6015;
        // Ranks run from 10 to 19 and changes from -5 to 4.
        for (int c = 0; c < 10; ++c) {
            ChartLine line;
            line.country = countries[c];
            line.rank = 10 + c;
            line.listed = 100;
            line.day = ::today;
            line.change = c - 5;
            line.trace = series(c, c, 28);
            charts.countries.push_back(CountryCharts{countries[c], line, std::nullopt});
        }
        // The first country holds rank 10, the smallest of the ten, so front() is the best; if the
        // ranks above are given another order, this choice has to follow.
        charts.best = charts.countries.front().main;
    }

    // trends and categoryCharts are handed over as pointers to members, so the Models object must
    // outlive whatever holds the result. The daily time is a constant, so no setting is looked up
    // while timing.
    OverviewPresenter::Reads reads() const {
        OverviewPresenter::Reads reads(today, overview);
        reads.trends = &trends;
        reads.categoryCharts = &charts;
        reads.dailyTime = [] { return std::optional<std::string>("09:30"); };
        return reads;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const Models models;
    OverviewChoices choices;
    choices.span = 90;
    // Presented once before any timing: the baseline encodes this finished tree, so it carries no
    // presenter cost.
    const JSON view = JSON(OverviewPresenter::present(models.reads(), choices));
    const std::string line = writeJSON(JSON{{"id", 1}, {"result", view}});

    // The variable only has to exist; even an empty value prints the sizes.
    if (std::getenv("QUORVEL_BENCH_SIZES"))
        for (auto it = view.begin(); it != view.end(); ++it)
            std::printf("%-12s %8zu bytes\n", it.key().c_str(), writeJSON(it.value()).size());
    if (std::getenv("QUORVEL_BENCH_SIZES"))
        for (auto it = view["scale"]["layout"].begin(); it != view["scale"]["layout"].end(); ++it)
            std::printf("  layout.%-12s %8zu bytes\n", it.key().c_str(), writeJSON(it.value()).size());
    std::string written;
    // Both timed sides write in this one style, so the ratio does not compare two formats.
    JSONStyle lineStyle = JSONStyle::compact();
    lineStyle.refuseNonFinite = true;
    // Each call presents afresh, so the presenter's cost is inside the figure. DoNotOptimize keeps
    // the compiler from dropping the work as unused.
    const auto presented = [&] {
        // As the server answers: the view written straight into its text, in the server's style.
        JSONStream out(lineStyle);
        write(out, OverviewPresenter::present(models.reads(), choices));
        written = out.take();
        benchmark::DoNotOptimize(written);
    };
    // The envelope around the ready view is built at each call, so making it counts in the
    // baseline's time.
    const auto encodingOnly = [&] {
        written = writeJSON(JSON{{"id", 1}, {"result", view}}, lineStyle);
        benchmark::DoNotOptimize(written);
    };
    // This pair alone decides the verdict and the exit status; the later measurements only break
    // the time down.
    const benchratios::Ratio ratio = benchratios::interleaved(presented, encodingOnly, 60);
    // Where the time goes: the records alone, and the records made into the value tree.
    const benchratios::Ratio records = benchratios::interleaved(
        [&] { benchmark::DoNotOptimize(OverviewPresenter::present(models.reads(), choices)); }, encodingOnly,
        30);
    // The difference from the records' figure is the cost of the value tree: 5,000 us here against
    // 3,000 us there would put the tree at 2,000 us.
    const benchratios::Ratio tree = benchratios::interleaved(
        [&] { benchmark::DoNotOptimize(JSON(OverviewPresenter::present(models.reads(), choices))); },
        encodingOnly, 30);
    // In microseconds, as oursMicros is.
    const double frame = 16000;
    std::printf("overview, 300 keywords x 10 countries, 90 days: answer of %zu bytes\n", line.size());
    std::printf("presenter + writing %8.0f us | writing alone %8.0f us | ratio %5.2fx | %s the 16 ms frame\n",
                ratio.oursMicros, ratio.baselineMicros, ratio.ratio,
                ratio.oursMicros <= frame ? "within" : "OVER");
    // Only the overview model goes in, so trends, ratings and category charts have no share in
    // this figure.
    const benchratios::Ratio scaleOnly = benchratios::interleaved(
        [&] { benchmark::DoNotOptimize(OverviewPresenter::scale(models.overview, std::nullopt)); },
        encodingOnly, 30);
    const benchratios::Ratio scaleTree = benchratios::interleaved(
        [&] { benchmark::DoNotOptimize(JSON(OverviewPresenter::scale(models.overview, std::nullopt))); },
        encodingOnly, 30);
    std::printf("the scale section %8.0f us, with its value tree %8.0f us\n", scaleOnly.oursMicros,
                scaleTree.oursMicros);
    std::printf("of which the records %8.0f us, records and value tree %8.0f us\n", records.oursMicros,
                tree.oursMicros);
    // A script can go by the exit status: 16,000 us exactly still gives 0, anything above gives 1.
    return ratio.oursMicros <= frame ? 0 : 1;
}
