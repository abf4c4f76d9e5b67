#pragma once
// A failure of the measurement backup service's client, as its texts read it: the case and the HTTP
// status of a refusal. BackupClient::Failure carries one.
#include <cstdint>

namespace quorvel {

struct BackupFailure {
    enum class Kind {
        refused,          // the service answered a status outside 200-299 (status)
        noToken,          // no request could be built: no token, or no well-formed machine code
        unreadable,       // a date on a results page is in no accepted form
        unreadableToken,  // a token is stored but cannot be read back
    };

    Kind kind = Kind::refused;
    int64_t status = 0;  // refused only

    bool operator==(const BackupFailure&) const = default;
};

}  // namespace quorvel
