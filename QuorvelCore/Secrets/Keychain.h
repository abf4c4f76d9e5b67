#pragma once
// The secret store: developer keys, service accounts and the webhook address, each under an account
// name in a file of its own, sealed with AES-256-GCM under one 256-bit key that lives in a file only
// the user can read. No daemon, keyring or prompt: plain files, their permissions and the seal.
// quorvel-server writes secrets; quorvel-agent and keldra-mcp read them.
//
// The key is "secrets.key" beside preferences.json: exactly 32 bytes, mode 0600, made once per user
// and never replaced (a damaged key file makes every secret fail rather than be overwritten). The
// secrets folder is Secrets/<service> inside the application's folder of the data home (mode 0700),
// whatever QUORVEL_DATA_DIR says. An account's file is the lower-case hex of its UTF-8 bytes followed
// by ".secret" (mode 0600) and holds a 12-byte nonce, the ciphertext and the 16-byte tag.
//
// There is no in-process lock: every call works on the files directly. Secrets are replaced by an
// atomic rename, and the key is published by a hard link that only one process can win. Neither a
// secret nor the key ever reaches a log line or an error text.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/DataFolderError.h"
#include "QuorvelCore/Base/DescribedError.h"

namespace quorvel::Keychain {

// A failed operation of the store, with a POSIX error number: the errno of a failed system call (a
// full disk's ENOSPC among them); EIO (5) when sealing fails; EBADMSG (74) when a secret or the key
// cannot be read back (sealed with another key, or cut short); EACCES (13) when a
// secret file cannot be removed, when the key file belongs to another user (keyOfAnotherUser), when
// the key's name holds a link, a FIFO or a device instead of a file (keyNotAFile), or when the
// secrets folder is another user's, or is reached through a link and others may write or read it
// (folderRefused), each text saying so.
class Failure : public DescribedError {
  public:
    std::string plainText() const override;

    explicit Failure(int32_t status);
    static Failure keyOfAnotherUser(std::filesystem::path keyFile);
    static Failure keyNotAFile(std::filesystem::path keyFile);
    static Failure folderRefused(std::filesystem::path folder, DataFolderError::Kind why);
    int32_t status() const { return status_; }
    bool operator==(const Failure& other) const { return status_ == other.status_; }

  private:
    enum class KeyRefusal { anotherUser, notAFile };

    int32_t status_;
    std::optional<std::filesystem::path> refusedKey_{};
    KeyRefusal refusal_ = KeyRefusal::anotherUser;
    std::optional<std::filesystem::path> refusedFolder_{};
    DataFolderError::Kind folderRefusal_ = DataFolderError::Kind::otherOwner;
};

// A read that the store refused.
struct Refusal {
    std::string account;
    int32_t status = 0;
    bool operator==(const Refusal&) const = default;
};

// The refused reads of this process. This store never refuses a read, so the list stays empty; the
// agent still logs and reports it.
class Reads {
  public:
    static const Reads& process();
    const std::vector<Refusal> refusals{};

  private:
    Reads() = default;
};

// The keychain service of the application's identity: the secrets folder's name inside "Secrets".
const std::string& service();

// The secrets folder, where the accounts' files are.
std::filesystem::path folder();

// The account's secret; nothing when it has no readable file (a FIFO, a device or a file past
// Files::smallFileLimit is not read). Throws Failure(74) when the file is there but does not open
// (too short, or sealed with another key), and the key's own Failure when the key is refused.
std::optional<std::string> get(std::string_view account);

// Keeps the bytes under the account, replacing what it held. Throws Failure: 5 when the key is
// unavailable, sealing fails or the file cannot be written; EFBIG (27) when the sealed secret would
// be too large for get() to read back; the errno when its mode cannot be set; folderRefused when the
// secrets folder may not be used. The folder is narrowed to 0700, unless it is reached through a link.
void set(std::string_view data, std::string_view account);

// Removes the account's secret; an account without one succeeds. Throws Failure(13) when the file is
// there and cannot be removed. (The store's "delete".)
void remove(std::string_view account);

// Whether the account has a file, readable or not.
bool contains(std::string_view account);

// The accounts that have a well-named file, sorted; files whose names do not decode are skipped.
std::vector<std::string> accounts();

// The store's key, made on first use. A key file others could read is narrowed to 0600 first; a
// link, a FIFO or a device at its name is neither followed nor changed. Throws Failure: the errno
// when its temporary file cannot be made, 5 when it cannot be written, 74 when the key file is of the
// wrong length, 13 when another user owns the key file or its name holds no file.
std::string key();

// The accounts that would have to be shared with other programs: none, as every program of the user
// reads these files.
std::vector<std::string> toShare(const std::vector<std::string>& reported);

// Shares the accounts with other programs and gives the refusals met: nothing to do, none met.
std::vector<Refusal> shareAll(const std::vector<std::string>& accounts);

}  // namespace quorvel::Keychain
