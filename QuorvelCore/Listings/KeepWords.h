#pragma once
// The words of an App Store keyword field that custom product pages use, which a new listing must
// keep, and what the keyword field says today in the live version and in the version being prepared.
// Read from App Store Connect through two operations the caller supplies; when they cannot be read the
// words stay absent and a note says why.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"

namespace quorvel {

struct KeepWords {
    std::optional<std::vector<std::string>> words{};  // absent when not read; empty: none to keep
    std::optional<std::string> note{};                // for the user: why the words are missing
    std::optional<std::string> liveKeywords{};
    std::optional<std::string> liveVersion{};
    std::optional<std::string> draftKeywords{};

    // The key that can read the app, or nothing when no account is connected for it.
    using Credentials = std::function<std::optional<ASCCredentials>()>;
    using Read = std::function<ConnectReading(const ASCCredentials&)>;

    // Never throws a failure: each becomes the note. A cancellation goes through unchanged.
    static KeepWords resolve(const Credentials& credentials, const Read& read);

    bool operator==(const KeepWords&) const = default;
};

}  // namespace quorvel
