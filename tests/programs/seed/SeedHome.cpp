// keldra-seed <data folder>: fills a fresh data folder, as QUORVEL_DATA_DIR names one, with what a user
// has after a month of use, for the tests that show the page over the real server: two own App Store
// apps, two competitors, tracked phrases in us, gb and fr, a final rank for each of the last 30 days
// (up to yesterday) and one finished run a day. The database is opened as the server opens it and
// written through its own writes. The numbers are the same on every run; only the days follow the
// current date, so the server's "today" finds them recent.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/RunRecords.h"
#include "QuorvelCore/Records/AppIdentity.h"
#include "QuorvelCore/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "support/ReadModelRig.h"

namespace {

using namespace quorvel;

constexpr int dayCount = 30;

// One concept's phrase in each of the three markets.
struct Keyword {
    const char* concept_;
    const char* us;
    const char* gb;
    const char* fr;
};

struct OwnApp {
    const char* storeID;
    const char* name;
    std::vector<Keyword> keywords;
};

const std::vector<OwnApp> ownApps = {
    {"6443100001", "Pocket Ledger",
     {{"budget planner", "budget planner", "budget planner", "planificateur de budget"},
      {"expense tracker", "expense tracker", "spending tracker", "suivi des dépenses"},
      {"money manager", "money manager", "money manager", "gestion argent"}}},
    {"6443100002", "Ledger Lite",
     {{"simple budget", "simple budget", "simple budget", "budget simple"},
      {"bill reminder", "bill reminder", "bill reminder", "rappel factures"}}},
};

// Each follows one own app, by its index in ownApps.
struct Competitor {
    const char* storeID;
    const char* name;
    size_t of;
};

const std::vector<Competitor> competitors = {
    {"6443200001", "Coin Keeper", 0},
    {"6443200002", "Spendwise Budget", 1},
};

// A rank that wanders with the day, apart for every app and phrase; now and then not ranked.
ObservationStatus statusOf(int app, int phrase, int day) {
    const int base = 2 + (app * 23 + phrase * 11) % 60;
    const int wave = (day * (1 + phrase % 4) + app * 7) % 14;
    const int rank = std::max(1, base + wave - 7);
    if ((app + phrase * 3 + day) % 17 == 0)
        return ObservationStatus::notRanked(250);
    return ObservationStatus::measured(rank, std::max(1, rank - 2), rank + 2);
}

void seed(const Runtime& runtime) {
    testing::ReadModelRig rig(runtime.db);
    const Day today = runtime.today();
    const Day first = today.adding(-dayCount, runtime.calendar);
    const std::string since = first.string();

    struct Followed {
        TrackedApp app;
        std::vector<Phrase> phrases;
    };
    std::vector<Followed> followed;
    for (const OwnApp& own : ownApps) {
        Followed entry{rig.app(Store::appStore, own.storeID, own.name, true), {}};
        for (const Keyword& keyword : own.keywords) {
            entry.phrases.push_back(rig.phraseOf(keyword.concept_, Market::appStore("us", "en"), keyword.us));
            entry.phrases.push_back(rig.phraseOf(keyword.concept_, Market::appStore("gb", "en"), keyword.gb));
            entry.phrases.push_back(rig.phraseOf(keyword.concept_, Market::appStore("fr", "fr"), keyword.fr));
        }
        followed.push_back(std::move(entry));
    }
    for (const Competitor& competitor : competitors) {
        const Followed& own = followed.at(competitor.of);
        Followed entry{rig.app(Store::appStore, competitor.storeID, competitor.name), own.phrases};
        rig.db->recordCompetitor(*entry.app.id, *own.app.id, first);
        followed.push_back(std::move(entry));
    }
    for (const Followed& entry : followed)
        for (const Phrase& phrase : entry.phrases)
            rig.track(entry.app, phrase, since);

    for (int d = 0; d < dayCount; ++d) {
        const Day day = first.adding(d, runtime.calendar);
        for (size_t a = 0; a < followed.size(); ++a)
            for (size_t p = 0; p < followed[a].phrases.size(); ++p)
                rig.observe(followed[a].app, followed[a].phrases[p], day.string(), statusOf(int(a), int(p), d));
        // One finished run a day, so the day counts as measured.
        const Instant at = day.startDate(runtime.calendar) + std::chrono::hours(6);
        RunReport report;
        report.day = day;
        rig.db->finishRun(rig.db->beginRun(day, "schedule", at), at + std::chrono::hours(1), report);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keldra-seed <data folder>\n");
        return 2;
    }
    try {
        const DataPaths paths = DataPaths::from({{"QUORVEL_DATA_DIR", argv[1]}}, AppIdentity::current());
        const Runtime runtime = Runtime::live(paths, Calendar::current(), 15);
        // A second seeding would add a second run to every day.
        if (!runtime.db->apps().empty()) {
            std::fprintf(stderr, "keldra-seed: %s already holds apps\n", paths.database().c_str());
            return 1;
        }
        seed(runtime);
        std::printf("seeded %s\n", paths.database().c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "keldra-seed: %s\n", error.what());
    }
    return 1;
}
