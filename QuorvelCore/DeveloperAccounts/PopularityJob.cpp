/*
 * Asks Apple Ads once per complete week for the popularity of the tracked terms and keeps the
 * answer in the database. run reads the week and refusal settings, builds country groups from the
 * tracked markets, hands them to the client and then writes rows, refusals and week in that order.
 * Refusals turns the refusal setting into a set of countries and back.
 */
#include "QuorvelCore/DeveloperAccounts/PopularityJob.h"

#include <vector>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsClient.h"
#include "QuorvelCore/Records/Common/StorefrontTable.h"

namespace quorvel::PopularityJob {

namespace {

constexpr const char* weekSetting = "popularity.week";
constexpr const char* refusedSetting = "popularity.refused";
constexpr size_t groupSize = 10;

}  // namespace

Refusals::Refusals(const std::optional<std::string>& stored) {
    const std::string text = stored.value_or("");
    const size_t bar = text.find('|');
    // The bar needs text on both sides: "|ae", or a day followed by a bare bar, leaves week and
    // countries empty.
    if (bar == std::string::npos || bar == 0 || bar + 1 == text.size())
        return;
    const std::optional<Day> day = Day::parse(std::string_view(text).substr(0, bar));
    if (!day)
        return;
    week = day;
    for (std::string& country : nonEmptyPieces(std::string_view(text).substr(bar + 1), ','))
        countries.insert(std::move(country));
}

std::string Refusals::text() const {
    std::string out = week ? week->string() : "";
    out += "|";
    bool first = true;
    for (const std::string& country : countries) {
        out += (first ? "" : ",") + country;
        first = false;
    }
    return out;
}

std::set<std::string> Refusals::inForce(Day start) const {
    // The limit is exclusive: a country refused in one week is held back for the next eleven, and
    // a week starting exactly 84 days later may ask for it again.
    if (!week || !(start < week->adding(holdBackDays)))
        return {};
    return countries;
}

int64_t run(const QuorvelDatabase& db, const AppleAdsClient& client, Day today) {
    const AppleAdsPopularity::Week week = AppleAdsPopularity::lastCompleteWeek(today);
    const std::string key = week.start.string();
    if (SettingStore::setting(db, weekSetting) == key)
        return 0;

    std::set<std::string> countries;
    std::set<std::string> terms;
    for (const TrackingRow& row : db.trackings()) {
        const Market& market = row.phrase.market;
        if (market.store != Store::appStore && market.store != Store::iPad)
            continue;
        countries.insert(market.country);
        terms.insert(row.phrase.text);
    }
    if (terms.empty())
        return 0;

    const Refusals refusals(SettingStore::setting(db, refusedSetting));
    const std::set<std::string> heldBack = refusals.inForce(week.start);
    const std::set<std::string>& first = StorefrontTable::firstCountries();

    // Group 0 is reserved for the first countries, whatever their number, and a refusal does not
    // keep a country out of it. The others fill groups of ten from index 1: 23 of them give 10, 10
    // and 3.
    std::vector<std::vector<std::string>> groups(1);
    for (const std::string& country : countries) {
        if (first.contains(country)) {
            groups[0].push_back(country);
        } else if (!heldBack.contains(country)) {
            if (groups.size() == 1 || groups.back().size() == groupSize)
                groups.emplace_back();
            groups.back().push_back(country);
        }
    }

    AppleAdsClient::Answer answer =
        client.popularity(std::vector<std::string>(terms.begin(), terms.end()), groups, week);
    for (PopularityRow& row : answer.rows) {
        if (row.week.empty())
            row.week = key;
    }
    PopularityStore::savePopularity(db, answer.rows, client.now());
    if (!answer.refused.empty()) {
        // Countries still held back are stored again with the new ones under this week's start, so
        // their twelve weeks begin anew.
        std::set<std::string> kept = heldBack;
        kept.insert(answer.refused.begin(), answer.refused.end());
        SettingStore::setSetting(db, refusedSetting, Refusals(week.start, kept).text());
    }
    // Written last: a throw in a step above leaves the week open, and the next run asks for it
    // again.
    SettingStore::setSetting(db, weekSetting, key);
    return static_cast<int64_t>(answer.rows.size());
}

}  // namespace quorvel::PopularityJob
