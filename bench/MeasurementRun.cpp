// A whole measuring day of 2,000 searches: 667 phrases, three samples each, over a search service that
// answers the recorded 250-result App Store answer's raw bytes at once (the real reader parses them on
// every search) and a virtual clock that moves 1,200 s between the three runs, so no time is spent
// waiting. Prints the wall and CPU time per search of the runs themselves against the 2 ms target, and the
// share of it spent writing to the database: the same searches' writes are replayed through recordSearch into
// a second database set up alike, and that time is the "database writes alone" baseline. The runs' database
// reads (the plan, the sample book, the counts) are not in that share, so it is a lower bound.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/AppStore/AppleHints.h"
#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/RunLock.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace {

constexpr int phraseCount = 667;  // three samples each: 2,001 searches
constexpr int runsPerDay = 3;
constexpr double sampleSpacing = 1200;
constexpr double targetMillisPerSearch = 2.0;  // CPU, the read of the answer included
constexpr std::string_view recordedTerm = "photo editor";

const Market iosUS = Market::make(Store::appStore, "us", "en", "143441");

// The fixtures sit beside the sources; this file is bench/MeasurementRun.cpp.
std::string fixture(const std::filesystem::path& relative) {
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures" / relative;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("missing fixture " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string nativeAnswer() {
    return fixture("appstore-native/search-250.json");
}

// Answers every search with the recorded answer's raw bytes, read by the real reader each time as a
// fetched answer would be (the reader's term is the recording's own, so every phrase reads), and
// every autocomplete request with the recorded hints, read the same way.
class RecordedPageService final : public SearchService {
  public:
    RecordedPageService(std::string bytes, std::string hints)
        : bytes_(std::move(bytes)), hints_(std::move(hints)) {}

    SearchResult search(std::string_view, const Market&) const override {
        searches_.fetch_add(1, std::memory_order_relaxed);
        return SearchResult::page(AppStoreNativeSearch::parse(bytes_, recordedTerm, iosUS.storefrontID));
    }
    std::optional<WebTopList> webTop(std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    std::map<std::string, LookupReading> lookupApps(const std::vector<std::string>&,
                                                    std::string_view) const override {
        return {};
    }
    std::optional<std::vector<std::string>> suggestions(std::string_view, const Market&) const override {
        suggestions_.fetch_add(1, std::memory_order_relaxed);
        return AppleHints::parse(hints_);
    }

    int64_t searches() const { return searches_.load(); }
    int64_t suggestionRequests() const { return suggestions_.load(); }

  private:
    std::string bytes_;
    std::string hints_;
    mutable std::atomic<int64_t> searches_{0};
    mutable std::atomic<int64_t> suggestions_{0};
};

// The followed apps: two that the page ranks (early and late) and three it does not show.
std::vector<std::string> followedIDs(const SearchPage& page) {
    return {page.ids.at(3), page.ids.at(200), "1000000001", "1000000002", "1000000003"};
}

void trackDay(QuorvelDatabase& db, const std::vector<std::string>& storeIDs, Day since) {
    std::vector<int64_t> phrases;
    for (int i = 0; i < phraseCount; ++i) {
        const std::string text = "phrase " + std::to_string(i);
        phrases.push_back(*db.addPhrase(db.addConcept(text).id.value(), iosUS, text).id);
    }
    for (const std::string& storeID : storeIDs) {
        TrackedApp app;
        app.store = Store::appStore;
        app.storeID = storeID;
        app.name = "App " + storeID;
        db.track(*db.upsert(app).id, phrases, since);
    }
}

struct Clocks {
    std::chrono::steady_clock::time_point wall;
    double cpu = 0;  // seconds, user and system, all threads

    static Clocks now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return {std::chrono::steady_clock::now(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
    }
};

struct Spent {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds

    static Spent since(const Clocks& start) {
        const Clocks end = Clocks::now();
        return {std::chrono::duration<double>(end.wall - start.wall).count(), end.cpu - start.cpu};
    }
};

// One search's write as the run makes it.
struct Write {
    std::vector<RankObservation> observations;
    std::optional<ObservationStore::SearchTop> top;
    std::vector<StoreApp> storeApps;
};

// The searches' writes behind the day's stored samples, one per phrase and sample in sample order,
// with the top list and store apps of first samples rebuilt from the page as the run builds them.
// The day's final values are left out: they are written apart, as the runs write them.
std::vector<Write> writesOf(const std::vector<RankObservation>& stored, const SearchPage& page) {
    std::map<std::pair<int64_t, int64_t>, Write> byPhraseAndSample;
    for (RankObservation observation : stored) {
        if (observation.sample == RankObservation::final)
            continue;
        observation.runID.reset();  // the replay database has no run rows
        byPhraseAndSample[{observation.sample, observation.phraseID}].observations.push_back(observation);
    }
    std::vector<Write> writes;
    for (auto& [key, write] : byPhraseAndSample) {
        const auto& [sample, phraseID] = key;
        if (sample == 0) {
            const RankObservation& first = write.observations.front();
            ObservationStore::SearchTop top{first.day, phraseID, {}};
            for (size_t i = 0; i < std::min<size_t>(10, page.ids.size()); ++i) {
                const std::string& id = page.ids[i];
                auto named = std::find_if(page.top.begin(), page.top.end(),
                                          [&](const SearchEntry& entry) { return entry.id == id; });
                const SearchEntry entry =
                    named != page.top.end() ? *named : SearchEntry{id, {}, std::nullopt};
                top.entries.push_back(entry);
                StoreApp app;
                app.store = Store::appStore;
                app.storeID = entry.id;
                app.country = iosUS.country;
                app.name = entry.name;
                if (auto face = page.faces.find(entry.id); face != page.faces.end())
                    app.face = face->second;
                app.seenAt = first.measuredAt;
                write.storeApps.push_back(std::move(app));
            }
            write.top = std::move(top);
        }
        writes.push_back(std::move(write));
    }
    return writes;
}

}  // namespace

int main() {
    const std::string answer = nativeAnswer();
    const SearchPage page = AppStoreNativeSearch::parse(answer, recordedTerm, iosUS.storefrontID);
    const Day today{2024, 3, 5};
    const Instant morning = parseDatabaseStamp("2024-03-05 08:00:00.000").value();

    TempFolder folder("keldra-bench-run");
    const std::vector<std::string> followed = followedIDs(page);

    // The day itself.
    auto db = QuorvelDatabase::open(folder.path() / "run.sqlite", 15);
    trackDay(*db, followed, today);
    auto service = std::make_shared<RecordedPageService>(answer, fixture("plist/hints.xml"));
    auto clock = std::make_shared<VirtualSleeper>(morning);
    MeasurementRunner runner{db,
                             service,
                             std::make_shared<RunLock>(folder.path() / "agent.lock"),
                             [clock] { return clock->now(); },
                             Calendar::utc(),
                             sampleSpacing,
                             1800,
                             [](std::vector<Slot> slots) { return slots; },
                             nullptr,
                             [] { return std::optional<int64_t>(); },
                             nullptr};

    int64_t reportedSearches = 0;
    size_t problems = 0;
    const Clocks runStart = Clocks::now();
    for (int run = 0; run < runsPerDay; ++run) {
        const std::optional<RunReport> report = runner.run(RunTrigger::schedule);
        if (!report)
            throw std::runtime_error("the run lock was held");
        reportedSearches += report->searches;
        problems += report->problems.size();
        clock->advance(sampleSpacing);
    }
    const Spent runSpent = Spent::since(runStart);
    const int64_t searches = service->searches();  // the runs' own

    // The day's popularity estimates after the runs, every phrase due (the daily chore takes 40 a
    // launch; all of them here for a steadier figure), each term's autocomplete read by the real reader.
    const Clocks choreStart = Clocks::now();
    const int64_t estimated = PopularityEstimates::run(db, service, today, clock->now(), phraseCount);
    const Spent choreSpent = Spent::since(choreStart);
    const int64_t asked = service->suggestionRequests();
    if (estimated != phraseCount || asked == 0)
        throw std::runtime_error("the estimates did not cover the day's phrases");

    // The weekly opportunity scan's launch after them, for the first followed app made the user's own:
    // its candidates, its baseline over every tracked phrase, its searches and their popularities.
    for (TrackedApp app : db->apps())
        if (app.storeID == followed.front()) {
            app.isMine = true;
            db->upsert(app);
        }
    const int64_t searchesBeforeScan = service->searches();
    const Clocks scanStart = Clocks::now();
    const OpportunityScan::Report scan =
        OpportunityScan::run(db, service, today, clock->now(), {}, OpportunityScan::searchesPerLaunch);
    const Spent scanSpent = Spent::since(scanStart);
    const int64_t scanSearches = service->searches() - searchesBeforeScan;
    if (scanSearches == 0)
        throw std::runtime_error("the opportunity scan made no searches");

    // The same writes alone, into a second database set up alike.
    const std::vector<RankObservation> stored = ObservationStore::observations(*db, today);
    const std::vector<Write> writes = writesOf(stored, page);
    std::vector<RankObservation> finals;
    for (RankObservation observation : stored) {
        if (observation.sample == RankObservation::final) {
            observation.runID.reset();
            finals.push_back(std::move(observation));
        }
    }
    auto replay = QuorvelDatabase::open(folder.path() / "replay.sqlite", 15);
    trackDay(*replay, followed, today);
    const Clocks writeStart = Clocks::now();
    for (const Write& write : writes)
        ObservationStore::recordSearch(*replay, write.observations, write.top, write.storeApps);
    ObservationStore::record(*replay, finals);
    const Spent writeSpent = Spent::since(writeStart);

    if (searches == 0)
        throw std::runtime_error("the day made no searches");
    const double n = static_cast<double>(searches);
    const double wallMs = runSpent.wall * 1000 / n, cpuMs = runSpent.cpu * 1000 / n;
    const double writeWallMs = writeSpent.wall * 1000 / n, writeCpuMs = writeSpent.cpu * 1000 / n;

    std::printf(
        "day: %d phrases x %d samples, %zu followed apps, %lld searches (%lld reported, %zu problems)\n",
        phraseCount, runsPerDay, followed.size(), static_cast<long long>(searches),
        static_cast<long long>(reportedSearches), problems);
    std::printf("runs: wall %.2f s, CPU %.2f s; per search wall %.3f ms, CPU %.3f ms\n", runSpent.wall,
                runSpent.cpu, wallMs, cpuMs);
    std::printf(
        "baseline, database writes alone (%zu recordSearch calls and %zu final values replayed): wall "
        "%.2f s, CPU %.2f s; per search wall %.3f ms, CPU %.3f ms\n",
        writes.size(), finals.size(), writeSpent.wall, writeSpent.cpu, writeWallMs, writeCpuMs);
    std::printf("database writes / run: wall %.0f%%, CPU %.0f%% (reads of the run not included)\n",
                100 * writeSpent.wall / runSpent.wall, 100 * writeSpent.cpu / runSpent.cpu);
    std::printf("run per search / target %.0f ms: wall %.2fx, CPU %.2fx (target at most 1x)\n",
                targetMillisPerSearch, wallMs / targetMillisPerSearch, cpuMs / targetMillisPerSearch);
    const double choreCpuMs = choreSpent.cpu * 1000 / static_cast<double>(asked);
    std::printf(
        "chores, popularity estimates: %lld terms, %lld autocomplete requests: wall %.2f s, CPU %.2f s; "
        "per request CPU %.3f ms\n",
        static_cast<long long>(estimated), static_cast<long long>(asked), choreSpent.wall, choreSpent.cpu,
        choreCpuMs);
    std::printf("chores per request / run per search, CPU: %.2fx\n", choreCpuMs / cpuMs);
    const double scanCpuMs = scanSpent.cpu * 1000 / static_cast<double>(scanSearches);
    std::printf(
        "chores, opportunity scan: %lld searches, %lld popularities: wall %.2f s, CPU %.2f s; per search "
        "CPU %.3f ms\n",
        static_cast<long long>(scanSearches), static_cast<long long>(scan.popularities), scanSpent.wall,
        scanSpent.cpu, scanCpuMs);
    std::printf("opportunity scan per search / run per search, CPU: %.2fx\n", scanCpuMs / cpuMs);
    return 0;
}
