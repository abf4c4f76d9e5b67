#pragma once
// The texts of the measurement backup service's failures, for Strings::Errors::plain.
#include <string>

#include "QuorvelCore/Records/Backups/BackupFailure.h"

namespace quorvel::Strings::Backup {

// "the backup service refused (status <n>)", "no access to the backup service", "the backup
// service’s answer couldn’t be read", "the backup service’s stored token can’t be read, so the service
// isn’t used".
std::string failure(const BackupFailure& failure);

// The notice of a stored token that can't be read: "The backup service’s stored token can’t be read,
// so missed days aren’t taken back from the service."
std::string tokenNotice();

}  // namespace quorvel::Strings::Backup
