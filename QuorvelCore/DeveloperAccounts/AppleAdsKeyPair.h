#pragma once
// A P-256 key pair made on this computer for Apple Ads: the public key goes to the Apple Ads console,
// the private key into AppleAdsCredentials and never leaves the computer. Nothing here is stored.
#include <string>

namespace quorvel {

struct AppleAdsKeyPair {
    std::string privatePEM;  // PKCS#8 "PRIVATE KEY"
    std::string publicPEM;   // subject public key info "PUBLIC KEY"

    // A new random pair. Throws CryptoError only when libcrypto cannot make or write a key.
    static AppleAdsKeyPair generate();

    bool operator==(const AppleAdsKeyPair&) const = default;
};

}  // namespace quorvel
