#include "QuorvelCore/Secrets/Keychain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Hex.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/Random.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel::Keychain {

namespace {

namespace fs = std::filesystem;

constexpr size_t keySize = 32;
constexpr size_t nonceSize = 12;
constexpr size_t tagSize = 16;
constexpr std::string_view suffix = ".secret";

constexpr int32_t ioFailure = EIO;
constexpr int32_t unreadable = EBADMSG;
constexpr int32_t notRemovable = EACCES;

bool isLink(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

fs::path keyFile() {
    return Linux::preferencesFile(LanguageChoice::domain()).parent_path() / "secrets.key";
}

std::string fileName(std::string_view account) {
    std::string name = Hex::lower(account);
    name += suffix;
    return name;
}

fs::path fileOf(std::string_view account) {
    return folder() / fileName(account);
}

// The account a file name stands for: non-empty pairs of hex digits (either case) before ".secret"
// that decode to valid UTF-8.
std::optional<std::string> accountOf(std::string_view name) {
    if (name.size() <= suffix.size() || !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits = name.substr(0, name.size() - suffix.size());
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::string account;
    account.reserve(digits.size() / 2);
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = Hex::digitValue(digits[i]);
        const int low = Hex::digitValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        account.push_back(static_cast<char>(high * 16 + low));
    }
    if (!isValidUTF8(account))
        return std::nullopt;
    return account;
}

// The key file's bytes when it holds exactly a key; empty when there is none. Only a regular file of
// the user's own is used, and it alone is ever narrowed: a mode set through a link, or on a device,
// would change whatever it leads to, for everyone. So a link, a FIFO or a device at the name is
// refused with Failure(EACCES), as a key file that another user owns is, since whoever owns it can
// read every secret; a key file of the user's own that others could read is narrowed to 0600 (and
// logged).
std::string readKeyFile(const fs::path& file) {
    // Never through a link, and never waiting for a FIFO's writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && errno == ELOOP) {
        Log::line(Files::notAFile(file));
        throw Failure::keyNotAFile(file);
    }
    if (fd < 0)
        return {};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        Log::line(Files::notAFile(file));
        throw Failure::keyNotAFile(file);
    }
    if (status.st_uid != ::geteuid()) {
        ::close(fd);
        Log::line(fmt::format("{} belongs to another user: refused", file.string()));
        throw Failure::keyOfAnotherUser(file);
    }
    if ((status.st_mode & 077) != 0) {
        if (::fchmod(fd, 0600) != 0) {
            const int error = errno;
            ::close(fd);
            Log::line(fmt::format("{} is open to other users and couldn't be narrowed", file.string()));
            throw Failure(error);
        }
        Log::line(fmt::format("{} was open to other users: narrowed to owner-only", file.string()));
    }
    std::string contents;
    char chunk[keySize + 1];
    while (contents.size() <= keySize) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        contents.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    if (contents.size() != keySize)
        contents.clear();
    return contents;
}

// Makes the secrets folder owner-only. One reached through a link (moved with the data to another
// disk) is treated as the data folder is: it is never changed, since a mode set through the link
// changes whatever it leads to, and it is used only when it is already the user's own and 0700. A
// folder of another user is refused either way: its owner could remove or replace the secrets.
void narrowFolder(const fs::path& secrets) {
    const bool linked = isLink(secrets);
    const int fd = ::open(secrets.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (linked ? 0 : O_NOFOLLOW));
    if (fd < 0)
        throw Failure(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw Failure(error);
    }
    const bool ours = status.st_uid == ::geteuid();
    const bool narrowed = ours && !linked && (status.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ours)
        throw Failure::folderRefused(secrets, DataFolderError::Kind::otherOwner);
    if (!narrowed && (status.st_mode & 022) != 0)
        throw Failure::folderRefused(secrets, DataFolderError::Kind::openToOthers);
    if (!narrowed && (status.st_mode & 077) != 0)
        throw Failure::folderRefused(secrets, DataFolderError::Kind::readableByOthers);
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// libcrypto queues its failures per thread; a failure handled here must not surface in a later call.
[[noreturn]] void cryptoFailure(int32_t status) {
    ERR_clear_error();
    throw Failure(status);
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The combined form: nonce, ciphertext, tag. Throws Failure(5).
std::string seal(std::string_view data, const std::string& key) {
    const std::string nonce = Random::bytes(nonceSize);
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonceSize), nullptr) !=
            1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) != 1)
        cryptoFailure(ioFailure);

    std::string sealed(nonceSize + data.size() + tagSize, '\0');
    std::copy(nonce.begin(), nonce.end(), sealed.begin());
    auto* out = reinterpret_cast<unsigned char*>(sealed.data()) + nonceSize;
    int length = 0;
    // The data goes in pieces that fit an int.
    size_t done = 0;
    while (done < data.size()) {
        const size_t piece = std::min<size_t>(data.size() - done, 1 << 30);
        if (EVP_EncryptUpdate(context.get(), out + done, &length, bytesOf(data) + done,
                              static_cast<int>(piece)) != 1)
            cryptoFailure(ioFailure);
        done += static_cast<size_t>(length);
    }
    if (EVP_EncryptFinal_ex(context.get(), out + done, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tagSize),
                            out + data.size()) != 1)
        cryptoFailure(ioFailure);
    return sealed;
}

// The plain bytes of the combined form. Throws Failure(74) when the tag does not match.
std::string unseal(std::string_view sealed, const std::string& key) {
    const std::string_view nonce = sealed.substr(0, nonceSize);
    const std::string_view cipher = sealed.substr(nonceSize, sealed.size() - nonceSize - tagSize);
    std::string tag(sealed.substr(sealed.size() - tagSize));

    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonceSize), nullptr) !=
            1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) != 1)
        cryptoFailure(unreadable);

    std::string plain(cipher.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int length = 0;
    size_t done = 0;
    while (done < cipher.size()) {
        const size_t piece = std::min<size_t>(cipher.size() - done, 1 << 30);
        if (EVP_DecryptUpdate(context.get(), out + done, &length, bytesOf(cipher) + done,
                              static_cast<int>(piece)) != 1)
            cryptoFailure(unreadable);
        done += static_cast<size_t>(length);
    }
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tagSize), tag.data()) !=
            1 ||
        EVP_DecryptFinal_ex(context.get(), out + done, &length) != 1)
        cryptoFailure(unreadable);
    return plain;
}

}  // namespace

Failure::Failure(int32_t status)
    : DescribedError(fmt::format("the secret store failed with status {}", status)), status_(status) {}

const Reads& Reads::process() {
    static const Reads shared;
    return shared;
}

const std::string& service() {
    return AppIdentity::current().keychainService;
}

std::filesystem::path folder() {
    return Linux::xdg("XDG_DATA_HOME", ".local/share") / AppIdentity::current().bundleID / "Secrets" /
           service();
}

std::string key() {
    const fs::path file = keyFile();
    if (std::string existing = readKeyFile(file); !existing.empty())
        return existing;

    try {
        Files::createOwnerOnlyFolder(file.parent_path());
    } catch (const FileError&) {
        // Creating the temporary file below fails with the reason.
    }

    std::string candidate;
    std::string temporary;
    try {
        candidate = Random::bytes(keySize);
        temporary =
            (file.parent_path() / fmt::format("secrets.key.{}.{}", ::getpid(), Random::uuid())).string();
    } catch (const Error&) {
        throw Failure(ioFailure);
    }

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Failure(errno);
    const bool written = Files::writeAll(fd, candidate);
    // A key lost in a crash would strand every secret sealed with it.
    const bool flushed = written && (::fsync(fd) == 0 || errno == EINVAL);
    const int writeErrno = errno;
    ::close(fd);
    if (!written || !flushed) {
        ::unlink(temporary.c_str());
        throw Failure(writeErrno != 0 ? writeErrno : ioFailure);
    }

    // Only one process can create the name; the others, and a damaged key file, take what is there.
    if (::link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw Failure(error);
    }
    ::unlink(temporary.c_str());
    std::string published = readKeyFile(file);
    if (published.empty())
        throw Failure(unreadable);
    if (const int folderFd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return published;
}

std::optional<std::string> get(std::string_view account) {
    Files::FileRead read = Files::read(fileOf(account), Files::smallFileLimit);
    if (!read.wasRead())
        return std::nullopt;
    const std::string sealed = std::move(read.contents);
    if (sealed.size() < nonceSize + tagSize)
        throw Failure(unreadable);
    std::string storeKey;
    try {
        storeKey = key();
    } catch (const Failure&) {
        // The key's own refusal says what to mend (a link at its name, another user's file).
        throw;
    } catch (const std::exception&) {
        logUnexpected("Secret store: the key");
        throw Failure(unreadable);
    }
    return unseal(sealed, storeKey);
}

// The key's and the writes' failures keep their reason (a full disk, another user's key), so that
// what the user reads says what happened.
void set(std::string_view data, std::string_view account) {
    std::string sealed;
    try {
        sealed = seal(data, key());
    } catch (const Failure&) {
        throw;
    } catch (const std::exception&) {
        logUnexpected("Secret store: sealing");
        throw Failure(ioFailure);
    }
    // A secret that get() would not read back is not kept.
    if (sealed.size() > Files::smallFileLimit)
        throw Failure(EFBIG);

    const fs::path secrets = folder();
    const fs::path file = secrets / fileName(account);
    try {
        Files::createOwnerOnlyFolder(secrets);
        narrowFolder(secrets);
        // The file is 0600 from before its name is given to it.
        Files::writeAtomically(file, sealed);
    } catch (const Failure&) {
        throw;
    } catch (const FileError& error) {
        throw Failure(error.code());
    } catch (const std::exception&) {
        logUnexpected("Secret store: writing");
        throw Failure(ioFailure);
    }
}

void remove(std::string_view account) {
    const fs::path file = fileOf(account);
    if (::unlink(file.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR)
        return;
    throw Failure(notRemovable);
}

bool contains(std::string_view account) {
    struct stat status {};
    return ::lstat(fileOf(account).c_str(), &status) == 0;
}

std::vector<std::string> accounts() {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder(), error), end; !error && entry != end; entry.increment(error)) {
        if (auto account = accountOf(entry->path().filename().string()))
            found.push_back(std::move(*account));
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> toShare(const std::vector<std::string>&) {
    return {};
}

std::vector<Refusal> shareAll(const std::vector<std::string>&) {
    return {};
}

Failure Failure::keyOfAnotherUser(std::filesystem::path keyFile) {
    Failure failure(EACCES);
    failure.refusedKey_ = std::move(keyFile);
    failure.refusal_ = KeyRefusal::anotherUser;
    return failure;
}

Failure Failure::folderRefused(std::filesystem::path folder, DataFolderError::Kind why) {
    Failure failure(EACCES);
    failure.refusedFolder_ = std::move(folder);
    failure.folderRefusal_ = why;
    return failure;
}

Failure Failure::keyNotAFile(std::filesystem::path keyFile) {
    Failure failure(EACCES);
    failure.refusedKey_ = std::move(keyFile);
    failure.refusal_ = KeyRefusal::notAFile;
    return failure;
}

std::string Failure::plainText() const {
    if (refusedFolder_)
        return Strings::Errors::keychainFolder(*refusedFolder_, folderRefusal_);
    if (refusedKey_ && refusal_ == KeyRefusal::notAFile)
        return Strings::Errors::keyNotAFile(*refusedKey_);
    if (refusedKey_)
        return Strings::Errors::keyOfAnotherUser(*refusedKey_);
    return Strings::Errors::keychain(status_);
}

}  // namespace quorvel::Keychain
