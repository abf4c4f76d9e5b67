#pragma once
// The day's things to watch of one app, in the order the overview shows them: its alerts (urgent
// ones first, then today's), the competitors that passed it, the terms the store corrects, the
// listing experiments still followed, and the measurements that failed the day before. Pure.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelModels/Shared/AttentionItem.h"

namespace quorvel {

struct Alert;
struct ExperimentProgress;
struct TodayModel;

namespace AttentionItems {

// The phrase a keyword text and a country code open, if any.
using KeywordLookup =
    std::function<std::optional<int64_t>(const std::string& keyword, const std::string& country)>;

// The quotation marks whose insides are emphasised: opening and closing.
inline const std::vector<std::pair<std::string_view, std::string_view>> quotes = {{"\u201C", "\u201D"},
                                                                                  {"\u00AB", "\u00BB"}};

std::vector<AttentionItem> items(const TodayModel& today, const KeywordLookup& keyword);
// The text in runs: the names (case-sensitive, earliest first) and the insides of matched quotation
// marks strong, the marks themselves left out.
std::vector<AttentionItem::Run> emphasised(std::string_view text, const std::vector<std::string>& names);
std::string alertDetail(const Alert& alert);
std::string experimentDetail(const ExperimentProgress& progress);

}  // namespace AttentionItems

}  // namespace quorvel
