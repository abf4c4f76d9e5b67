#pragma once
// The switch of the measurement backup service, kept in the per-user preferences file under
// "backup.enabled": on when absent or "1", off for any other text, and off while the file exists but
// cannot be read (Linux::switchOn): the user may have switched it off there.
#include <string_view>

namespace quorvel::BackupSetting {

inline constexpr std::string_view key = "backup.enabled";

// Read anew on every call, so a change made by another program is seen at once.
bool enabled();
// Whether a start anew over a damaged preferences file switched it off, as the file no longer
// showed it, and the user has not set it since.
bool wasReset();
// Writes "1" or "0" under the preferences lock.
void set(bool on);

}  // namespace quorvel::BackupSetting
