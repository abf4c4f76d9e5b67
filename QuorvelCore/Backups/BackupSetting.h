#pragma once
// The switch of the measurement backup service, kept in the per-user preferences file under
// "backup.enabled": on when absent or the text "1", off for any other value, and off while the file
// exists but cannot be read (Linux::switchOn): the user may have switched it off there. What is
// known of it is told apart from what is not (read): only a switch the user is known to have turned
// off withdraws what was sent.
#include <optional>
#include <string_view>

namespace quorvel::BackupSetting {

inline constexpr std::string_view key = "backup.enabled";

// Read anew on every call, so a change made by another program is seen at once.
bool enabled();
// The switch as the user left it (Linux::switchRead): on, off, or nothing when the file cannot be
// read or is damaged or gone, or the switch was written off for the user (wasReset). Read anew on every
// call.
std::optional<bool> read();
// Whether a start anew over a damaged or missing preferences file switched it off, as the file no
// longer showed it, and the user has not set it since.
bool wasReset();
// Whether that start anew was over a file that was gone, not damaged.
bool wasResetAsGone();
// Writes "1" or "0" under the preferences lock.
void set(bool on);

}  // namespace quorvel::BackupSetting
