#include "QuorvelCore/DeveloperAccounts/AppleAdsPopularity.h"

#include <fmt/format.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsAuth.h"
#include "QuorvelCore/Vocabulary/StoreHosts.h"

namespace quorvel::AppleAdsPopularity {

namespace {

std::string api() {
    return "https://" + std::string(StoreHosts::appleSearchAdsAPI);
}

std::string dayText(const Day& day) {
    return fmt::format("{:04d}-{:02d}-{:02d}", day.year, day.month, day.day);
}

std::optional<int64_t> integer(const JSON& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<int64_t>();
}

}  // namespace

Week lastCompleteWeek(Day before) {
    // 1970-01-04 was a Sunday; the weekday counts 1 for Sunday up to 7 for Saturday.
    const Instant noon =
        Calendar::utc().instant(CivilTime{before.year, before.month, before.day, 12, 0, 0, 0});
    const int64_t days = std::chrono::floor<std::chrono::days>(noon).time_since_epoch().count();
    const int64_t weekday = ((days - 3) % 7 + 7) % 7 + 1;
    const Day end = before.adding(-weekday);
    return Week{end.adding(-6), end};
}

HTTPRequest aclsRequest(const std::string& token) {
    return HTTPRequest{api() + "/v1/acls", "GET", {{"Authorization", "Bearer " + token}}, std::nullopt};
}

int64_t parseAdAccount(std::string_view body) {
    try {
        const JSON answer = parseJSON(body);
        const JSON* result = answer.is_object() && answer.contains("result") ? &answer["result"] : nullptr;
        const JSON* acls =
            result && result->is_object() && result->contains("acls") ? &(*result)["acls"] : nullptr;
        if (acls && acls->is_array() && !acls->empty() && acls->front().is_object()) {
            const JSON& first = acls->front();
            const auto account = first.find("adAccount");
            if (account != first.end() && account->is_object()) {
                if (std::optional<int64_t> id = integer(*account, "id"))
                    return *id;
            }
        }
    } catch (const JSONError&) {
    }
    throw AppleAdsAuth::Failure::noAdAccount();
}

HTTPRequest request(const std::string& token, int64_t adAccountID, const std::vector<std::string>& terms,
                    const std::vector<std::string>& countries, const Week& week) {
    JSON upper = JSON::array();
    for (const std::string& country : countries)
        upper.push_back(uppercased(country));
    const JSON body = {
        {"filters", JSON::array({{{"field", "countryOrRegion"}, {"operator", "IN"}, {"value", upper}},
                                 {{"field", "searchTerm"}, {"operator", "IN"}, {"value", terms}}})},
        {"timeRange",
         {{"start", dayText(week.start)}, {"end", dayText(week.end)}, {"granularity", "WEEKLY_SUN_SAT"}}},
        {"fields", JSON::array({"rankInGenre", "searchPopularityInGenre", "searchPopularity1to100",
                                "searchPopularity1to5"})},
        {"pagination", {{"offset", 0}, {"pageSize", 10000}}},
    };
    return HTTPRequest{api() + "/v1/insights/apps/search-term-popularity/query",
                       "POST",
                       {{"Authorization", "Bearer " + token},
                        {"X-AP-Context", "adAccountId=" + std::to_string(adAccountID)},
                        {"Content-Type", "application/json"}},
                       writeJSON(body, JSONStyle::sortedKeys())};
}

std::vector<PopularityRow> parse(std::string_view body) {
    JSON answer;
    try {
        answer = parseJSON(body);
    } catch (const JSONError&) {
        throw ParseError::malformed("not JSON");
    }
    if (!answer.is_object())
        throw ParseError::missing("root");
    const auto result = answer.find("result");
    if (result == answer.end() || !result->is_object())
        throw ParseError::missing("result");
    const auto rows = result->find("rows");
    if (rows == result->end() || !rows->is_array())
        throw ParseError::missing("result.rows");

    std::vector<PopularityRow> out;
    for (const JSON& element : *rows) {
        if (!element.is_object())
            continue;
        const auto term = element.find("searchTerm");
        const auto country = element.find("countryOrRegion");
        const std::optional<int64_t> popularity = integer(element, "searchPopularity1to100");
        if (term == element.end() || !term->is_string() || country == element.end() ||
            !country->is_string() || !popularity)
            continue;
        PopularityRow row;
        row.term = term->get<std::string>();
        row.country = lowercased(country->get<std::string>());
        row.popularity = *popularity;
        if (const auto week = element.find("week"); week != element.end() && week->is_string())
            row.week = week->get<std::string>();
        row.inGenre = integer(element, "searchPopularityInGenre");
        row.rankInGenre = integer(element, "rankInGenre");
        row.tier = integer(element, "searchPopularity1to5");
        out.push_back(std::move(row));
    }
    if (!rows->empty() && out.empty())
        throw ParseError::malformed("result.rows: none reads");
    return out;
}

}  // namespace quorvel::AppleAdsPopularity
