#pragma once
// The texts of the day's measurement seal (Seal::text); a seal whose run failed is Strings::Health's.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Seal {

// "no missing day".
std::string noMissingDay();
// "1 missing day in 7 days", "3 missing days in 7 days".
std::string missingDays(int64_t count);
// "Measurement complete at " and the clock text.
std::string complete(std::string_view at);
// "1 search today", "1,234 searches today" (grouped).
std::string searches(int64_t count);
// "1 check passed", "2 checks passed".
std::string checks(int64_t count);
// "Measuring · 3 waiting".
std::string measuring(int64_t waiting);
// "1 failure", "2 failures".
std::string failures(int64_t count);
// "Suspect measurement".
std::string suspect();
// What the store did, for interrupted(): it changed its format or answered something unreadable,
// it refused the searches, or anything else.
std::string unreadablePages();
std::string blocksSearches();
std::string stoppedAnswering();
// "Measuring stopped · " + store (Strings::storeName) + " " + what + " · resumes tomorrow".
std::string interrupted(std::string_view store, std::string_view what);
// "No measurement yet today".
std::string noMeasureYet();

}  // namespace quorvel::Strings::Seal
