/*
 * Generates one elliptic-curve key and writes its private and public halves as PEM text, both
 * through the same in-memory writer.
 */
#include "QuorvelCore/DeveloperAccounts/AppleAdsKeyPair.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "QuorvelCore/Base/Crypto.h"

namespace quorvel {

namespace {

template <typename Write>
std::string pem(Write write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // The null test must come first; the OpenSSL writers return 1 on success.
    if (!bio || write(bio.get()) != 1)
        throw CryptoError("a key could not be written");
    char* data = nullptr;
    // The bytes still belong to the BIO and have no terminator, so they are copied by length
    // before it is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

}  // namespace

AppleAdsKeyPair AppleAdsKeyPair::generate() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    if (!key)
        throw CryptoError("no P-256 key could be made");
    return AppleAdsKeyPair{
        pem([&](BIO* bio) {
            // A null cipher writes the private key unencrypted.
            return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        }),
        pem([&](BIO* bio) { return PEM_write_bio_PUBKEY(bio, key.get()); }),
    };
}

}  // namespace quorvel
