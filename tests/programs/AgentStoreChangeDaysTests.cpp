// Several background days in one home over recorded store answers, some days changed as a store
// might change them: what each day records for the tracked apps, its alerts, its checks and its
// seals. A change must be told on every day it lasts, never read as "your apps dropped out".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/NameWatchDetail.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "programs/AlteredStores.h"
#include "programs/ReplayHome.h"
#include "support/AlteredPages.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace AgentStoreChangeDaysTests {

using namespace quorvel;
using namespace quorvel::testing;

// A status as the lines below word it: "#10", "not ranked (250)", "suspect", "failed formatChanged".
std::string worded(const ObservationStatus& status) {
    if (const auto* measured = status.get<ObservationStatus::Measured>())
        return "#" + std::to_string(measured->rank);
    if (const auto* absent = status.get<ObservationStatus::NotRanked>())
        return "not ranked (" + std::to_string(absent->cap) + ")";
    if (const auto* suspect = status.get<ObservationStatus::Suspect>())
        return suspect->rank ? "suspect #" + std::to_string(*suspect->rank) : "suspect";
    if (const auto* failed = status.get<ObservationStatus::Failed>())
        return "failed " + std::string(storedValue(failed->reason));
    return std::string(status.caseName());
}

std::string worded(const SealState& seal) {
    switch (seal.kind()) {
        case SealState::complete:
            return "complete";
        case SealState::partial:
            return "measuring";
        case SealState::suspect:
            return "suspect";
        case SealState::interrupted:
            return "stopped " + std::string(storedValue(seal.get<SealState::Interrupted>()->reason));
        case SealState::noRunToday:
            break;
    }
    return "no run";
}

// What one day left for the apps of one store, each app named by its phrase.
struct DayLine {
    std::map<std::string, std::string> finals{};  // the day value
    std::map<std::string, std::string> seals{};
    std::set<std::string> alerts{};               // "<kind> <subject>"
    std::map<std::string, std::string> checks{};  // kind: "passed", "failed" or "undecided (<detail>)"
    // Where the name watch's chart draws the own Google Play app on its name that day: "#1", "not in
    // top" or "not searched"; empty where the case does not look.
    std::string watch{};

    bool operator==(const DayLine&) const = default;
};

std::string text(const DayLine& line) {
    std::string out = "finals:";
    for (const auto& [key, value] : line.finals)
        out += " " + key + "=" + value + ";";
    out += " seals:";
    for (const auto& [key, value] : line.seals)
        out += " " + key + "=" + value + ";";
    out += " alerts:";
    for (const std::string& alert : line.alerts)
        out += " " + alert + ";";
    out += " checks:";
    for (const auto& [kind, verdict] : line.checks)
        out += " " + kind + "=" + verdict + ";";
    if (!line.watch.empty())
        out += " watch: yours " + line.watch + ";";
    return out;
}

std::string worded(const NameWatchDetail::Standing& standing) {
    switch (standing.kind) {
        case NameWatchDetail::Standing::Kind::rank:
            return "#" + std::to_string(standing.rank);
        case NameWatchDetail::Standing::Kind::notInTop:
            return "not in top";
        case NameWatchDetail::Standing::Kind::notSearched:
            break;
    }
    return "not searched";
}

// The day's line of the store's apps; with `countries` given, of the trackings in those alone.
DayLine lineOf(const ReplayHome& home, Store store, Day day, bool watch,
               const std::set<std::string>& countries = {}) {
    DayLine line;
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
    std::set<std::string> markets;
    for (const TrackingRow& row : db->trackings()) {
        if (row.app.store != store || day < row.since ||
            (!countries.empty() && !countries.contains(row.phrase.market.country)))
            continue;
        markets.insert(row.phrase.market.key());
        std::string key = row.phrase.text;
        if (row.phrase.market.country != "us")
            key += " " + row.phrase.market.country;
        if (row.app.storeID == "com.example.notthere")
            key += " (not listed)";
        line.finals[key] = "none";
        for (const RankObservation& observation : ObservationStore::observations(
                 *db, *row.app.id, *row.phrase.id, day, day, RankObservation::final))
            line.finals[key] = worded(observation.status);
        line.seals[key] = worded(Seal::state(db, row.app, day, now()));
    }
    // The alerts of a store's answers and checks; the replay's other alerts (listings it does not
    // answer, side sources) are the same on every day.
    for (const Alert& alert : AlertStore::alerts(*db, day)) {
        if (alert.kind == AlertKind::formatChanged || alert.kind == AlertKind::canaryFailed ||
            alert.kind == AlertKind::hostBlocked || alert.kind == AlertKind::anotherAppOnName)
            line.alerts.insert(std::string(storedValue(alert.kind)) + " " + alert.subject);
    }
    for (const CanaryRecord& record : CanaryStore::canaries(*db, day)) {
        if (!markets.contains(record.market))
            continue;
        // Only the kind of a name check: its store id says nothing here. Another country's checks
        // are named with it.
        std::string kind = record.kind.starts_with("name:") ? "name" : record.kind;
        if (const std::string country = record.market.substr(record.market.find(':') + 1); country != "us")
            kind += " " + country;
        line.checks[kind] =
            !record.passed ? "undecided (" + record.detail + ")" : (*record.passed ? "passed" : "failed");
    }
    if (watch) {
        for (const TrackedApp& app : db->apps()) {
            if (app.store != store || !app.isMine || !app.id)
                continue;
            // Where the own app is tracked in more than one country, each country's rows apart.
            std::set<std::string> own;
            for (const TrackingRow& row : db->trackings()) {
                if (row.app.id == app.id)
                    own.insert(row.phrase.market.key());
            }
            const std::vector<NameResult> rows = NameWatchStore::nameResults(*db, *app.id, day, day);
            if (own.size() < 2) {
                line.watch = worded(NameWatch::points(rows, "", day, day).front().yours);
                continue;
            }
            for (const std::string& market : own) {
                std::vector<NameResult> kept;
                for (const NameResult& row : rows) {
                    if (row.market == market)
                        kept.push_back(row);
                }
                line.watch += (line.watch.empty() ? "" : ", ") + market.substr(market.find(':') + 1) + " " +
                              worded(NameWatch::points(kept, "", day, day).front().yours);
            }
        }
    }
    return line;
}

// Every observation of the home, samples and day values, by "<day> <app> <phrase> <sample>".
std::map<std::string, std::string> observationRows(const ReplayHome& home) {
    std::map<std::string, std::string> rows;
    const std::optional<std::vector<std::string>> found = home.rows(
        "SELECT day || ' ' || app_id || ' ' || phrase_id || ' ' || sample, status_kind, rank, rank_min, "
        "rank_max, detail, samples, total_count, measured_at, source, raw_ref, run_id FROM observation");
    EXPECT_TRUE(found.has_value());
    for (const std::string& row : found.value_or(std::vector<std::string>{})) {
        const size_t split = row.find('|');
        rows[row.substr(0, split)] = row.substr(split + 1);
    }
    return rows;
}

// A tracking in another country than "us": the app that the recorded answer of `listOf` (empty: of
// `term`, else of "panda") lists at `index`, on `term`, answered by its country's own recorded pages
// (Google Play) or by the recorded answers made its storefront's (the App Store).
struct Elsewhere {
    Store store = Store::googlePlay;
    std::string country;
    std::string term;
    size_t index = 0;
    std::string listOf{};
};

// The App Store storefronts of the countries the cases track beside "us".
std::string storefrontOf(const std::string& country) {
    return country == "gb" ? "143444" : "143442";
}

// The recorded answer whose list gives an Elsewhere tracking its app.
std::string listOf(const Elsewhere& tracked) {
    if (!tracked.listOf.empty())
        return tracked.listOf;
    for (const char* recorded : {"panda", "where am i", "habit tracker", "photo editor"}) {
        if (tracked.term == recorded)
            return tracked.term;
    }
    return tracked.store == Store::googlePlay ? "panda" : "habit tracker";
}

// One day of a case: the answers it is served and what it must leave.
struct CaseDay {
    // "recorded" or the name of a changed set; "<first>><then>" serves the first set to the day's
    // first run and the other from its second run on.
    std::string answers;
    DayLine expected;
};

struct Case {
    std::string what;
    Store store = Store::appStore;
    bool small = false;  // one phrase of each market
    // The app ranked for "habit tracker" (on Google Play: for "panda") is the user's own and named so.
    bool ownApp = false;
    bool webPages = false;                   // the App Store's web search answers too
    std::vector<std::string> morePhrases{};  // more App Store phrases of the "us" market
    std::vector<CaseDay> days;
    bool watch = false;  // the day lines tell where the name watch draws the own app
    // More Google Play phrases of the "us" market, each answered by the recorded "panda" page and
    // tracked by the app that page lists at its index.
    std::vector<std::pair<std::string, size_t>> morePlayPhrases{};
    // Google Play also tracked in Great Britain: "where am i", by the app the recorded list ranks
    // second, answered by recorded pages of its own.
    bool otherCountry = false;
    // More trackings in other countries, each answered by pages of its own storefront.
    std::vector<Elsewhere> elsewhere{};
    // The countries whose trackings the day lines tell; empty: every country.
    std::set<std::string> countries{};
};

// The App Store's two phrases of the full home as they read on a sound day.
const std::string habit = "habit tracker";
const std::string photo = "photo editor";

DayLine line(std::map<std::string, std::string> finals, std::map<std::string, std::string> seals,
             std::set<std::string> alerts = {}, std::map<std::string, std::string> checks = {}) {
    return DayLine{std::move(finals), std::move(seals), std::move(alerts), std::move(checks)};
}

// A sound App Store day of the full home, without own app or web search.
DayLine soundAppStoreDay() {
    return line({{habit, "#2"}, {photo, "#10"}}, {{habit, "complete"}, {photo, "complete"}}, {},
                {{"crosscheck", "undecided (web search unavailable)"}});
}

const std::string appStoreHost = "search.itunes.apple.com";

// The App Store answer of `file` changed by `change` in the set.
void changeAppStore(const AlteredStores& set, const std::string& file,
                    const std::function<std::string(const std::string&)>& change) {
    set.alter("appstore-native/" + file, change);
}

// The sets a day's answers name: one, or the first and the later one.
std::vector<std::string> setsOf(const std::string& answers) {
    const size_t split = answers.find('>');
    if (split == std::string::npos)
        return {answers};
    return {answers.substr(0, split), answers.substr(split + 1)};
}

// The first `keep` results of an App Store answer, its total left as it was.
std::function<std::string(const std::string&)> cutTo(size_t keep) {
    return [keep](const std::string& answer) {
        return withJSON(answer, [keep](JSON& a) {
            for (JSON& bubble : a["pageData"]["bubbles"]) {
                if (bubble["name"] == "software" && bubble["results"].size() > keep)
                    bubble["results"].erase(bubble["results"].begin() + static_cast<std::ptrdiff_t>(keep),
                                            bubble["results"].end());
            }
        });
    };
}

// Each Google Play result list emptied at (22, 0), the rest of the page as it was.
std::string withPlayListEmptied(const std::string& page) {
    return withDataBlock(page, "ds:4", [](JSON& data) {
        for (JSON& section : data[0][1]) {
            if (section.size() > 22 && section[22].is_array() && !section[22].empty() &&
                section[22][0].is_array())
                section[22][0] = JSON::array();
        }
    });
}

// The Google Play pages with their lists emptied and no featured card left: nothing on the page.
std::string withPlayPageEmptied(const std::string& page) {
    return withDataBlock(withPlayListEmptied(page), "ds:4", [](JSON& data) {
        JSON kept = JSON::array();
        for (JSON& section : data[0][1]) {
            if (!(section.is_array() && section.size() > 23 && !section[23].is_null()))
                kept.push_back(section);
        }
        data[0][1] = kept;
    });
}

// Google Play's page answering the featured card of `package`, named `title`, and nothing else: the
// recorded "panda" page's card made that app's, alone in the page's sections.
std::string withOnlyCardOf(const std::string& page, const std::string& package, const std::string& title) {
    const SearchPage panda = recordedPlayPage("panda");
    JSON card;
    withDataBlock(testfiles::text(fs::path(quorvel::testpaths::storeFixtures()) / "play-search" /
                                  "panda-en-us-2026.html"),
                  "ds:4", [&](JSON& data) { card = data[0][1][0]; });
    card = JSON::parse(replacedAll(card.dump(), panda.ids.at(0), package));
    card[23][16][2][0][0] = title;
    return withDataBlock(page, "ds:4", [&](JSON& data) { data[0][1] = JSON::array({card}); });
}

// The change of a Google Play phrase's page to the featured card of the app it ranks at `index`, alone.
std::function<std::string(const std::string&)> ownCardOf(const std::string& term, size_t index) {
    const SearchEntry entry = recordedPlayPage(term).top.at(index);
    return [entry](const std::string& page) { return withOnlyCardOf(page, entry.id, entry.name); };
}

// Google Play's page saying, in its own notice, that nothing matched the term: no card, no list.
std::string withNoResultsNotice(const std::string& page) {
    return withDataBlock(page, "ds:4", [](JSON& data) {
        JSON section = JSON(JSON::array_t(25, nullptr));
        section.push_back(JSON::array({JSON::array({JSON::array({nullptr, nullptr, 1})})}));
        data[0][1] = JSON::array({section});
    });
}

// Google Play's list without its item at `index`, the app it ranked there gone from it.
std::function<std::string(const std::string&)> listedGone(size_t index) {
    return [index](const std::string& page) {
        return withDataBlock(page, "ds:4", [index](JSON& data) {
            for (JSON& section : data[0][1]) {
                if (section.is_array() && section.size() > 22 && section[22].is_array() &&
                    !section[22].empty() && section[22][0].is_array() && section[22][0].size() > index)
                    section[22][0].erase(section[22][0].begin() + static_cast<std::ptrdiff_t>(index));
            }
        });
    };
}

// Google Play's list cut to its first `keep` results, the rest of the page as it was.
std::function<std::string(const std::string&)> playListCutTo(size_t keep) {
    return [keep](const std::string& page) {
        return withDataBlock(page, "ds:4", [keep](JSON& data) {
            for (JSON& section : data[0][1]) {
                if (section.is_array() && section.size() > 22 && section[22].is_array() &&
                    !section[22].empty() && section[22][0].is_array() && section[22][0].size() > keep)
                    section[22][0].erase(section[22][0].begin() + static_cast<std::ptrdiff_t>(keep),
                                         section[22][0].end());
            }
        });
    };
}

// A Google Play page served in German whatever language was asked: its language, title and order.
std::string inGerman(const std::string& page) {
    std::string german = replacedAll(page, "<html lang=\"en\"", "<html lang=\"de\"");
    german = replacedAll(german, " - Android Apps on Google Play", " – Android-Apps bei Google Play");
    return withDataBlock(german, "ds:4", [](JSON& data) {
        for (JSON& section : data[0][1]) {
            if (section.is_array() && section.size() > 22 && section[22].is_array() && !section[22].empty() &&
                section[22][0].is_array()) {
                JSON reversed = JSON::array();
                for (auto item = section[22][0].rbegin(); item != section[22][0].rend(); ++item)
                    reversed.push_back(*item);
                section[22][0] = reversed;
            }
        }
    });
}

void runCase(const Case& c, const std::function<void(const std::string&, const AlteredStores&)>& prepare) {
    SCOPED_TRACE(c.what);
    ReplayHome home("keldra-store-change");
    std::map<std::string, std::unique_ptr<AlteredStores>> sets;
    for (const CaseDay& day : c.days) {
        for (const std::string& answers : setsOf(day.answers)) {
            if (sets.contains(answers))
                continue;
            auto set = std::make_unique<AlteredStores>(home.path() / answers);
            if (c.webPages)
                set->addWebPages();
            for (const std::string& term : c.morePhrases)
                set->addAppStoreTerm(term);
            for (const auto& [term, index] : c.morePlayPhrases)
                set->addPlayTerm(term);
            if (c.otherCountry)
                set->addPlayCountry("gb");
            for (const Elsewhere& tracked : c.elsewhere) {
                if (tracked.store == Store::googlePlay)
                    set->addPlayCountryTerm(tracked.country, tracked.term);
                else
                    set->addAppStoreStorefront(storefrontOf(tracked.country),
                                               tracked.country == "gb" ? "GB" : "FR");
            }
            prepare(answers, *set);
            sets.emplace(answers, std::move(set));
        }
    }

    const Instant today = earlyToday();
    const auto dayCount = static_cast<int>(c.days.size());
    const Instant first = today - std::chrono::hours(24 * (dayCount - 1));
    const Day since = Day::of(first, Calendar::utc());
    home.seed(since, c.small);
    {
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        for (const std::string& term : c.morePhrases)
            trackAppStorePhrase(home, term, since);
        for (const auto& [term, index] : c.morePlayPhrases)
            trackPlayPhrase(home, term, index, since);
        if (c.otherCountry)
            trackApp(*db, Market::make(Store::googlePlay, "gb", "en"),
                     recordedIDs(Store::googlePlay, "where am i").at(1), "where am i", since);
        for (const Elsewhere& tracked : c.elsewhere)
            trackApp(
                *db,
                tracked.store == Store::googlePlay
                    ? Market::make(Store::googlePlay, tracked.country, "en")
                    : Market::make(Store::appStore, tracked.country, "en", storefrontOf(tracked.country)),
                recordedIDs(tracked.store, listOf(tracked)).at(tracked.index), tracked.term, since);
        if (c.ownApp) {
            const bool play = c.store == Store::googlePlay;
            const std::string name = play ? "panda" : habit;
            const std::string storeID = recordedIDs(c.store, name).at(play ? 2 : 1);
            for (TrackedApp app : db->apps()) {
                if (app.store == c.store && app.storeID == storeID) {
                    app.isMine = true;
                    app.name = name;
                    db->upsert(app);
                }
            }
        }
    }

    // What every launch left of the days before its own: no later launch may lose or rewrite any of it.
    std::map<std::string, std::string> before;
    for (int index = 0; index < dayCount; ++index) {
        const Instant start = first + std::chrono::hours(24 * index);
        const std::vector<std::string> served = setsOf(c.days[static_cast<size_t>(index)].answers);
        std::map<std::string, std::string> environment = home.replayEnvironment(start);
        environment["KELDRA_REPLAY_FIXTURES"] = sets.at(served.front())->folder().string();
        if (served.size() > 1) {
            // The day's second run starts once the first has waited for the later samples.
            environment["KELDRA_REPLAY_LATER"] = sets.at(served.back())->folder().string();
            environment["KELDRA_REPLAY_LATER_FROM"] = iso8601(start + std::chrono::minutes(10));
        }
        ASSERT_EQ(runProcess(home.replayCommand(), environment, home.terminal(), 120).code, 0)
            << testfiles::text(home.log());
        const std::map<std::string, std::string> after = observationRows(home);
        const std::string launchDay = Day::of(start, Calendar::utc()).string();
        for (const auto& [key, row] : before) {
            if (key.substr(0, launchDay.size()) >= launchDay)
                continue;
            const auto kept = after.find(key);
            EXPECT_EQ(kept == after.end() ? "lost" : kept->second, row)
                << "day " << index + 1 << "'s launch changed " << key;
        }
        before = after;
    }
    // Read once the days are over, so each earlier day is as its next day closed it.
    const bool print = std::getenv("KELDRA_DAY_TABLE") != nullptr;
    for (int index = 0; index < dayCount; ++index) {
        const CaseDay& caseDay = c.days[static_cast<size_t>(index)];
        const Day day = Day::of(first + std::chrono::hours(24 * index), Calendar::utc());
        const DayLine found = lineOf(home, c.store, day, c.watch, c.countries);
        if (print) {
            // Cases may run at once: each line is printed whole.
            static std::mutex printing;
            const std::lock_guard lock(printing);
            std::cout << c.what << " | day " << index + 1 << " (" << caseDay.answers << ") | " << text(found)
                      << "\n";
        }
        EXPECT_EQ(text(found), text(caseDay.expected))
            << "day " << index + 1 << " (" << caseDay.answers << ")";
    }
}

void prepareAnswers(const std::string& answers, const AlteredStores& set);

// The cases, a few at once: each has a home and processes of its own.
void runCases(const std::vector<Case>& cases) {
    constexpr size_t atOnce = 4;
    for (size_t start = 0; start < cases.size(); start += atOnce) {
        std::vector<std::thread> running;
        for (size_t index = start; index < std::min(cases.size(), start + atOnce); ++index)
            running.emplace_back([&cases, index] { runCase(cases[index], prepareAnswers); });
        for (std::thread& one : running)
            one.join();
    }
}

// An app no recorded answer lists.
const std::string intruder = "com.example.intruder";

// The answers every case below may be served, by name.
void prepareAnswers(const std::string& answers, const AlteredStores& set) {
    if (answers == "habit-emptied")
        changeAppStore(set, "search-small.json", withSoftwareEmptied);
    if (answers == "all-emptied")
        for (const char* file : {"search-small.json", "search-250.json", "terms/sleep-tracker.json"})
            if (fs::exists(set.folder() / "appstore-native" / file))
                changeAppStore(set, file, withSoftwareEmptied);
    if (answers == "photo-cut")
        changeAppStore(set, "search-250.json", cutTo(5));
    if (answers == "play-emptied")
        for (const char* file : {"panda-en-us-2026.html", "where-am-i-en-us-2026.html"})
            set.alter(std::string("play-search/") + file, withPlayListEmptied);
    if (answers == "play-page-emptied")
        for (const char* file : {"panda-en-us-2026.html", "where-am-i-en-us-2026.html"})
            set.alter(std::string("play-search/") + file, withPlayPageEmptied);
    // Each phrase answering the card of the app the home tracks on it first: panda's app, ranked #3
    // in the recorded list, and where am i's, ranked #1.
    if (answers == "panda-own-card" || answers == "play-own-cards")
        set.alter("play-search/panda-en-us-2026.html", ownCardOf("panda", 2));
    if (answers == "play-own-cards")
        set.alter("play-search/where-am-i-en-us-2026.html", ownCardOf("where am i", 0));
    // Panda's page answering the featured card alone of the app its recorded list ranks first (a
    // rival's exact name), or of an app the list never held.
    if (answers == "panda-rival-card")
        set.alter("play-search/panda-en-us-2026.html", ownCardOf("panda", 0));
    if (answers == "panda-intruder-card")
        set.alter("play-search/panda-en-us-2026.html",
                  [](const std::string& page) { return withOnlyCardOf(page, intruder, "Panda Intruder"); });
    if (answers == "own-card-notice" || answers == "own-card-where-dropped" || answers == "three-cards")
        set.alter("play-search/panda-en-us-2026.html", ownCardOf("panda", 2));
    if (answers == "own-card-notice")
        set.alter("play-search/where-am-i-en-us-2026.html", withNoResultsNotice);
    if (answers == "own-card-where-dropped")
        set.alter("play-search/where-am-i-en-us-2026.html", listedGone(0));
    if (answers == "three-cards") {
        set.alter("play-search/where-am-i-en-us-2026.html", ownCardOf("where am i", 0));
        set.alter("play-search/terms/red-panda.html", ownCardOf("panda", 0));
    }
    // The "us" pages alone changed; Great Britain's, where tracked, answer as recorded.
    if (answers == "own-card-where-emptied" || answers == "own-card-where-german")
        set.alter("play-search/panda-en-us-2026.html", ownCardOf("panda", 2));
    if (answers == "own-card-where-emptied")
        set.alter("play-search/where-am-i-en-us-2026.html", withPlayListEmptied);
    if (answers == "own-card-where-german")
        set.alter("play-search/where-am-i-en-us-2026.html", inGerman);
    if (answers == "play-notices")
        for (const char* file : {"panda-en-us-2026.html", "where-am-i-en-us-2026.html"})
            set.alter(std::string("play-search/") + file, withNoResultsNotice);
    if (answers == "panda-listed-20")
        set.alter("play-search/panda-en-us-2026.html", playListCutTo(20));
    if (answers == "gb-where-dropped")
        set.alter("play-search/countries/gb/where-am-i.html", listedGone(1));
    if (answers == "play-german")
        for (const char* file : {"panda-en-us-2026.html", "where-am-i-en-us-2026.html"})
            set.alter(std::string("play-search/") + file, inGerman);
    // Every page of the store in every country changed alike.
    if (answers == "play-everywhere-emptied")
        set.alterEvery("play-search", withPlayListEmptied);
    if (answers == "play-everywhere-notices")
        set.alterEvery("play-search", withNoResultsNotice);
    if (answers == "appstore-everywhere-emptied")
        set.alterEvery("appstore-native", withSoftwareEmptied);
    // Pages that do not read: the US's "where am i" and Great Britain's "panda" served in German, or
    // every page of Great Britain; on the App Store, "photo editor" answered for another term and Great
    // Britain answered for the US storefront.
    if (answers == "us-where-gb-panda-german") {
        set.alter("play-search/where-am-i-en-us-2026.html", inGerman);
        set.alter("play-search/countries/gb/panda.html", inGerman);
    }
    if (answers == "gb-german")
        set.alterEvery("play-search/countries/gb", inGerman);
    if (answers == "photo-other-term-gb-foreign" || answers == "gb-foreign")
        fs::remove_all(set.folder() / "appstore-native" / "storefronts" / storefrontOf("gb"));
    if (answers == "photo-other-term-gb-foreign")
        changeAppStore(set, "search-250.json", [](const std::string& answer) {
            return withJSON(answer, [](JSON& a) { a["pageData"]["term"] = "photo editing"; });
        });
    // Great Britain's "gps tracker" answering the featured card alone of the app the "panda" list
    // ranks first.
    if (answers == "panda-emptied")
        set.alter("play-search/panda-en-us-2026.html", withPlayListEmptied);
    // The US's answers emptied while Great Britain's app is gone from its own list (on the App Store,
    // photo editor's #10 giving its place to an app the answer did not list).
    if (answers == "play-emptied-gb-dropped") {
        for (const char* file : {"panda-en-us-2026.html", "where-am-i-en-us-2026.html"})
            set.alter(std::string("play-search/") + file, withPlayListEmptied);
        set.alter("play-search/countries/gb/where-am-i.html", listedGone(1));
    }
    if (answers == "all-emptied-gb-dropped") {
        for (const char* file : {"search-small.json", "search-250.json"})
            changeAppStore(set, file, withSoftwareEmptied);
        changeAppStore(set, "storefronts/" + storefrontOf("gb") + "/photo-editor.json",
                       [](const std::string& answer) {
                           return withJSON(answer, [](JSON& a) {
                               for (JSON& bubble : a["pageData"]["bubbles"]) {
                                   if (bubble["name"] == "software")
                                       bubble["results"][9]["id"] = "1000000009";
                               }
                           });
                       });
    }
    if (answers == "gb-gps-card")
        set.alter("play-search/countries/gb/gps-tracker.html", ownCardOf("panda", 0));
    if (answers == "habit-emptied-photo-dropped") {
        changeAppStore(set, "search-small.json", withSoftwareEmptied);
        // Photo editor's app, #10, gives its place to an app the answer did not list.
        changeAppStore(set, "search-250.json", [](const std::string& answer) {
            return withJSON(answer, [](JSON& a) {
                for (JSON& bubble : a["pageData"]["bubbles"]) {
                    if (bubble["name"] == "software")
                        bubble["results"][9]["id"] = "1000000009";
                }
            });
        });
    }
}

// An emptied App Store answer, a Google Play list emptied, after a normal day or met on a first
// day: every day of the change is held (suspect for the emptied phrase alone, or the host stopped
// as a changed format), the phrases that list results keep their ranks, and a phrase that never
// listed results is still "not ranked".
TEST(AgentStoreChangeDays, AChangeIsToldOnEveryDayItLasts) {
    const DayLine habitEmptied =
        line({{habit, "suspect"}, {photo, "#10"}}, {{habit, "suspect"}, {photo, "complete"}}, {},
             {{"crosscheck", "undecided (web search unavailable)"}, {"emptyList:habit tracker", "failed"}});
    const DayLine changedAppStore =
        line({{habit, "failed formatChanged"}, {photo, "failed formatChanged"}},
             {{habit, "stopped formatChanged"}, {photo, "stopped formatChanged"}},
             {"formatChanged " + appStoreHost}, {{"crosscheck", "undecided (web search unavailable)"}});
    DayLine neverListed = soundAppStoreDay();
    neverListed.finals[habit] = "not ranked (250)";
    DayLine changedThree = changedAppStore;
    changedThree.finals["sleep tracker"] = "failed formatChanged";
    changedThree.seals["sleep tracker"] = "stopped formatChanged";
    DayLine soundThree = soundAppStoreDay();
    soundThree.finals["sleep tracker"] = "#1";
    soundThree.seals["sleep tracker"] = "complete";

    const std::vector<Case> cases = {
        {"one App Store phrase emptied after a normal day",
         Store::appStore,
         false,
         false,
         false,
         {},
         {{"recorded", soundAppStoreDay()},
          {"habit-emptied", habitEmptied},
          {"habit-emptied", habitEmptied},
          {"habit-emptied", habitEmptied}}},
        {"both App Store phrases emptied after a normal day",
         Store::appStore,
         false,
         false,
         false,
         {},
         {{"recorded", soundAppStoreDay()},
          {"all-emptied", changedAppStore},
          {"all-emptied", changedAppStore},
          {"recorded", soundAppStoreDay()}}},
        {"three App Store phrases emptied from the first day",
         Store::appStore,
         false,
         false,
         false,
         {"sleep tracker"},
         {{"all-emptied", changedThree}, {"all-emptied", changedThree}, {"recorded", soundThree}}},
        {"a phrase that never listed results",
         Store::appStore,
         false,
         false,
         false,
         {},
         {{"habit-emptied", neverListed}, {"habit-emptied", neverListed}, {"habit-emptied", neverListed}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// The day's searches of one or two phrases are counted over the day's runs: a first day whose
// answers are all emptied is the store's changed answer from its second run on.
TEST(AgentStoreChangeDays, AFirstDayCountsItsEmptySearchesOverItsRuns) {
    const DayLine changedAppStore =
        line({{habit, "failed formatChanged"}, {photo, "failed formatChanged"}},
             {{habit, "stopped formatChanged"}, {photo, "stopped formatChanged"}},
             {"formatChanged " + appStoreHost}, {{"crosscheck", "undecided (web search unavailable)"}});
    // A single phrase is no change: it never listed results, so it is not ranked.
    const DayLine lonePhrase = line({{habit, "not ranked (250)"}}, {{habit, "complete"}}, {},
                                    {{"crosscheck", "undecided (web search unavailable)"}});
    const DayLine lonePhraseSound = line({{habit, "#2"}}, {{habit, "complete"}}, {},
                                         {{"crosscheck", "undecided (web search unavailable)"}});
    const std::vector<Case> cases = {
        {"two App Store phrases emptied from the first day",
         Store::appStore,
         false,
         false,
         false,
         {},
         {{"all-emptied", changedAppStore},
          {"all-emptied", changedAppStore},
          {"recorded", soundAppStoreDay()}}},
        {"one App Store phrase emptied from the first day",
         Store::appStore,
         true,
         false,
         false,
         {},
         {{"all-emptied", lonePhrase}, {"all-emptied", lonePhrase}, {"recorded", lonePhraseSound}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// With an own app named as a phrase and the web search answering, the checks read the same answers
// as the samples: over answers the line records as a changed format, or over the phrase's own
// emptied answer, a check is undecided and says so, raises no alert, and the seal tells the stopped
// host or the held phrase; the other phrase keeps its rank.
TEST(AgentStoreChangeDays, AChecksAnswerThatTheSamplesFoundChangedIsUndecided) {
    const DayLine sound = line({{habit, "#2"}, {photo, "#10"}}, {{habit, "complete"}, {photo, "complete"}},
                               {}, {{"crosscheck", "passed"}, {"name", "passed"}});
    const DayLine changed = line({{habit, "failed formatChanged"}, {photo, "failed formatChanged"}},
                                 {{habit, "stopped formatChanged"}, {photo, "stopped formatChanged"}},
                                 {"formatChanged " + appStoreHost},
                                 {{"crosscheck", "undecided (search failed: formatChanged)"},
                                  {"name", "undecided (« habit tracker »: search failed (formatChanged))"}});
    const DayLine habitEmptied =
        line({{habit, "suspect"}, {photo, "#10"}}, {{habit, "suspect"}, {photo, "complete"}}, {},
             {{"crosscheck", "passed"},
              {"emptyList:habit tracker", "failed"},
              {"name", "undecided (« habit tracker »: absent · undecided: the answer was emptied)"}});
    const std::vector<Case> cases = {
        {"both App Store phrases emptied after a normal day",
         Store::appStore,
         false,
         true,
         true,
         {},
         {{"recorded", sound}, {"all-emptied", changed}, {"all-emptied", changed}, {"recorded", sound}}},
        {"the own app's name emptied after a normal day",
         Store::appStore,
         false,
         true,
         true,
         {},
         {{"recorded", sound},
          {"habit-emptied", habitEmptied},
          {"habit-emptied", habitEmptied},
          {"recorded", sound}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// An App Store answer listing its first five results of 4,127 does not say the app that was #10
// dropped out of the first 250: it is not ranked within the five that were read.
TEST(AgentStoreChangeDays, ACutListIsNotRankedWithinWhatItListed) {
    DayLine cut = soundAppStoreDay();
    cut.finals[photo] = "not ranked (5)";
    runCase(Case{"photo editor's answer cut to five results",
                 Store::appStore,
                 false,
                 false,
                 false,
                 {},
                 {{"recorded", soundAppStoreDay()},
                  {"photo-cut", cut},
                  {"photo-cut", cut},
                  {"recorded", soundAppStoreDay()}}},
            prepareAnswers);
}

const std::string playHost = "play.google.com";

// A sound Google Play day of the full home.
DayLine soundPlayDay() {
    return line({{"panda", "#3"}, {"panda (not listed)", "not ranked (30)"}, {"where am i", "#1"}},
                {{"panda", "complete"}, {"panda (not listed)", "complete"}, {"where am i", "complete"}});
}

// Google Play's answers recorded as changed: failed, the host stopped with its alert.
DayLine changedPlayDay() {
    return line({{"panda", "failed formatChanged"},
                 {"panda (not listed)", "failed formatChanged"},
                 {"where am i", "failed formatChanged"}},
                {{"panda", "stopped formatChanged"},
                 {"panda (not listed)", "stopped formatChanged"},
                 {"where am i", "stopped formatChanged"}},
                {"formatChanged " + playHost});
}

// Google Play's pages with their result lists emptied, the rest of each page kept: panda's page
// keeps its featured card, which is no result list. After a normal day, or from a first day, both
// phrases answer nothing: the host's answers changed, on every day of the change, never "not
// ranked".
TEST(AgentStoreChangeDays, GooglePlayListsEmptiedAreHeldEveryDay) {
    const std::vector<Case> cases = {
        {"Google Play lists emptied after a normal day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded", soundPlayDay()},
          {"play-emptied", changedPlayDay()},
          {"play-emptied", changedPlayDay()},
          {"recorded", soundPlayDay()}}},
        {"Google Play lists emptied, the featured card kept, from the first day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"play-emptied", changedPlayDay()},
          {"play-emptied", changedPlayDay()},
          {"play-emptied", changedPlayDay()},
          {"recorded", soundPlayDay()}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// A search Google Play answers with one app's featured card and nothing else, as it answers an app's
// exact name: the card is its app's first place, on any day. The phrase's other apps are "not ranked"
// within the one result shown beside a page that lists results, or while the phrase never listed
// more; where every page answers a card alone after the phrases listed more (the day's first run),
// they are held as emptied phrases. Cards alone are no changed format: the host is never stopped for
// them, the own app's name check finds the app, and the name watch draws each such day with the app
// first.
TEST(AgentStoreChangeDays, AFeaturedCardIsItsAppsFirstPlace) {
    DayLine ownCard =
        line({{"panda", "#1"}, {"panda (not listed)", "not ranked (1)"}, {"where am i", "#1"}},
             {{"panda", "complete"}, {"panda (not listed)", "complete"}, {"where am i", "complete"}});
    DayLine ownNamed = ownCard;
    ownNamed.checks = {{"name", "passed"}};
    ownNamed.watch = "#1";
    DayLine soundNamed = soundPlayDay();
    soundNamed.checks = {{"name", "passed"}};
    soundNamed.watch = "#3";
    // After days on which its own card alone answered the app's name, the two apps listed ahead of it
    // are new on that name: the first holds the card the app had.
    DayLine soundAfterOwnCards = soundNamed;
    const std::vector<std::string> pandaIDs = recordedIDs(Store::googlePlay, "panda");
    for (size_t index = 0; index < 2; ++index)
        soundAfterOwnCards.alerts.insert("anotherAppOnName android:" + pandaIDs.at(2) + "|" +
                                         pandaIDs.at(index));
    DayLine cardsAfterMorning = ownCard;
    cardsAfterMorning.finals["panda (not listed)"] = "suspect";
    cardsAfterMorning.seals["panda (not listed)"] = "suspect";
    cardsAfterMorning.checks = {{"emptyList:panda", "failed"}, {"emptyList:where am i", "failed"}};
    const std::vector<Case> cases = {
        {"an own app's name answered with its featured card alone, from the first day",
         Store::googlePlay,
         false,
         true,
         false,
         {},
         {{"panda-own-card", ownNamed},
          {"panda-own-card", ownNamed},
          {"panda-own-card", ownNamed},
          {"recorded", soundAfterOwnCards}},
         true},
        {"an own app's name answered with its featured card alone, after a normal day",
         Store::googlePlay,
         false,
         true,
         false,
         {},
         {{"recorded", soundNamed},
          {"panda-own-card", ownNamed},
          {"panda-own-card", ownNamed},
          {"panda-own-card", ownNamed},
          {"panda-own-card", ownNamed},
          {"recorded", soundNamed}},
         true},
        {"every Google Play phrase answered with its app's featured card alone, from the first day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"play-own-cards", ownCard},
          {"play-own-cards", ownCard},
          {"play-own-cards", ownCard},
          {"recorded", soundPlayDay()}}},
        {"every Google Play phrase answered with its app's featured card alone, from the first day's second "
         "run",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded>play-own-cards", cardsAfterMorning}, {"recorded", soundPlayDay()}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// A featured card alone beside a page of the run that lists results is the phrase's real answer,
// whatever the phrase listed before: an app's exact name, or a rival's, answered with that app's card
// day after day reads the card's app #1 and every other app "not ranked (1)", complete. Beside a card,
// the store's own no-results notice for another phrase is that phrase's answer, no changed format: it
// reads as that phrase alone would. Where no page of the run lists results, a card alone after a longer
// answer is held as before, and a real drop beside a card is "not ranked".
TEST(AgentStoreChangeDays, ACardAloneBesideAListIsThePhrasesAnswer) {
    const DayLine cardBesideList =
        line({{"panda", "#1"}, {"panda (not listed)", "not ranked (1)"}, {"where am i", "#1"}},
             {{"panda", "complete"}, {"panda (not listed)", "complete"}, {"where am i", "complete"}});
    const DayLine rivalCard =
        line({{"panda", "not ranked (1)"}, {"panda (not listed)", "not ranked (1)"}, {"where am i", "#1"}},
             {{"panda", "complete"}, {"panda (not listed)", "complete"}, {"where am i", "complete"}});
    const DayLine cardBesideNotice =
        line({{"panda", "#1"}, {"panda (not listed)", "not ranked (1)"}, {"where am i", "not ranked (30)"}},
             {{"panda", "complete"}, {"panda (not listed)", "complete"}, {"where am i", "complete"}});
    const DayLine cardBesideNoticeAfterMore =
        line({{"panda", "#1"}, {"panda (not listed)", "suspect"}, {"where am i", "suspect"}},
             {{"panda", "complete"}, {"panda (not listed)", "suspect"}, {"where am i", "suspect"}}, {},
             {{"emptyList:panda", "failed"}, {"emptyList:where am i", "failed"}});
    DayLine cardBesideDrop = cardBesideList;
    cardBesideDrop.finals["where am i"] = "not ranked (30)";
    DayLine soundThree = soundPlayDay();
    soundThree.finals["red panda"] = "#6";
    soundThree.seals["red panda"] = "complete";
    const DayLine threeCards = line(
        {{"panda", "#1"}, {"panda (not listed)", "suspect"}, {"red panda", "suspect"}, {"where am i", "#1"}},
        {{"panda", "complete"},
         {"panda (not listed)", "suspect"},
         {"red panda", "suspect"},
         {"where am i", "complete"}},
        {},
        {{"emptyList:panda", "failed"},
         {"emptyList:red panda", "failed"},
         {"emptyList:where am i", "failed"}});
    const std::vector<Case> cases = {
        {"panda answered with its app's featured card alone after listing 30, where am i listing",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded", soundPlayDay()},
          {"panda-own-card", cardBesideList},
          {"panda-own-card", cardBesideList},
          {"panda-own-card", cardBesideList},
          {"recorded", soundPlayDay()}}},
        {"a rival's name answered with the rival's featured card alone after listing 30",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded", soundPlayDay()},
          {"panda-rival-card", rivalCard},
          {"panda-rival-card", rivalCard},
          {"panda-rival-card", rivalCard},
          {"recorded", soundPlayDay()}}},
        {"a featured card alone beside Google Play's no-results notice, from the first day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"own-card-notice", cardBesideNotice},
          {"own-card-notice", cardBesideNotice},
          {"own-card-notice", cardBesideNotice},
          {"recorded", soundPlayDay()}}},
        {"a featured card alone beside Google Play's no-results notice, after a normal day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded", soundPlayDay()},
          {"own-card-notice", cardBesideNoticeAfterMore},
          {"own-card-notice", cardBesideNoticeAfterMore},
          {"recorded", soundPlayDay()}}},
        {"where am i's app gone from its list beside panda's featured card alone, after a normal day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded", soundPlayDay()},
          {"own-card-where-dropped", cardBesideDrop},
          {"own-card-where-dropped", cardBesideDrop},
          {"recorded", soundPlayDay()}}},
        {"three Google Play phrases answered with featured cards alone, after a normal day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded", soundThree},
          {"three-cards", threeCards},
          {"three-cards", threeCards},
          {"recorded", soundThree}},
         false,
         {{"red panda", 5}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// The name watch reads a name search answered with a featured card alone as the page shows it: the
// own app's card is a day searched with the app #1 (above), and another app's card alone on the own
// app's name, an app never seen there, is an intruder with its alert. Beside a list of its storefront
// such a card is the store's answer to the name: the name check over it fails, with its alert, and
// the market's day is suspect, whether the card is an intruder's or a rival's long seen there.
TEST(AgentStoreChangeDays, TheNameWatchSeesAFeaturedCard) {
    DayLine sound = soundPlayDay();
    sound.checks = {{"name", "passed"}};
    sound.watch = "#3";
    const std::string own = recordedIDs(Store::googlePlay, "panda").at(2);
    DayLine rivalCard =
        line({{"panda", "suspect"}, {"panda (not listed)", "suspect"}, {"where am i", "suspect #1"}},
             {{"panda", "suspect"}, {"panda (not listed)", "suspect"}, {"where am i", "suspect"}},
             {"canaryFailed android:us"}, {{"name", "failed"}});
    rivalCard.watch = "not in top";
    DayLine intruded = rivalCard;
    intruded.alerts.insert("anotherAppOnName android:" + own + "|" + intruder);
    const std::vector<Case> cases = {
        {"an own app's name answered with another app's featured card alone",
         Store::googlePlay,
         false,
         true,
         false,
         {},
         {{"recorded", sound},
          {"recorded", sound},
          {"recorded", sound},
          {"panda-intruder-card", intruded},
          {"recorded", sound}},
         true},
        {"an own app's name answered with the featured card alone of the rival listed first",
         Store::googlePlay,
         false,
         true,
         false,
         {},
         {{"recorded", sound},
          {"recorded", sound},
          {"recorded", sound},
          {"panda-rival-card", rivalCard},
          {"recorded", sound}},
         true},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// One phrase emptied while another lists a full list without the app: the emptied phrase is held,
// the other is "not ranked", complete, as any real drop.
TEST(AgentStoreChangeDays, ARealDropBesideAnEmptiedPhraseIsNotRanked) {
    const DayLine dropped =
        line({{habit, "suspect"}, {photo, "not ranked (250)"}}, {{habit, "suspect"}, {photo, "complete"}}, {},
             {{"crosscheck", "undecided (web search unavailable)"}, {"emptyList:habit tracker", "failed"}});
    runCase(Case{"habit tracker emptied, photo editor's app gone from a full list",
                 Store::appStore,
                 false,
                 false,
                 false,
                 {},
                 {{"recorded", soundAppStoreDay()},
                  {"habit-emptied-photo-dropped", dropped},
                  {"habit-emptied-photo-dropped", dropped},
                  {"recorded", soundAppStoreDay()}}},
            prepareAnswers);
}

// An own app's name answering nothing is no "no longer in the top 3": its check waits for the day's
// line, judged across the day's runs, and says the answers changed; the host is stopped with its
// alert and no check alert is raised, from a first day as after a normal one, on Google Play's
// emptied page with its featured card as on the App Store.
TEST(AgentStoreChangeDays, AnOwnAppsEmptyNameIsNoFailedCheck) {
    const DayLine appStoreChanged =
        line({{habit, "failed formatChanged"}, {photo, "failed formatChanged"}},
             {{habit, "stopped formatChanged"}, {photo, "stopped formatChanged"}},
             {"formatChanged " + appStoreHost},
             {{"crosscheck", "undecided (\u00AB habit tracker \u00BB: too few web results (4))"},
              {"name", "undecided (« habit tracker »: search failed (formatChanged))"}});
    const DayLine appStoreSound =
        line({{habit, "#2"}, {photo, "#10"}}, {{habit, "complete"}, {photo, "complete"}}, {},
             {{"crosscheck", "passed"}, {"name", "passed"}});
    DayLine playSound = soundPlayDay();
    playSound.checks = {{"name", "passed"}};
    DayLine playChanged = changedPlayDay();
    playChanged.checks = {{"name", "undecided (« panda »: search failed (formatChanged))"}};
    const std::vector<Case> cases = {
        {"an own app's first two days with the App Store emptied",
         Store::appStore,
         false,
         true,
         true,
         {},
         {{"all-emptied", appStoreChanged}, {"all-emptied", appStoreChanged}, {"recorded", appStoreSound}}},
        {"an own app's Google Play lists emptied, the featured card kept, after a normal day",
         Store::googlePlay,
         false,
         true,
         false,
         {},
         {{"recorded", playSound},
          {"play-emptied", playChanged},
          {"play-emptied", playChanged},
          {"recorded", playSound}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// Google Play emptied from the second run of a first day, panda's page keeping its featured card:
// the first run's results count as the day's results. With two phrases the later empty answers are
// a changed answer that stops the host with its alert, and the day's values are the first run's
// ranks (every value was read, so its seal is complete); a lone phrase is held as emptied, never
// "not ranked". The next day reads as recorded.
TEST(AgentStoreChangeDays, AChangeWithinAFirstDayKeepsItsMorningsRanks) {
    DayLine changedAfterMorning = soundPlayDay();
    changedAfterMorning.alerts = {"formatChanged " + playHost};
    const DayLine lonePhraseEmptied =
        line({{"panda", "suspect"}, {"panda (not listed)", "suspect"}},
             {{"panda", "suspect"}, {"panda (not listed)", "suspect"}}, {}, {{"emptyList:panda", "failed"}});
    const DayLine lonePhraseSound = line({{"panda", "#3"}, {"panda (not listed)", "not ranked (30)"}},
                                         {{"panda", "complete"}, {"panda (not listed)", "complete"}});
    const std::vector<Case> cases = {
        {"Google Play emptied from the first day's second run",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded>play-emptied", changedAfterMorning}, {"recorded", soundPlayDay()}}},
        {"Google Play emptied from the first day's second run, no card left",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded>play-page-emptied", changedAfterMorning}, {"recorded", soundPlayDay()}}},
        {"Google Play's one phrase emptied from the first day's second run",
         Store::googlePlay,
         true,
         false,
         false,
         {},
         {{"recorded>play-page-emptied", lonePhraseEmptied}, {"recorded", lonePhraseSound}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// A Google Play page in another language than asked, its list in another order, is an answer that
// does not read, never ranks: two such terms stop the host with its alert.
TEST(AgentStoreChangeDays, APageInAnotherLanguageIsNotMeasured) {
    runCase(Case{"Google Play answering in German",
                 Store::googlePlay,
                 false,
                 false,
                 false,
                 {},
                 {{"recorded", soundPlayDay()},
                  {"play-german", changedPlayDay()},
                  {"play-german", changedPlayDay()},
                  {"recorded", soundPlayDay()}}},
            prepareAnswers);
}

// The name watch over a long change: the emptied days are no days of the watch, so the first
// normal day finds on the own app's name the apps that were there before the change.
TEST(AgentStoreChangeDays, TheNameWatchLeavesAChangesDaysOut) {
    DayLine sound = soundPlayDay();
    sound.checks = {{"name", "passed"}};
    DayLine changed = changedPlayDay();
    changed.checks = {{"name", "undecided (« panda »: search failed (formatChanged))"}};
    Case c{"Google Play's lists emptied for eight days", Store::googlePlay, false, true, false, {}, {}};
    for (int day = 0; day < 3; ++day)
        c.days.push_back({"recorded", sound});
    for (int day = 0; day < 8; ++day)
        c.days.push_back({"play-emptied", changed});
    c.days.push_back({"recorded", sound});
    runCase(c, prepareAnswers);
}

// One day of a case over Google Play's "us" storefront: its answers, what "us" leaves, and what
// Great Britain's "where am i", answering as recorded, leaves beside it.
struct StorefrontDay {
    std::string answers;
    DayLine us;
    std::string other;      // Great Britain's day value
    std::string otherSeal;  // and its seal
};

// The case run with Google Play tracked in "us" alone, then again with Great Britain tracked beside
// it: each storefront is judged by its own answers, so "us" reads the same both times.
void runBesideAnotherCountry(const std::string& what, const std::vector<StorefrontDay>& days,
                             bool alone = true) {
    Case one{what + ", one country", Store::googlePlay, false, false, false, {}, {}};
    Case two{what + ", beside Great Britain", Store::googlePlay, false, false, false, {}, {}};
    two.otherCountry = true;
    for (const StorefrontDay& day : days) {
        one.days.push_back({day.answers, day.us});
        DayLine beside = day.us;
        beside.finals["where am i gb"] = day.other;
        beside.seals["where am i gb"] = day.otherSeal;
        two.days.push_back({day.answers, beside});
    }
    if (alone)
        runCase(one, prepareAnswers);
    runCase(two, prepareAnswers);
}

// A storefront (a store and a country) is judged by its own answers: while Great Britain lists,
// every "us" phrase answering a featured card alone after listing more is held, and "us" lists
// emptied, an emptied phrase beside a card, or the store's no-results notice on every "us" phrase
// stop the host as they do with "us" tracked alone; Great Britain's pages read before the stop keep
// their ranks.
TEST(AgentStoreChangeDays, EachStorefrontIsJudgedByItsOwnAnswers) {
    DayLine cardsHeld =
        line({{"panda", "#1"}, {"panda (not listed)", "suspect"}, {"where am i", "#1"}},
             {{"panda", "complete"}, {"panda (not listed)", "suspect"}, {"where am i", "complete"}}, {},
             {{"emptyList:panda", "failed"}, {"emptyList:where am i", "failed"}});
    // The own app's card kept its rank: the day's value was read.
    DayLine ownCardStopped = changedPlayDay();
    ownCardStopped.finals["panda"] = "#1";
    ownCardStopped.seals["panda"] = "complete";
    runBesideAnotherCountry("every us phrase answered with its app's featured card alone, after a normal day",
                            {{"recorded", soundPlayDay(), "#2", "complete"},
                             {"play-own-cards", cardsHeld, "#2", "complete"},
                             {"play-own-cards", cardsHeld, "#2", "complete"},
                             {"recorded", soundPlayDay(), "#2", "complete"}});
    runBesideAnotherCountry("us lists emptied, the featured card kept, after a normal day",
                            {{"recorded", soundPlayDay(), "#2", "complete"},
                             {"play-emptied", changedPlayDay(), "#2", "complete"},
                             {"play-emptied", changedPlayDay(), "#2", "complete"},
                             {"recorded", soundPlayDay(), "#2", "complete"}});
    runBesideAnotherCountry("an emptied us phrase beside the own app's featured card, from the first day",
                            {{"own-card-where-emptied", ownCardStopped, "#2", "complete"},
                             {"own-card-where-emptied", ownCardStopped, "#2", "complete"},
                             {"recorded", soundPlayDay(), "#2", "complete"}});
    runBesideAnotherCountry("the no-results notice on every us phrase, from the first day",
                            {{"play-notices", changedPlayDay(), "#2", "complete"},
                             {"play-notices", changedPlayDay(), "#2", "complete"},
                             {"recorded", soundPlayDay(), "#2", "complete"}});
}

// What keeps its verdict with Great Britain beside "us": a card alone beside a listing "us" phrase
// ("not ranked (1)"), a first day's cards alone, a real drop in either country ("not ranked"); an
// "us" page refused for its language is no witness for the card beside it, and the App Store, which
// lists in every home, is none for Google Play.
TEST(AgentStoreChangeDays, AStorefrontsNeighboursKeepTheirVerdicts) {
    const DayLine cardBesideList =
        line({{"panda", "#1"}, {"panda (not listed)", "not ranked (1)"}, {"where am i", "#1"}},
             {{"panda", "complete"}, {"panda (not listed)", "complete"}, {"where am i", "complete"}});
    DayLine cardBesideDrop = cardBesideList;
    cardBesideDrop.finals["where am i"] = "not ranked (30)";
    DayLine cardBesideRefused =
        line({{"panda", "#1"}, {"panda (not listed)", "suspect"}, {"where am i", "failed invalidResponse"}},
             {{"panda", "complete"}, {"panda (not listed)", "suspect"}, {"where am i", "measuring"}}, {},
             {{"emptyList:panda", "failed"}});
    runBesideAnotherCountry("panda answered with its app's featured card alone, where am i listing",
                            {{"recorded", soundPlayDay(), "#2", "complete"},
                             {"panda-own-card", cardBesideList, "#2", "complete"},
                             {"panda-own-card", cardBesideList, "#2", "complete"}});
    runBesideAnotherCountry("every us phrase answered with its app's featured card alone, from the first day",
                            {{"play-own-cards", cardBesideList, "#2", "complete"},
                             {"play-own-cards", cardBesideList, "#2", "complete"},
                             {"recorded", soundPlayDay(), "#2", "complete"}});
    runBesideAnotherCountry("where am i's app gone from its us list beside panda's featured card alone",
                            {{"recorded", soundPlayDay(), "#2", "complete"},
                             {"own-card-where-dropped", cardBesideDrop, "#2", "complete"},
                             {"own-card-where-dropped", cardBesideDrop, "#2", "complete"}});
    runBesideAnotherCountry("panda's featured card alone beside where am i answered in German",
                            {{"recorded", soundPlayDay(), "#2", "complete"},
                             {"own-card-where-german", cardBesideRefused, "#2", "complete"},
                             {"own-card-where-german", cardBesideRefused, "#2", "complete"},
                             {"recorded", soundPlayDay(), "#2", "complete"}});
    runBesideAnotherCountry("where am i's app gone from Great Britain's list",
                            {{"recorded", soundPlayDay(), "#2", "complete"},
                             {"gb-where-dropped", soundPlayDay(), "not ranked (30)", "complete"},
                             {"recorded", soundPlayDay(), "#2", "complete"}},
                            false);
}

// A day that read a phrase's whole list keeps it: a featured card alone in the morning run (the
// phrase's real answer, a list beside it) and a list of 20 in the later runs make the other app
// "not ranked (30)", the widest list read, on a first day as after a normal one.
TEST(AgentStoreChangeDays, ADayKeepsTheWidestListItRead) {
    const DayLine cardThenList =
        line({{"panda", "#3"}, {"panda (not listed)", "not ranked (30)"}, {"where am i", "#1"}},
             {{"panda", "complete"}, {"panda (not listed)", "complete"}, {"where am i", "complete"}});
    const std::vector<Case> cases = {
        {"panda's card alone in the morning, then a list of 20, from the first day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"panda-own-card>panda-listed-20", cardThenList}, {"recorded", soundPlayDay()}}},
        {"panda's card alone in the morning, then a list of 20, after a normal day",
         Store::googlePlay,
         false,
         false,
         false,
         {},
         {{"recorded", soundPlayDay()},
          {"panda-own-card>panda-listed-20", cardThenList},
          {"recorded", soundPlayDay()}}},
    };
    for (const Case& c : cases)
        runCase(c, prepareAnswers);
}

// The name watch over a change that keeps the own app's card on its name: the stopped days' name
// pages are no days of the watch, though the check passes on the card, so the first normal day finds
// on the name the apps that were there before the change and raises nothing. A name page that listed
// in the morning, before a later run of the day stopped the host, stays the day's look.
TEST(AgentStoreChangeDays, TheNameWatchKeepsNoPageOfAStoppedDay) {
    DayLine sound = soundPlayDay();
    sound.checks = {{"name", "passed"}};
    sound.watch = "#3";
    DayLine changed = changedPlayDay();
    changed.finals["panda"] = "#1";
    changed.seals["panda"] = "complete";
    changed.checks = {{"name", "passed"}};
    changed.watch = "not searched";
    DayLine changedAfterMorning = soundPlayDay();
    changedAfterMorning.alerts = {"formatChanged " + playHost};
    changedAfterMorning.checks = {{"name", "passed"}};
    changedAfterMorning.watch = "#3";
    Case eight{"Google Play's lists emptied for eight days, the own app's card kept on its name",
               Store::googlePlay,
               false,
               true,
               false,
               {},
               {},
               true};
    for (int day = 0; day < 3; ++day)
        eight.days.push_back({"recorded", sound});
    for (int day = 0; day < 8; ++day)
        eight.days.push_back({"own-card-where-emptied", changed});
    eight.days.push_back({"recorded", sound});
    const Case afterMorning{"Google Play emptied from a day's second run, after three normal days",
                            Store::googlePlay,
                            false,
                            true,
                            false,
                            {},
                            {{"recorded", sound},
                             {"recorded", sound},
                             {"recorded", sound},
                             {"recorded>play-emptied", changedAfterMorning},
                             {"recorded", sound}},
                            true};
    for (const Case& c : {eight, afterMorning})
        runCase(c, prepareAnswers);
}

// A case of `store` over the home's phrases (one of each market when `small`) and trackings elsewhere.
Case storefrontsCase(std::string what, Store store, bool small, std::vector<Elsewhere> elsewhere,
                     std::vector<CaseDay> days) {
    Case c;
    c.what = std::move(what);
    c.store = store;
    c.small = small;
    c.elsewhere = std::move(elsewhere);
    c.days = std::move(days);
    return c;
}

const Elsewhere playGB{Store::googlePlay, "gb", "where am i", 1};
const Elsewhere playFR{Store::googlePlay, "fr", "where am i", 1};
const Elsewhere appStoreGB{Store::appStore, "gb", habit, 1};

// A sound day with these day values: every seal complete, no alert.
DayLine soundLine(std::map<std::string, std::string> finals, std::map<std::string, std::string> checks = {}) {
    std::map<std::string, std::string> seals;
    for (const auto& [key, value] : finals)
        seals[key] = "complete";
    return line(std::move(finals), std::move(seals), {}, std::move(checks));
}

// The day of `sound` recorded as changed: every phrase failed formatChanged, the host stopped with
// its alert.
DayLine changedLine(DayLine sound, const std::string& host) {
    for (auto& [key, value] : sound.finals)
        value = "failed formatChanged";
    for (auto& [key, value] : sound.seals)
        value = "stopped formatChanged";
    sound.alerts.insert("formatChanged " + host);
    return sound;
}

const std::map<std::string, std::string> appStoreChecks = {
    {"crosscheck", "undecided (web search unavailable)"},
    {"crosscheck gb", "undecided (web search unavailable)"}};

// A store changed in every storefront, however few phrases each holds, is a changed store: the host
// stops with its alert, as when the same phrases are in one country, and a storefront of too few
// phrases to stop alone fails with the rest rather than reading "not ranked". Neighbours: one
// storefront's emptied phrase while the others list is held as it would be alone. The App Store,
// which lists in every home, is no witness for Google Play, nor Google Play for it.
TEST(AgentStoreChangeDays, AStoreChangedInEveryStorefrontStopsItsHost) {
    const DayLine threeCountries = soundLine({{"panda", "#3"},
                                              {"panda (not listed)", "not ranked (30)"},
                                              {"where am i fr", "#2"},
                                              {"where am i gb", "#2"}});
    const DayLine threeChanged = changedLine(threeCountries, playHost);
    DayLine usEmptied = threeCountries;
    usEmptied.finals["panda"] = usEmptied.finals["panda (not listed)"] = "suspect";
    usEmptied.seals["panda"] = usEmptied.seals["panda (not listed)"] = "suspect";
    usEmptied.checks = {{"emptyList:panda", "failed"}};
    const DayLine twoStorefronts = soundLine({{habit, "#2"}, {habit + " gb", "#2"}}, appStoreChecks);
    const DayLine twoChanged = changedLine(twoStorefronts, appStoreHost);
    DayLine habitEmptied = twoStorefronts;
    habitEmptied.finals[habit] = "suspect";
    // One app tracks both: its seal tells its US phrase's day too.
    habitEmptied.seals = {{habit, "suspect"}, {habit + " gb", "suspect"}};
    habitEmptied.checks["emptyList:" + habit] = "failed";
    const DayLine playBesideGB = soundLine({{"panda", "#3"},
                                            {"panda (not listed)", "not ranked (30)"},
                                            {"where am i", "#1"},
                                            {"where am i gb", "#2"}});
    const DayLine appStoreBesideGB =
        soundLine({{habit, "#2"}, {photo, "#10"}, {habit + " gb", "#2"}}, appStoreChecks);
    // The storefront that listed keeps what it read, or its real drop, beside another one's stop.
    DayLine usStoppedBesideGB = changedLine(appStoreBesideGB, appStoreHost);
    usStoppedBesideGB.finals[habit + " gb"] = "#2";
    DayLine gbDropped = changedLine(playBesideGB, playHost);
    gbDropped.finals["where am i gb"] = "not ranked (30)";
    gbDropped.seals["where am i gb"] = "complete";
    const DayLine photoBesideGB =
        soundLine({{habit, "#2"}, {photo, "#10"}, {photo + " gb", "#10"}}, appStoreChecks);
    DayLine photoDropped = changedLine(photoBesideGB, appStoreHost);
    photoDropped.finals[photo + " gb"] = "not ranked (250)";
    runCases({
        storefrontsCase("Google Play: one phrase in each of the US, Great Britain and France, every list "
                        "emptied, from the first day",
                        Store::googlePlay, true, {playGB, playFR},
                        {{"play-everywhere-emptied", threeChanged},
                         {"play-everywhere-emptied", threeChanged},
                         {"recorded", threeCountries}}),
        storefrontsCase("Google Play: one phrase in each of the US, Great Britain and France, every list "
                        "emptied, after a normal day",
                        Store::googlePlay, true, {playGB, playFR},
                        {{"recorded", threeCountries},
                         {"play-everywhere-emptied", threeChanged},
                         {"recorded", threeCountries}}),
        storefrontsCase("Google Play: one phrase in each of the US, Great Britain and France, the "
                        "no-results notice everywhere, after a normal day",
                        Store::googlePlay, true, {playGB, playFR},
                        {{"recorded", threeCountries},
                         {"play-everywhere-notices", threeChanged},
                         {"recorded", threeCountries}}),
        storefrontsCase(
            "neighbour: Google Play's US phrase emptied while Great Britain and France list",
            Store::googlePlay, true, {playGB, playFR},
            {{"recorded", threeCountries}, {"panda-emptied", usEmptied}, {"recorded", threeCountries}}),
        storefrontsCase("the App Store: one phrase in each of the US and Great Britain, both emptied, "
                        "from the first day",
                        Store::appStore, true, {appStoreGB},
                        {{"appstore-everywhere-emptied", twoChanged},
                         {"appstore-everywhere-emptied", twoChanged},
                         {"recorded", twoStorefronts}}),
        storefrontsCase("the App Store: one phrase in each of the US and Great Britain, both emptied, "
                        "after a normal day",
                        Store::appStore, true, {appStoreGB},
                        {{"recorded", twoStorefronts},
                         {"appstore-everywhere-emptied", twoChanged},
                         {"recorded", twoStorefronts}}),
        storefrontsCase(
            "neighbour: the App Store's US phrase emptied while Great Britain lists", Store::appStore, true,
            {appStoreGB},
            {{"recorded", twoStorefronts}, {"habit-emptied", habitEmptied}, {"recorded", twoStorefronts}}),
        storefrontsCase(
            "Google Play: two phrases in the US and one in Great Britain, every list "
            "emptied, from the first day",
            Store::googlePlay, false, {playGB},
            {{"play-everywhere-emptied", changedLine(playBesideGB, playHost)}, {"recorded", playBesideGB}}),
        storefrontsCase("Google Play: two phrases in the US and one in Great Britain, every list "
                        "emptied, after a normal day",
                        Store::googlePlay, false, {playGB},
                        {{"recorded", playBesideGB},
                         {"play-everywhere-emptied", changedLine(playBesideGB, playHost)},
                         {"recorded", playBesideGB}}),
        storefrontsCase("neighbour: the App Store's US answers emptied while Great Britain lists",
                        Store::appStore, false, {appStoreGB},
                        {{"recorded", appStoreBesideGB},
                         {"all-emptied", usStoppedBesideGB},
                         {"recorded", appStoreBesideGB}}),
        storefrontsCase(
            "neighbour: Google Play's US lists emptied, Great Britain's app gone from its list",
            Store::googlePlay, false, {playGB},
            {{"recorded", playBesideGB}, {"play-emptied-gb-dropped", gbDropped}, {"recorded", playBesideGB}}),
        storefrontsCase(
            "neighbour: the App Store's US answers emptied, Great Britain's app gone from its list",
            Store::appStore, false, {{Store::appStore, "gb", photo, 9}},
            {{"recorded", photoBesideGB},
             {"all-emptied-gb-dropped", photoDropped},
             {"recorded", photoBesideGB}}),
        storefrontsCase("the App Store: two phrases in the US and one in Great Britain, every answer "
                        "emptied, after a normal day",
                        Store::appStore, false, {appStoreGB},
                        {{"recorded", appStoreBesideGB},
                         {"appstore-everywhere-emptied", changedLine(appStoreBesideGB, appStoreHost)},
                         {"recorded", appStoreBesideGB}}),
    });
}

// Unreadable pages count toward a change in their own storefront: one in each of two storefronts is
// no change (the listing phrases keep their ranks, the unreadable ones wait), two of one storefront
// are one on every day they last, whatever the order of the searches between them.
TEST(AgentStoreChangeDays, UnreadablePagesCountInTheirOwnStorefront) {
    const Elsewhere pandaGB{Store::googlePlay, "gb", "panda", 1};
    const DayLine play = soundLine({{"panda", "#3"},
                                    {"panda (not listed)", "not ranked (30)"},
                                    {"panda gb", "#2"},
                                    {"where am i", "#1"},
                                    {"where am i gb", "#2"}});
    DayLine oneEach = play;
    oneEach.finals["where am i"] = oneEach.finals["panda gb"] = "failed invalidResponse";
    oneEach.seals["where am i"] = oneEach.seals["panda gb"] = "measuring";
    // The last day is not closed yet: its phrases that never read have no day value.
    DayLine oneEachLast = oneEach;
    oneEachLast.finals["where am i"] = oneEachLast.finals["panda gb"] = "none";
    const DayLine gb = soundLine({{"panda gb", "#2"}, {"where am i gb", "#2"}});
    Case twoOfGB =
        storefrontsCase("Google Play: Great Britain's two phrases served in German, the US's two listing",
                        Store::googlePlay, false, {playGB, pandaGB},
                        {{"recorded", gb},
                         {"gb-german", changedLine(gb, playHost)},
                         {"gb-german", changedLine(gb, playHost)},
                         {"recorded", gb}});
    // The US's phrases searched before the stop keep their ranks and the others wait: which, the order
    // of the searches tells.
    twoOfGB.countries = {"gb"};
    const DayLine appStore =
        soundLine({{habit, "#2"}, {photo, "#10"}, {habit + " gb", "#2"}}, appStoreChecks);
    DayLine appStoreOneEach = appStore;
    appStoreOneEach.finals[photo] = appStoreOneEach.finals[habit + " gb"] = "failed invalidResponse";
    for (auto& [key, seal] : appStoreOneEach.seals)
        seal = "measuring";
    DayLine appStoreOneEachLast = appStoreOneEach;
    appStoreOneEachLast.finals[photo] = appStoreOneEachLast.finals[habit + " gb"] = "none";
    runCases({
        storefrontsCase("Google Play: the US's where am i and Great Britain's panda served in German",
                        Store::googlePlay, false, {playGB, pandaGB},
                        {{"recorded", play},
                         {"us-where-gb-panda-german", oneEach},
                         {"us-where-gb-panda-german", oneEach},
                         {"us-where-gb-panda-german", oneEachLast}}),
        twoOfGB,
        storefrontsCase("the App Store: photo editor answered for another term, Great Britain answered "
                        "for the US storefront",
                        Store::appStore, false, {appStoreGB},
                        {{"recorded", appStore},
                         {"photo-other-term-gb-foreign", appStoreOneEach},
                         {"photo-other-term-gb-foreign", appStoreOneEachLast}}),
    });
}

// A storefront reads alike in every run of a day: its name page that listed in the morning, not
// searched again once its check passed, stays the witness of a phrase still answering the featured
// card alone it answered then. Neighbours: without a name check there, the card is held; a phrase
// that listed in the morning and answers a card alone later is held.
TEST(AgentStoreChangeDays, AStorefrontReadsAlikeInEveryRunOfADay) {
    const Elsewhere gps{Store::googlePlay, "gb", "gps tracker", 2, "panda"};
    const std::map<std::string, std::string> names = {{"name", "passed"}, {"name gb", "passed"}};
    const DayLine sound = soundLine(
        {{"gps tracker gb", "#3"}, {"panda", "#3"}, {"panda (not listed)", "not ranked (30)"}}, names);
    DayLine cardRead = sound;
    cardRead.finals["gps tracker gb"] = "not ranked (1)";
    DayLine soundAlone = sound;
    soundAlone.checks.clear();
    DayLine cardHeld = soundAlone;
    cardHeld.finals["gps tracker gb"] = "suspect";
    // One app tracks both phrases: its seal tells its held phrase's day.
    cardHeld.seals["gps tracker gb"] = cardHeld.seals["panda"] = "suspect";
    cardHeld.checks = {{"emptyList:gps tracker gb", "failed"}};
    DayLine cardHeldAfterMorning = cardHeld;
    cardHeldAfterMorning.checks.insert(names.begin(), names.end());
    std::vector<Case> cases = {
        storefrontsCase(
            "Great Britain's gps tracker answering a rival's card alone, the own app's name "
            "listing there, after a normal day",
            Store::googlePlay, true, {gps},
            {{"recorded", sound}, {"gb-gps-card", cardRead}, {"gb-gps-card", cardRead}, {"recorded", sound}}),
        storefrontsCase("Great Britain's gps tracker answering a rival's card alone, the own app's name "
                        "listing there, from the first day",
                        Store::googlePlay, true, {gps}, {{"gb-gps-card", cardRead}, {"recorded", sound}}),
        storefrontsCase("neighbour: Great Britain's gps tracker answering a rival's card alone, no name "
                        "check there, after a normal day",
                        Store::googlePlay, true, {gps},
                        {{"recorded", soundAlone}, {"gb-gps-card", cardHeld}, {"recorded", soundAlone}}),
        storefrontsCase(
            "neighbour: Great Britain's gps tracker listing in the morning, a rival's card "
            "alone from the second run",
            Store::googlePlay, true, {gps},
            {{"recorded", sound}, {"recorded>gb-gps-card", cardHeldAfterMorning}, {"recorded", sound}}),
    };
    for (size_t index : {0, 1, 3})
        cases[index].ownApp = true;
    runCases(cases);
}

// A stop drops no name page of a storefront that listed, nor a page read in a run before the change:
// Great Britain's rows stay while the US's lists are emptied, and so do the US's morning rows.
TEST(AgentStoreChangeDays, AStopKeepsTheNamePagesOfWhatListed) {
    const Elsewhere pandaGB{Store::googlePlay, "gb", "panda", 2};
    DayLine sound = soundLine({{"panda", "#3"},
                               {"panda (not listed)", "not ranked (30)"},
                               {"panda gb", "#3"},
                               {"where am i", "#1"},
                               {"where am i gb", "#2"}},
                              {{"name", "passed"}, {"name gb", "passed"}});
    sound.watch = "gb #3, us #3";
    DayLine afterMorning = sound;
    afterMorning.alerts = {"formatChanged " + playHost};
    DayLine usChanged = changedLine(sound, playHost);
    usChanged.finals["panda gb"] = "#3";
    usChanged.finals["where am i gb"] = "#2";
    usChanged.seals["where am i gb"] = "complete";
    usChanged.checks["name"] = "undecided (\u00AB panda \u00BB: search failed (formatChanged))";
    usChanged.watch = "gb #3, us not searched";
    std::vector<Case> cases = {
        storefrontsCase("the own app on panda in the US and Great Britain, the US emptied from the day's "
                        "second run, after a normal day",
                        Store::googlePlay, false, {playGB, pandaGB},
                        {{"recorded", sound}, {"recorded>play-emptied", afterMorning}, {"recorded", sound}}),
        storefrontsCase(
            "the own app on panda in the US and Great Britain, the US emptied, from the first day",
            Store::googlePlay, false, {playGB, pandaGB}, {{"play-emptied", usChanged}, {"recorded", sound}}),
    };
    for (Case& c : cases) {
        c.ownApp = true;
        c.watch = true;
    }
    runCases(cases);
}

}  // namespace AgentStoreChangeDaysTests
