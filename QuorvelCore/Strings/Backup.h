#pragma once
// The texts of the measurement backup service's failures, for Strings::Errors::plain.
#include <string>

#include "QuorvelCore/Backups/BackupClient.h"

namespace quorvel::Strings::Backup {

// "the backup service refused (status <n>)", "no access to the backup service", "the backup
// service’s answer couldn’t be read".
std::string failure(const BackupClient::Failure& failure);

}  // namespace quorvel::Strings::Backup
