// The backup client's token as the runtime reads it from the secret store.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "support/KeychainHomes.h"
#include "support/ScriptedTransport.h"

using namespace quorvel;
using quorvel::testing::ScriptedTransport;

namespace {

// Both tests reach the client through store.sync(). Nothing is scripted on the transports the
// store is given here, because the tests only ask for the token.
class RuntimeBackupToken : public quorvel::testing::KeychainHomes {
  protected:
    BackupStore store{[](double, double) { return std::make_shared<ScriptedTransport>(); }};

    // An empty result means that token() returned without a BackupClient::Failure, whether or not
    // it found a token. Another type of exception isn't caught here and fails the test.
    std::optional<BackupClient::Failure::Kind> failureOfToken() {
        try {
            (void)store.sync()->client.token();
        } catch (const BackupClient::Failure& failure) {
            return failure.kind();
        }
        return std::nullopt;
    }
};

TEST_F(RuntimeBackupToken, NoneStoredIsNoTokenAndAStoredOneIsRead) {
    EXPECT_EQ(store.sync()->client.token(), std::nullopt);
    Keychain::set("the-token", RuntimeSettings::backupTokenAccount);
    EXPECT_EQ(store.sync()->client.token(), "the-token");
}

TEST_F(RuntimeBackupToken, AStoredTokenThatDoesNotOpenIsUnreadableNotMissing) {
    Keychain::set("the-token", RuntimeSettings::backupTokenAccount);
    // "backup.token" in hex: the file of the account, its seal broken.
    write(secretsFolder() / "6261636b75702e746f6b656e.secret", std::string(40, 'x'));
    // A missing token makes token() return nullopt without throwing, so this check would then
    // compare an empty result with unreadableToken and fail.
    EXPECT_EQ(failureOfToken(), BackupClient::Failure::Kind::unreadableToken);
}

}  // namespace
