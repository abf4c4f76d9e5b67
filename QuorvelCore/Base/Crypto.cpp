#include "QuorvelCore/Base/Crypto.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <climits>
#include <vector>

namespace quorvel {

namespace {

// Refuses every passphrase request, so an encrypted key fails instead of prompting on a terminal.
int noPassphrase(char*, int, int, void*) {
    return -1;
}

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using BIOPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using SignaturePtr = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG, ECDSA_SIG_free>>;

// libcrypto keeps its failures in a per-thread queue; a failure handled here must not be reported
// again by the next unrelated call on this thread.
[[noreturn]] void fail(const char* what) {
    ERR_clear_error();
    throw CryptoError(what);
}

std::vector<unsigned char> signSHA256(EVP_PKEY* key, std::string_view message) {
    DigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1) {
        fail("signing could not start");
    }
    auto data = reinterpret_cast<const unsigned char*>(message.data());
    size_t length = 0;
    if (EVP_DigestSign(context.get(), nullptr, &length, data, message.size()) != 1)
        fail("signing failed");
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, data, message.size()) != 1) {
        fail("signing failed");
    }
    signature.resize(length);
    return signature;
}

}  // namespace

std::optional<PrivateKey> PrivateKey::fromPEM(std::string_view pem) {
    if (pem.size() > INT_MAX)
        return std::nullopt;
    BIOPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio)
        return std::nullopt;
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr);
    ERR_clear_error();
    if (!key)
        return std::nullopt;
    return PrivateKey(std::shared_ptr<evp_pkey_st>(key, EVP_PKEY_free));
}

PrivateKey::Kind PrivateKey::kind() const {
    EVP_PKEY* key = key_.get();
    if (EVP_PKEY_is_a(key, "RSA"))
        return Kind::rsa;
    if (EVP_PKEY_is_a(key, "EC")) {
        char group[64] = {};
        size_t length = 0;
        bool named = EVP_PKEY_get_group_name(key, group, sizeof group, &length) == 1;
        ERR_clear_error();
        if (named && std::string_view(group, length) == SN_X9_62_prime256v1)
            return Kind::p256;
    }
    return Kind::other;
}

std::string PrivateKey::signES256(std::string_view message) const {
    if (kind() != Kind::p256)
        fail("not a P-256 key");
    std::vector<unsigned char> der = signSHA256(key_.get(), message);
    const unsigned char* cursor = der.data();
    SignaturePtr signature(d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(der.size())));
    if (!signature)
        fail("unreadable ECDSA signature");
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    ECDSA_SIG_get0(signature.get(), &r, &s);
    std::string raw(64, '\0');
    auto out = reinterpret_cast<unsigned char*>(raw.data());
    if (BN_bn2binpad(r, out, 32) != 32 || BN_bn2binpad(s, out + 32, 32) != 32)
        fail("ECDSA value out of range");
    return raw;
}

std::string PrivateKey::signRS256(std::string_view message) const {
    if (kind() != Kind::rsa)
        fail("not an RSA key");
    std::vector<unsigned char> signature = signSHA256(key_.get(), message);
    return std::string(signature.begin(), signature.end());
}

}  // namespace quorvel
