#pragma once
// A throwaway RSA key for tests of the Google clients: made once per test program, never stored; and
// the PEM text of any key.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <string>

namespace quorvel::testkeys {

// The key's private half in PEM (PKCS#8).
inline std::string privatePEM(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(size));
    BIO_free(bio);
    return text;
}

inline const std::string& rsaKeyPEM() {
    static const std::string pem = [] {
        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048});
        std::string text = privatePEM(key);
        EVP_PKEY_free(key);
        return text;
    }();
    return pem;
}

}  // namespace quorvel::testkeys
