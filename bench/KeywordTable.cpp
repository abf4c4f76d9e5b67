// The keyword table page at scale: 5,000 keyword rows over 20 countries and 1,500 concepts, with
// tags on a third of the concepts and the day's grid. The presenter plus the JSON encoding of its
// view, against the encoding alone of the same view; then the "keywords" answer line as the server
// sends it (the view written straight into the line) against the same line through a value tree.
// The target is under 16 ms for the whole answer.
#include <cstdio>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Keywords/KeywordsPresenter.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "bench/Ratios.h"

using namespace quorvel;

namespace {

// Not a multiple of conceptCount: 5,000 rows make three full passes over the 1,500 concepts and
// 500 rows of a fourth, so concepts 0 to 499 get four rows and the others three.
constexpr int rowCount = 5'000;
constexpr int conceptCount = 1'500;
const char* const countries[] = {"us", "fr", "de", "gb", "it", "es", "br", "jp", "kr", "ru",
                                 "tr", "ca", "au", "mx", "nl", "pt", "be", "ch", "at", "se"};

struct Fixture {
    OverviewModel overview;
    TodayModel today;
    KeywordNotes notes;
};

Fixture fixture() {
    Fixture f;
    f.overview.app = TrackedApp{1, Store::appStore, "100", "Habit Tracker: Daily Goals", true, std::nullopt};
    f.overview.keywords = rowCount;
    f.overview.countries = 20;
    f.today.app = f.overview.app;
    f.today.day = Day{2026, 3, 10};
    f.today.grid.columns.assign(std::begin(countries), std::end(countries));
    // Grid rows are created first and in concept order, because the loop over keyword rows reaches
    // them by index: the row at index c carries the id c + 1.
    for (int concept_ = 0; concept_ < conceptCount; ++concept_)
        f.today.grid.rows.push_back(GridRow{concept_ + 1, "concept " + std::to_string(concept_), {}});
    for (int i = 0; i < rowCount; ++i) {
        const int concept_ = i % conceptCount;
        // Each pass shifts the country by 7, so a concept's rows (offsets 0, 7, 14 and 21, which
        // wraps to 1) fall in different countries and no grid cell is overwritten. For i = 3,000
        // the pass is 2 and the concept 0, giving index 14, "nl".
        const std::string country = countries[(i / conceptCount * 7 + concept_) % 20];
        KeywordRow row;
        row.phraseID = i + 1;
        // One keyword in nine starts with a non-ASCII letter, so sorting and encoding also meet
        // multi-byte text.
        row.keyword = (i % 9 == 0 ? "Économie " : "keyword ") + std::to_string(concept_) + " " + country;
        row.country = country;
        if (i % 6 != 0) {
            // Ranks run from 1 to 240, below the 250 given to unranked rows; i = 1 gives 38. Every
            // sixth row leaves the rank, and so the best rank, empty.
            row.rank = 1 + (i * 37) % 240;
            row.status = ObservationStatus::measured(*row.rank);
        } else {
            row.status = ObservationStatus::notRanked(250);
        }
        if (i % 4 != 0)
            row.change = (i % 11) - 5;
        row.best = row.rank;
        // Rows take turns by i % 3: a popularity from 5 to 99, an estimate from 10 to 89, or
        // neither.
        if (i % 3 == 0)
            row.popularity = 5 + i % 95;
        else if (i % 3 == 1)
            row.estimate = PopularityEstimate{10 + i % 80, 3, 1, "key", Day{2026, 3, 1}};
        // The same expression feeds the count and its level, so the two must be changed together.
        row.competition =
            Competition{10 + (i * 13) % 20'000, 9, Competition::levelOf(10 + (i * 13) % 20'000)};
        f.overview.rows.push_back(row);
        f.notes.conceptOfPhrase[row.phraseID] = concept_ + 1;
        f.today.grid.rows[concept_].cells[country] =
            GridCell{row.phraseID, row.keyword, row.status, f.today.day,
                     i % 10 == 0 ? std::optional<int64_t>(2) : std::nullopt};
    }
    // Tags cycle through 40 names on every third concept. "tag 3" lands on concepts 3, 123, 243
    // and so on up to 1,443: 13 concepts, which own 44 of the keyword rows.
    for (int concept_ = 0; concept_ < conceptCount; concept_ += 3)
        f.notes.byConcept[concept_ + 1] =
            KeywordNote{concept_ % 2 ? "a note" : "", {"tag " + std::to_string(concept_ % 40)}};
    return f;
}

}  // namespace

int main() {
    const Fixture f = fixture();
    KeywordsTable choices;
    choices.tag = "tag 3";
    choices.sortBy(KeywordsTable::Column::keyword);
    // Holds a pointer into the fixture, so f has to outlive every use of reads.
    const KeywordsPresenter::Reads reads{f.overview, &f.today, f.notes, std::nullopt, KeywordFilter::all()};
    // Built once before timing, so the baseline encodes a finished view and does no presenting.
    const KeywordsPresenter::View built = KeywordsPresenter::view(reads, choices);
    size_t bytes = 0;

    // Captures choices by reference, so it has to be timed before choices is changed for the
    // country order below. Each round works on its own copy of the table.
    auto ours = [&] {
        KeywordsTable copy = choices;
        bytes = writeJSON(JSON(KeywordsPresenter::view(reads, copy))).size();
    };
    auto encoding = [&] { bytes = writeJSON(JSON(built)).size(); };
    const benchratios::Ratio sortedByKeyword = benchratios::interleaved(ours, encoding, 30);

    // From here choices stands for every row by country, both for this measurement and for the
    // answer lines further down.
    choices.tag.reset();
    choices.sort = {KeywordsTable::Column::country, true};
    const KeywordsPresenter::View all = KeywordsPresenter::view(reads, choices);
    auto oursAll = [&] {
        KeywordsTable copy = choices;
        bytes = writeJSON(JSON(KeywordsPresenter::view(reads, copy))).size();
    };
    auto encodingAll = [&] { bytes = writeJSON(JSON(all)).size(); };
    const benchratios::Ratio byCountry = benchratios::interleaved(oursAll, encodingAll, 30);

    // Unlike the other measurements, this one times the presenter without any encoding; its
    // counterpart encodes a view in which only the grid is filled.
    auto gridAlone = [&] { bytes = KeywordsPresenter::grid(f.today, Store::appStore).rows.size(); };
    auto gridEncoded = [&] { bytes = writeJSON(JSON(KeywordsPresenter::View{.grid = built.grid})).size(); };
    const benchratios::Ratio grid = benchratios::interleaved(gridAlone, gridEncoded, 30);
    std::printf("%-34s presenter      %7.0f us | JSON alone %7.0f us\n", "the grid alone", grid.oursMicros,
                grid.baselineMicros);
    for (const auto& [label, ratio] : {std::pair{"keywords, tag chosen, by keyword", sortedByKeyword},
                                       std::pair{"keywords, every row, by country", byCountry}})
        std::printf("%-34s presenter+JSON %7.0f us | JSON alone %7.0f us | %5.2fx | %s 16 ms\n", label,
                    ratio.oursMicros, ratio.baselineMicros, ratio.ratio,
                    ratio.oursMicros < 16'000 ? "under" : "OVER");
    std::printf("(%d rows, %zu grid rows, last answer %zu bytes)\n", rowCount, f.today.grid.rows.size(),
                bytes);

    // The answer line, presenter included, through the server's own writer of lines.
    std::string line;
    // Assigning to line copies the text, since a string_view does not own what it shows. The
    // callback refers to a local of main, so the standard output is put back before main returns.
    QuorvelServer::useOutput([&](std::string_view sent) { line = sent; });
    auto written = [&](KeywordsTable table) {
        QuorvelServer::sendWritten([&](JSONStream& out) {
            writeAnswer(out, 7, [&](JSONStream& result) { KeywordsPresenter::write(result, reads, table); });
        });
    };
    // Uses the same answer id, 7, as the direct writer; a different id would make the byte
    // comparison fail.
    auto throughTree = [&](KeywordsTable table) {
        QuorvelServer::send(JSON(ServerAnswer{7, JSON(KeywordsPresenter::view(reads, table))}));
    };
    KeywordsTable tagged;
    tagged.tag = "tag 3";
    tagged.sortBy(KeywordsTable::Column::keyword);
    std::printf("\nthe \"keywords\" answer line, presenter included: written straight / through the tree\n");
    for (const auto& [label, table] :
         {std::pair{"tag chosen, by keyword", tagged}, std::pair{"every row, by country", choices}}) {
        throughTree(table);
        // Both writers leave their text in line, so the tree's answer is saved before the direct
        // one replaces it.
        const std::string before = line;
        written(table);
        const bool same = line == before;
        // The init-capture gives the lambdas an ordinary reference to table, as some compilers
        // refuse to capture a structured binding directly.
        const benchratios::Ratio r = benchratios::interleaved(
            [&, &table = table] { written(table); }, [&, &table = table] { throughTree(table); }, 30);
        // The share of the budget divides by 16,000 microseconds: 8,000 us prints as 0.50x.
        std::printf("%-34s %7.0f us | tree %7.0f us | %5.2fx | %s 16 ms (%4.2fx of it) | %zu bytes, %s\n",
                    label, r.oursMicros, r.baselineMicros, r.ratio, r.oursMicros < 16'000 ? "under" : "OVER",
                    r.oursMicros / 16'000, line.size(), same ? "same bytes" : "BYTES DIFFER");
    }
    QuorvelServer::useStandardOutput();
    // The exit code stays 0 even when a time is over the target or the bytes differ; those results
    // appear only in the printed text.
    return 0;
}
