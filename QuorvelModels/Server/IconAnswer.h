#pragma once
// The answer of "icon": one app's icon as a data address, and the version of the icon files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct IconAnswer {
    // "data:" + the file's media type (ServerSession::mime) + ";base64," + its bytes in standard
    // base64; absent when the app has no icon file or it cannot be read.
    std::optional<std::string> url;
    int64_t version = 0;  // AppModel::iconsVersion

    // The data address of an icon file's bytes.
    static std::string dataAddress(std::string_view bytes);

    bool operator==(const IconAnswer&) const = default;
};

// {"url", "version"}; "url" left out when absent.
void to_json(JSON& json, const IconAnswer& answer);

}  // namespace quorvel
