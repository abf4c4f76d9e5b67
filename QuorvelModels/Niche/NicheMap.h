#pragma once
// The niche map's two popular corners, as one rule shared by the map, the openings list and the
// status notes: open ground is popular with an easy top 10, crowded is popular with a strong one.
#include <cstdint>
#include <optional>

namespace quorvel::NicheMap {

inline constexpr int64_t openGroundPopularity = 50;
inline constexpr int64_t openGroundDifficulty = 40;
inline constexpr int64_t crowdedPopularity = 50;
inline constexpr int64_t crowdedDifficulty = 60;

enum class Zone { openGround, crowded };

// Bounds inclusive; between the two difficulty bounds a popular phrase lies in neither zone.
inline std::optional<Zone> zone(int64_t popularity, int64_t difficulty) {
    if (popularity < openGroundPopularity)
        return std::nullopt;
    if (difficulty <= openGroundDifficulty)
        return Zone::openGround;
    if (popularity >= crowdedPopularity && difficulty >= crowdedDifficulty)
        return Zone::crowded;
    return std::nullopt;
}

}  // namespace quorvel::NicheMap
