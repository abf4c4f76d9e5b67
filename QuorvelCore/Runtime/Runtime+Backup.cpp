// The process's one measurement-backup client.
#include <utility>

#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Runtime/Secrets/ServiceToken.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Base/Version.h"

namespace quorvel {

namespace {

constexpr double backupRequestTimeout = 60;
constexpr double backupResourceTimeout = 240;

}  // namespace

std::shared_ptr<BackupSync> BackupStore::sync() {
    std::lock_guard guard(lock_);
    if (!made_) {
        BackupClient client(serviceToken, MachineCode::current(),
                            transports_(backupRequestTimeout, backupResourceTimeout),
                            Quorvel::version);
        made_ = std::make_shared<BackupSync>(std::move(client), Calendar::current().timeZoneID,
                                             [] { return BackupSetting::enabled(); },
                                             std::make_shared<Contributions>());
    }
    return made_;
}

}  // namespace quorvel
