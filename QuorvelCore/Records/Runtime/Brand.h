#pragma once
// The product's name as users see it, and the bundle names of the application and its agent in the
// Apple form (nothing on this platform reads those two).
#include <string_view>

namespace quorvel::Brand {

inline constexpr std::string_view name = "Keldra";
inline constexpr std::string_view appBundle = "Keldra.app";
inline constexpr std::string_view agentBundle = "Keldra Agent.app";

}  // namespace quorvel::Brand
