#pragma once
// The JSON value type without the library's full header, for record headers that only declare
// their to_json/from_json (and their write to a JSONStream).
#include <nlohmann/json_fwd.hpp>

namespace quorvel {
using JSON = nlohmann::ordered_json;
class JSONStream;  // QuorvelCore/Base/JSONStream.h
}  // namespace quorvel
