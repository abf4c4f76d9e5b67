#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

#include "QuorvelCore/DeveloperAccounts/AppleAdsKeyPair.h"
#include "QuorvelCore/DeveloperAccounts/ConnectionGuide.h"
#include "QuorvelCore/Strings/Guide.h"

namespace quorvel {
namespace ConnectionGuideTests {

using ConnectionGuide::Service;

TEST(ConnectionGuides, EachServiceHasItsStepsAndOnlyTheNamedStepsLink) {
    EXPECT_EQ(ConnectionGuide::parseService("appleAds"), Service::appleAds);
    EXPECT_EQ(ConnectionGuide::parseService("AppleAds"), std::nullopt);
    const struct {
        Service service;
        size_t steps;
        std::vector<size_t> linked;
        std::string title;
    } cases[] = {
        {Service::appStoreConnect, 4, {0}, "App Store Connect"},
        {Service::googlePlay, 6, {0, 2, 3}, "Google Play"},
        {Service::appleAds, 5, {0}, "Apple Ads"},
    };
    for (const auto& c : cases) {
        const std::vector<ConnectionGuide::Step> steps = ConnectionGuide::steps(c.service);
        ASSERT_EQ(steps.size(), c.steps);
        EXPECT_EQ(ConnectionGuide::title(c.service), c.title);
        for (size_t i = 0; i < steps.size(); ++i) {
            const bool linked = std::find(c.linked.begin(), c.linked.end(), i) != c.linked.end();
            EXPECT_EQ(steps[i].link.has_value(), linked) << c.title << " " << i;
            EXPECT_EQ(steps[i].linkTitle.has_value(), linked) << c.title << " " << i;
            if (linked) {
                EXPECT_TRUE(steps[i].link->starts_with("https://"));
            }
        }
    }
    EXPECT_EQ(ConnectionGuide::steps(Service::appStoreConnect)[0],
              (ConnectionGuide::Step{Strings::Guide::asc1(),
                                     "https://appstoreconnect.apple.com/access/integrations/api",
                                     Strings::Guide::openASC()}));
    EXPECT_EQ(ConnectionGuide::steps(Service::appleAds)[0].link, "https://app.searchads.apple.com/cm/app");
    EXPECT_EQ(ConnectionGuide::unlocks(Service::googlePlay), Strings::Guide::playUnlocks());
}

std::shared_ptr<EVP_PKEY> readKey(const std::string& pem, bool isPrivate) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  BIO_free);
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

TEST(AppleAdsKeyPairs, TheGeneratedPairParsesBackAsPKCS8P256WithItsPublicKey) {
    const AppleAdsKeyPair pair = AppleAdsKeyPair::generate();
    EXPECT_TRUE(pair.privatePEM.starts_with("-----BEGIN PRIVATE KEY-----\n"));
    EXPECT_TRUE(pair.publicPEM.starts_with("-----BEGIN PUBLIC KEY-----\n"));
    const auto privateKey = readKey(pair.privatePEM, true);
    const auto publicKey = readKey(pair.publicPEM, false);
    ASSERT_TRUE(privateKey && publicKey);
    for (const auto& key : {privateKey, publicKey}) {
        char group[64] = {};
        size_t length = 0;
        ASSERT_EQ(EVP_PKEY_get_group_name(key.get(), group, sizeof group, &length), 1);
        EXPECT_STREQ(group, "prime256v1");
    }
    EXPECT_EQ(EVP_PKEY_eq(privateKey.get(), publicKey.get()), 1);
    // Every base64 line but the last of each block is 64 characters.
    for (const std::string& pem : {pair.privatePEM, pair.publicPEM}) {
        const size_t first = pem.find('\n') + 1;
        EXPECT_EQ(pem.find('\n', first) - first, 64u);
    }
    EXPECT_NE(AppleAdsKeyPair::generate(), pair);
}

}  // namespace ConnectionGuideTests
}  // namespace quorvel
