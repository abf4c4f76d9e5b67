// The programs' secret store and the Google Play service account kept in it, on real files in
// temporary homes.
#include "QuorvelCore/Secrets/KeychainStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "support/KeychainHomes.h"

namespace quorvel {
namespace KeychainStoreTests {

namespace fs = std::filesystem;
using testing::KeychainHomes;

class KeychainStoreTest : public KeychainHomes {
  protected:
    std::unique_ptr<SecretStore> store = std::make_unique<KeychainStore>();
};

TEST_F(KeychainStoreTest, EachOperationIsTheKeychainsOwn) {
    store->set("written through the store", "appstoreconnect:KEY1");
    Keychain::set("written directly", "appleads");

    EXPECT_EQ(Keychain::get("appstoreconnect:KEY1"), "written through the store");
    EXPECT_EQ(store->get("appleads"), "written directly");
    EXPECT_EQ(store->get("googleplay"), std::nullopt);
    EXPECT_EQ(store->accounts(), (std::vector<std::string>{"appleads", "appstoreconnect:KEY1"}));
    EXPECT_EQ(store->accounts(), Keychain::accounts());

    store->remove("appleads");
    store->remove("appleads");
    EXPECT_FALSE(Keychain::contains("appleads"));
    EXPECT_EQ(store->accounts(), std::vector<std::string>{"appstoreconnect:KEY1"});
}

TEST_F(KeychainStoreTest, FailuresComeThroughUnchanged) {
    store->set("x", "a");
    write(keyFile(), std::string(31, 'k'));
    try {
        store->get("a");
        ADD_FAILURE() << "get succeeded";
    } catch (const Keychain::Failure& failure) {
        EXPECT_EQ(failure.status(), EBADMSG);
    }
    try {
        store->set("y", "b");
        ADD_FAILURE() << "set succeeded";
    } catch (const Keychain::Failure& failure) {
        EXPECT_EQ(failure.status(), EBADMSG);
    }
}

TEST_F(KeychainStoreTest, APlayServiceAccountIsKeptAsItsTwoMemberJSON) {
    const PlayServiceAccount account{"reader@project.iam.gserviceaccount.com",
                                     "-----BEGIN PRIVATE KEY-----\nMIIE+/ab==\n-----END PRIVATE KEY-----\n"};
    account.save(PlayServiceAccount::account);

    EXPECT_TRUE(fs::exists(secretsFolder() / "676f6f676c65706c6179.secret"));
    const auto stored = Keychain::get("googleplay");
    ASSERT_TRUE(stored);
    const JSON json = parseJSON(*stored);
    EXPECT_EQ(json, (JSON{{"client_email", account.clientEmail}, {"private_key", account.privateKeyPEM}}));
    EXPECT_EQ(PlayServiceAccount::load(PlayServiceAccount::account), account);

    const PlayServiceAccount other{"writer@project.iam.gserviceaccount.com", "another key"};
    other.save(PlayServiceAccount::account);
    EXPECT_EQ(PlayServiceAccount::load(PlayServiceAccount::account), other);
}

TEST_F(KeychainStoreTest, LoadingAPlayServiceAccount) {
    EXPECT_EQ(PlayServiceAccount::load(PlayServiceAccount::account), std::nullopt);

    Keychain::set("{\"client_email\":\"a@b.c\",\"private_key\":\"k\",\"project_id\":\"p\"}", "googleplay");
    EXPECT_EQ(PlayServiceAccount::load("googleplay"), (PlayServiceAccount{"a@b.c", "k"}));

    for (const std::string& stored :
         {std::string("not JSON"), std::string("[]"), std::string("{\"client_email\":\"a@b.c\"}"),
          std::string("{\"client_email\":1,\"private_key\":\"k\"}")}) {
        Keychain::set(stored, "googleplay");
        EXPECT_THROW(PlayServiceAccount::load("googleplay"), DecodingError) << stored;
    }

    write(keyFile(), std::string(31, 'k'));
    try {
        PlayServiceAccount::load("googleplay");
        ADD_FAILURE() << "load succeeded";
    } catch (const Keychain::Failure& failure) {
        EXPECT_EQ(failure.status(), EBADMSG);
    }
}

}  // namespace KeychainStoreTests
}  // namespace quorvel
