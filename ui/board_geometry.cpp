/*
 * Maps client-area pixels to board cells, using the cell size taken from the client height.
 * cell_at divides by that size, so the margin can fall to an edge cell. is_on_board compares pixel
 * ranges, so the margin never counts.
 */
#include "ui/board_geometry.h"

namespace {

// 64-bit so that no position Windows can hand us overflows on the way.
std::int64_t board_index(std::int64_t position, std::int64_t size) {
    return (position - BOARD_ORIGIN) / size; // C++ division truncates toward zero
}

bool within_grid(std::int64_t position, std::int64_t size) {
    // With s = 50 the grid runs from 4 up to 403 on each axis.
    return position >= BOARD_ORIGIN && position < BOARD_ORIGIN + BOARD_SIDE * size;
}

} // namespace

std::optional<Move> cell_at(std::int32_t client_height, std::int32_t x, std::int32_t y) {
    const std::int64_t s = cell_size(client_height);
    if (s < 1) {
        return std::nullopt;
    }
    const std::int64_t col = board_index(x, s);
    const std::int64_t row = board_index(y, s);
    if (!on_board(static_cast<std::int32_t>(row), static_cast<std::int32_t>(col))) {
        return std::nullopt;
    }
    return Move{static_cast<std::int32_t>(row), static_cast<std::int32_t>(col)};
}

bool is_on_board(std::int32_t client_height, std::int32_t x, std::int32_t y) {
    const std::int64_t s = cell_size(client_height);
    return within_grid(x, s) && within_grid(y, s);
}
