#pragma once
// A throwaway RSA key for tests of the Google clients: made once per test program, never stored.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <string>

namespace quorvel::testkeys {

inline const std::string& rsaKeyPEM() {
    static const std::string pem = [] {
        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048});
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        std::string text(data, static_cast<size_t>(size));
        BIO_free(bio);
        EVP_PKEY_free(key);
        return text;
    }();
    return pem;
}

}  // namespace quorvel::testkeys
