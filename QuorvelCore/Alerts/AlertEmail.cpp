/*
 * Turns the payload of an alert e-mail into the JSON object that is sent. The variant's current
 * alternative decides both the "kind" text and the members written, so the two visits must cover
 * the same types. Limits, clamping and lower-casing are applied while writing and leave the
 * payload as it was. summary prepares a daily summary that already keeps to the line limit.
 */
#include "QuorvelCore/Alerts/AlertEmail.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

namespace {

// Joins several lambdas into one overloaded callable, from which std::visit picks by the payload's
// type. An alternative without a matching lambda does not compile, so a new payload type has to be
// handled in both visits.
template <class... Cases>
struct Visit : Cases... {
    using Cases::operator()...;
};
// Lets Visit{...} deduce its base types from the lambdas, whose types cannot be written out.
template <class... Cases>
Visit(Cases...) -> Visit<Cases...>;

// An absent rank becomes an explicit null, so "from" and "to" are present in each summary line.
JSON orNullNumber(const std::optional<int64_t>& value) {
    return value ? JSON(*value) : JSON(nullptr);
}

}  // namespace

std::string_view storedValue(AlertEmail::Problem problem) {
    return problem == AlertEmail::Problem::blocked ? "blocked" : "not_answering";
}

// The inverse of storedValue. The match is exact and case matters: "Blocked" gives nothing.
std::optional<AlertEmail::Problem> parseAlertEmailProblem(std::string_view text) {
    if (text == "blocked")
        return AlertEmail::Problem::blocked;
    if (text == "not_answering")
        return AlertEmail::Problem::notAnswering;
    return std::nullopt;
}

std::string_view AlertEmail::kind() const {
    return std::visit(
        Visit{
            [](const StoreProblem&) { return std::string_view("store_problem"); },
            [](const DailySummary&) { return std::string_view("daily_summary"); },
            [](const RivalListingChanged&) { return std::string_view("rival_listing_changed"); },
            [](const NameIntruder&) { return std::string_view("name_intruder"); },
            [](const BetterKeywords&) { return std::string_view("better_keywords"); },
        },
        payload);
}

JSON AlertEmail::object() const {
    JSON json = JSON::object();
    json["kind"] = std::string(kind());
    std::visit(Visit{
                   [&](const StoreProblem& p) {
                       json["store"] = std::string(storedValue(p.store));
                       json["problem"] = std::string(storedValue(p.problem));
                   },
                   [&](const DailySummary& p) {
                       JSON lines = JSON::array();
                       // Applies the limit here as well, because a DailySummary can be built
                       // directly with more lines than summary would keep.
                       const size_t shown = std::min<size_t>(p.lines.size(), summaryLines);
                       for (size_t i = 0; i < shown; ++i) {
                           const Move& move = p.lines[i];
                           JSON line = JSON::object();
                           line["app"] = move.app;
                           line["keyword"] = move.keyword;
                           line["country"] = lowercased(move.country);
                           line["from"] = orNullNumber(move.from);
                           line["to"] = orNullNumber(move.to);
                           lines.push_back(std::move(line));
                       }
                       json["lines"] = std::move(lines);
                       // Adds the lines cut here to those the payload already counted. With 12
                       // lines and more = 3 it is 3 + 2 = 5; a payload from summary has nothing
                       // cut here, so its own count passes unchanged.
                       const int64_t more = p.more + static_cast<int64_t>(p.lines.size() - shown);
                       if (more > 0)
                           json["more"] = more;
                   },
                   [&](const RivalListingChanged& p) {
                       json["competitor"] = p.competitor;
                       json["field"] = std::string(storedValue(p.field));
                       // Written even when there are no countries, as an empty array.
                       JSON countries = JSON::array();
                       for (const std::string& country : p.countries)
                           countries.push_back(lowercased(country));
                       json["countries"] = std::move(countries);
                       putOptional(json, "old", p.old);
                       putOptional(json, "new", p.changed);
                   },
                   [&](const NameIntruder& p) {
                       json["intruder"] = p.intruder;
                       json["app"] = p.app;
                       json["country"] = lowercased(p.country);
                       json["intruder_rank"] = p.intruderRank;
                       putOptional(json, "app_rank", p.appRank);
                   },
                   [&](const BetterKeywords& p) {
                       json["app"] = p.app;
                       JSON keywords = JSON::array();
                       // Finds past the limit are dropped without a count, unlike the summary's
                       // lines; the payload's order decides which stay.
                       const size_t shown = std::min<size_t>(p.keywords.size(), keywordsAtMost);
                       for (size_t i = 0; i < shown; ++i) {
                           const Find& find = p.keywords[i];
                           JSON item = JSON::object();
                           item["phrase"] = find.phrase;
                           // Figures outside the range are pulled to its nearest end: 130 is sent
                           // as 100 and -4 as 0.
                           item["popularity"] = std::clamp<int64_t>(find.popularity, 0, 100);
                           item["difficulty"] = std::clamp<int64_t>(find.difficulty, 0, 100);
                           item["country"] = lowercased(find.country);
                           keywords.push_back(std::move(item));
                       }
                       json["keywords"] = std::move(keywords);
                   },
               },
               payload);
    return json;
}

// Nothing is sorted here, so the caller's order decides which moves are listed and which are only
// counted.
std::optional<AlertEmail> AlertEmail::summary(const std::vector<Move>& moves) {
    if (moves.empty())
        return std::nullopt;
    const size_t shown = std::min<size_t>(moves.size(), summaryLines);
    // The bound taken above keeps the end iterator inside the vector when there are fewer moves
    // than the limit.
    std::vector<Move> lines(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(shown));
    // The remainder goes into "more": 12 moves give 10 lines and 2, while 4 moves give 4 lines and
    // 0, which object() then leaves out.
    return AlertEmail{DailySummary{std::move(lines), static_cast<int64_t>(moves.size() - shown)}};
}

}  // namespace quorvel
