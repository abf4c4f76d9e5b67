// The process's one measurement-backup client.
#include <utility>

#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Base/MachineCode.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"

namespace quorvel {

namespace {

constexpr double backupRequestTimeout = 60;
constexpr double backupResourceTimeout = 240;

// The service's bearer token is the user's to configure: it lives sealed in the secret store, never
// in the program. None stored means no backup; one stored that does not open is a fault the sync
// tells the user of.
std::optional<std::string> storedBackupToken() {
    try {
        return Keychain::get(RuntimeSettings::backupTokenAccount);
    } catch (const Keychain::Failure&) {
        throw BackupClient::Failure::unreadableToken();
    }
}

}  // namespace

std::shared_ptr<BackupSync> BackupStore::sync() {
    std::lock_guard guard(lock_);
    if (!made_) {
        BackupClient client(storedBackupToken, MachineCode::current(),
                            transports_(backupRequestTimeout, backupResourceTimeout), Quorvel::version);
        made_ = std::make_shared<BackupSync>(
            std::move(client), Calendar::current().timeZoneID, [] { return BackupSetting::read(); },
            std::make_shared<Contributions>());
    }
    return made_;
}

}  // namespace quorvel
