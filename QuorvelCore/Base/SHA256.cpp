/*
 * Hashes one buffer in a single pass through libcrypto, with the hexadecimal form built on the raw
 * digest.
 */
#include "QuorvelCore/Base/SHA256.h"

#include <openssl/evp.h>

#include <memory>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Hex.h"

namespace quorvel::SHA256 {

Digest digest(std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    Digest result{};
    unsigned int length = 0;
    // The order matters: a null context stops the chain before EVP_DigestInit_ex, and a written
    // length other than 32 counts as failure.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), result.data(), &length) != 1 || length != result.size()) {
        throw Error("SHA-256 digest failed");
    }
    return result;
}

std::string hex(std::string_view bytes) {
    return Hex::lower(digest(bytes));
}

}  // namespace quorvel::SHA256
