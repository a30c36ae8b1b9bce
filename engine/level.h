// The playing levels: level n searches n plies deep.
#pragma once

#include <cstdint>

inline constexpr std::int32_t LEVEL_COUNT = 6;

constexpr bool is_level(std::int32_t n) {
    return n >= 1 && n <= LEVEL_COUNT;
}
