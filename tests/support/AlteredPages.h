#pragma once
// Recorded store answers altered the way a change of a store's layout would alter them, for the
// tests that show such a change is caught rather than read as "not ranked".
#include <functional>
#include <stdexcept>
#include <string>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel::testing {

// The page with the JSON of its data block `key` ("ds:4") changed by `change` and written back in
// place; the rest of the page is left byte for byte.
inline std::string withDataBlock(const std::string& page, const std::string& key,
                                 const std::function<void(JSON&)>& change) {
    const size_t block = page.find("AF_initDataCallback({key: '" + key + "'");
    const size_t start = block == std::string::npos ? block : page.find("data:", block);
    const size_t end = start == std::string::npos ? start : page.find(", sideChannel: {}});</script>", start);
    if (end == std::string::npos)
        throw std::invalid_argument("the page has no block " + key);
    JSON data = JSON::parse(page.substr(start + 5, end - start - 5));
    change(data);
    return page.substr(0, start + 5) + data.dump() + page.substr(end);
}

// The page with every occurrence of `from` replaced by `to`.
inline std::string replacedAll(std::string page, const std::string& from, const std::string& to) {
    for (size_t at = page.find(from); at != std::string::npos; at = page.find(from, at + to.size()))
        page.replace(at, from.size(), to);
    return page;
}

// A JSON answer changed by `change`.
inline std::string withJSON(const std::string& answer, const std::function<void(JSON&)>& change) {
    JSON document = JSON::parse(answer);
    change(document);
    return document.dump();
}

}  // namespace quorvel::testing
