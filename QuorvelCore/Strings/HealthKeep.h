#pragma once
// The texts of the agent's daily keeping of the data (backup, raw archive) and of the notice that
// a measurement failed.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Health {

// The day's backup of the database could not be made, with the error's text.
std::string backupFailed(std::string_view why);
// Old raw answers could not be removed, with the error's text.
std::string archiveNotPruned(std::string_view why);
// `count` raw answers were not kept today, and the last reason.
std::string archiveFailed(int64_t count, std::string_view why);
// The body of the failed-measurement notice: "Measuring failed: <why>. Keldra tries again within 2 hours."
std::string failureNote(std::string_view why);

}  // namespace quorvel::Strings::Health
