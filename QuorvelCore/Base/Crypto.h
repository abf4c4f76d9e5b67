#pragma once
// Private keys and the two signatures of JSON web tokens, over libcrypto's EVP interface.
//
// Key material never reaches an error text: failures say what failed, never with what.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Error.h"

struct evp_pkey_st;

namespace quorvel {

// libcrypto refused to sign with a key it had read.
class CryptoError : public Error {
  public:
    using Error::Error;
};

class PrivateKey {
  public:
    enum class Kind { p256, rsa, other };

    // The first unencrypted private key in PEM text: PKCS#8 ("PRIVATE KEY") or the traditional
    // "EC PRIVATE KEY" and "RSA PRIVATE KEY" forms; other blocks before it are skipped. Nothing for
    // text that holds none. Never asks for a passphrase.
    static std::optional<PrivateKey> fromPEM(std::string_view pem);

    Kind kind() const;

    // ECDSA on P-256 over SHA-256, in the raw form of JSON web signatures: r then s, each 32 bytes
    // big-endian (64 bytes, not DER). Throws CryptoError when the key is not P-256 or signing fails.
    std::string signES256(std::string_view message) const;

    // RSASSA-PKCS1-v1_5 over SHA-256. Throws CryptoError when the key is not RSA or signing fails.
    std::string signRS256(std::string_view message) const;

  private:
    explicit PrivateKey(std::shared_ptr<evp_pkey_st> key) : key_(std::move(key)) {}
    std::shared_ptr<evp_pkey_st> key_;
};

}  // namespace quorvel
