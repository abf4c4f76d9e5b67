#pragma once
// The JSON value type without the library's full header, for record headers that only declare
// their to_json/from_json.
#include <nlohmann/json_fwd.hpp>

namespace quorvel {
using JSON = nlohmann::ordered_json;
}
