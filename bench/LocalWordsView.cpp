// The local-words sheet's view on a power user's database (PowerUserDatabase.h): every keyword of
// the user's first app copied as written into the nine other countries, each row with two words
// checked in its store, presented and written straight into the line as the server answers
// "localWords" (the same bytes as through the view's value tree), against the reads that fill the
// sheet (LocalWords::needs and the stored records). The page asks for it on every
// change event while the sheet is open, so it should stay under 16 ms. Nothing is written.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PowerUserDatabase.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/LocalWords/LocalWords+Needs.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "QuorvelModels/LocalWords/LocalWordsPresenter.h"
#include "QuorvelModels/Screens/Screens.h"
#include "Ratios.h"
#include "support/ModelHandle.h"

namespace {

using namespace quorvel;

// The needs of the fixture's phrases outside the United States, copied from there.
std::vector<LocalWordNeed> needsOf(const std::vector<Phrase>& phrases, const TrackedApp& own) {
    std::vector<LocalWordNeed> needs;
    for (const Phrase& phrase : phrases) {
        if (phrase.market.country == "us")
            continue;
        LocalWordNeed need;
        need.phrase = phrase;
        need.concept_ = phrase.text;
        need.source = Market::appStore("us", "en");
        need.appIDs = {*own.id};
        need.mine = {*own.id};
        needs.push_back(std::move(need));
    }
    return needs;
}

// Two words for every phrase: one the store suggests, one it does not.
std::map<int64_t, LocalWordRecord> recordsOf(const std::vector<LocalWordNeed>& needs) {
    std::map<int64_t, LocalWordRecord> records;
    for (const LocalWordNeed& need : needs) {
        LocalWordRecord& record = records[need.id()];
        record.phraseID = need.id();
        record.askedOn = poweruser::today;
        record.words = {
            {need.phrase.text + " local", LocalCandidate::Source::agent, StoreCheck{true, poweruser::today}},
            {"mot " + need.phrase.text, LocalCandidate::Source::agent, StoreCheck{false, poweruser::today}}};
    }
    return records;
}

}  // namespace

int main() {
    poweruser::Fixture& power = poweruser::fixture();
    const std::shared_ptr<QuorvelDatabase> db = power.db;
    const TrackedApp own = power.made.apps[0];

    MainQueue queue;
    const auto model = makeAppModel(queue, []() -> Runtime { throw std::runtime_error("bench"); });
    auto sheet =
        std::make_shared<LocalWordsModel>(std::nullopt, std::string("keyword 7"), std::nullopt, own.name);
    sheet->needs = needsOf(power.made.phrases, own);
    sheet->rows = LocalWordsModel::rowsOf(sheet->needs, sheet->focus);
    sheet->apply(recordsOf(sheet->needs));
    sheet->phase = LocalWordsModel::Phase::ready();
    sheet->expanded = {"keyword 7|keyword 7"};
    testing::ModelHandle(model).localWords = sheet;

    const double presenting = poweruser::millisecondsOf([&] {
                                  for (int i = 0; i < 10; ++i)
                                      benchmark::DoNotOptimize(LocalWordsPresenter::present(*model));
                              }) /
                              10;
    std::printf("localWords: the presenter alone %.2f ms\n", presenting);
    size_t bytes = 0;
    JSONStream line;
    LocalWordsPresenter::writePresented(line, *model);
    const bool same = line.text() == writeJSON(JSON(*LocalWordsPresenter::present(*model)));
    const benchratios::Ratio ratio = benchratios::interleaved(
        [&] {
            JSONStream out;
            LocalWordsPresenter::writePresented(out, *model);
            bytes = out.text().size();
        },
        [&] {
            benchmark::DoNotOptimize(LocalWords::needs(*db));
            benchmark::DoNotOptimize(LocalWordStore::localWordRecords(*db));
        },
        30);
    const double millis = ratio.oursMicros / 1000;
    std::printf(
        "localWords (%zu rows): presented and written %.2f ms (%s 16 ms) | its reads %.2f ms | ratio %.2fx\n",
        sheet->rows.untracked().size(), millis, millis < 16 ? "under" : "OVER", ratio.baselineMicros / 1000,
        ratio.ratio);
    std::printf("the view written: %zu bytes, %s\n", bytes,
                same ? "the same bytes as its value tree" : "BYTES DIFFER");
    return millis < 16 && same ? 0 : 1;
}
