// Each store reader on its recorded answers, against simdjson's bare parse of the same JSON bytes (the
// least a reading can cost) and against nlohmann's bare parse of them (what the readers parsed with
// before, a lower bound of their old reading), all timed in this one run.
//   target: ours within 1.5x of the bare simdjson parse, and at least 5x faster than the old read, for
//   the lookups, the App Store search answer and the Play search pages; the details page read (parse,
//   face and description of one page) at least 3x faster than the old read, which parsed the page's
//   block three times.
#include <cstdio>
#include <string>
#include <string_view>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsPopularity.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"
#include "Ratios.h"

using namespace quorvel;
using benchratios::fixture;

namespace {

template <typename T>
void keep(T&& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

// The "ds:N" block of a Play page, found with plain searches the way the reader finds it.
std::string_view block(std::string_view page, std::string_view key) {
    const std::string opening = "AF_initDataCallback({key: '" + std::string(key) + "'";
    size_t start = page.find(opening);
    start = page.find("data:", start + opening.size()) + 5;
    const size_t end = page.find(", sideChannel: {}});</script>", start);
    return page.substr(start, end - start);
}

void jsonReader(const char* label, const std::string& bytes, const std::function<void()>& read, double within,
                double faster) {
    benchratios::report(
        label, read, [&] { benchratios::simdjsonParse(bytes); }, [&] { benchratios::nlohmannParse(bytes); },
        within, faster);
}

void pageReader(const char* label, const std::string& page, std::string_view key, int parses,
                const std::function<void()>& read, double within, double faster) {
    const std::string_view json = block(page, key);
    benchratios::report(
        label, read,
        [&] {
            keep(block(page, key));
            benchratios::simdjsonParse(json);
        },
        [&] {
            for (int i = 0; i < parses; ++i) {
                keep(block(page, key));
                benchratios::nlohmannParse(json);
            }
        },
        within, faster);
}

// A backup service results page of `count` results, each with 30 ids (none was recorded).
std::string backupPage(int count) {
    std::string page = R"({"results":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            page += ',';
        page +=
            R"({"store":"googlePlay","term":"photo editor )" + std::to_string(i) +
            R"(","country":"us","language":"en","measuredAt":"2024-05-01T09:30:00.250Z","sample":0,"ids":[)";
        for (int id = 0; id < 30; ++id)
            page += (id > 0 ? ",\"com.example.app" : "\"com.example.app") + std::to_string(id) + "\"";
        page += R"(],"total":250,"corrected":null,"source":"network"})";
    }
    return page + R"(],"next":"abc","complete":true})";
}

// An Apple Ads popularity answer of `count` rows (none was recorded).
std::string popularityAnswer(int count) {
    std::string answer = R"({"result":{"rows":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            answer += ',';
        answer += R"({"searchTerm":"notes )" + std::to_string(i) +
                  R"(","countryOrRegion":"US","week":"2024-04-28","searchPopularity1to100":40,)"
                  R"("searchPopularityInGenre":35,"rankInGenre":3,"searchPopularity1to5":2})";
    }
    return answer + "]}}";
}

// The developer-account and backup readers parsed into the insertion-ordered tree before.
void orderedReader(const char* label, const std::string& bytes, const std::function<void()>& read) {
    benchratios::report(
        label, read, [&] { benchratios::simdjsonParse(bytes); }, [&] { keep(parseJSON(bytes)); }, 0, 0);
}

}  // namespace

int main() {
    const std::string hkLookup = fixture("stores/appstore-lookup/hk-lookup-2018.json");
    const std::string macLookup = fixture("stores/appstore-lookup/mac-slack-lookup-2018.json");
    const std::string chart = fixture("stores/appstore-charts/hk-topfree-limit1-2018.json");
    const std::string native = fixture("appstore-native/search-250.json");
    const std::string panda = fixture("stores/play-search/panda-en-us-2026.html");
    const std::string whereAmI = fixture("stores/play-search/where-am-i-en-us-2026.html");
    const std::string translate = fixture("stores/play-details/google-translate-en-us-2026.html");
    const std::string minecraft = fixture("stores/play-details/minecraft-en-us-2026.html");
    const std::string suggest = fixture("stores/play-autocomplete/pand-en-us-2026.txt");

    std::printf("median of 200 interleaved rounds; old = nlohmann's bare parse of the same bytes\n");
    jsonReader(
        "iTunes lookup hk", hkLookup, [&] { keep(ITunesLookup::parse(hkLookup)); }, 1.5, 5);
    jsonReader(
        "iTunes lookup mac", macLookup, [&] { keep(ITunesLookup::parse(macLookup)); }, 1.5, 5);
    jsonReader(
        "App Store search, 250 results", native,
        [&] { keep(AppStoreNativeSearch::parse(native, "photo editor", std::string("143441"))); }, 1.5, 5);
    jsonReader(
        "App Store chart feed", chart, [&] { keep(AppStoreCharts::parse(chart)); }, 0, 0);
    pageReader(
        "Play search page \"panda\"", panda, "ds:4", 1, [&] { keep(PlaySearch::parse(panda, "panda")); }, 1.5,
        5);
    pageReader(
        "Play search page \"where am i\"", whereAmI, "ds:4", 1,
        [&] { keep(PlaySearch::parse(whereAmI, "where am i")); }, 1.5, 5);
    // The old details read parsed the block once for each of the three readings.
    pageReader(
        "Play details translate (3 readings)", translate, "ds:5", 3,
        [&] {
            const PlayDetails::Page page(translate);
            keep(page.parse());
            keep(page.face());
            keep(page.description());
        },
        0, 3);
    pageReader(
        "Play details minecraft (3 readings)", minecraft, "ds:5", 3,
        [&] {
            const PlayDetails::Page page(minecraft);
            keep(page.parse());
            keep(page.face());
            keep(page.description());
        },
        0, 3);
    std::printf("(the tree alone: AnswerJSON::parse against simdjson's bare parse; old = nlohmann's)\n");
    const std::pair<const char*, std::string_view> trees[] = {
        {"tree of lookup hk", hkLookup},
        {"tree of App Store search", native},
        {"tree of Play search \"panda\" block", block(panda, "ds:4")},
        {"tree of Play details minecraft block", block(minecraft, "ds:5")},
    };
    for (const auto& [label, bytes] : trees) {
        const std::string copy(bytes);
        jsonReader(
            label, copy, [&] { keep(AnswerJSON::parse(copy)); }, 1.5, 5);
    }
    std::printf("(old = the insertion-ordered tree's bare parse; made-up answers, for information)\n");
    const std::string backup = backupPage(200);
    orderedReader("Backup results page, 200 results", backup,
                  [&] { keep(BackupClient::decodePage(backup)); });
    const std::string popularity = popularityAnswer(1000);
    orderedReader("Apple Ads popularity, 1,000 rows", popularity,
                  [&] { keep(AppleAdsPopularity::parse(popularity)); });
    std::printf("(Play suggest answers hold JSON inside JSON texts; read for information)\n");
    benchratios::report(
        "Play suggest \"pand\"", [&] { keep(PlaySuggest::parse(suggest)); },
        [&] { keep(PlaySuggest::parse(suggest)); }, [&] { keep(PlaySuggest::parse(suggest)); }, 0, 0);
    return 0;
}
