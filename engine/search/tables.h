// The tables the workers share. Inline variables: however many files use one, the program holds
// it once. Plain arrays in records rather than std::array: the vector workers index them, and
// the members of std::array, compiled for every processor, are not inlined into them on i686.
#pragma once

#include <cstdint>

#include "engine/bitboard.h"
#include "engine/search.h"

namespace search_detail {

struct SquareWeights {
    std::int32_t of[64];
};
constexpr SquareWeights make_square_weights() {
    SquareWeights weights{};
    for (int square = 0; square < 64; ++square) {
        weights.of[square] = WEIGHTS[square / 8][square % 8];
    }
    return weights;
}
inline constexpr SquareWeights SQUARE_WEIGHT = make_square_weights();

// BETWEEN_WEIGHT[a][b]: the weights of the cells strictly between cells a and b when they lie
// on one line, else 0. The discs a move turns along a line are those between the new disc and
// the nearest own disc, so a move's gain can be summed line by line without the turned mask.
template <class T> struct BetweenWeights { T of[64][64]; };
template <class T> constexpr BetweenWeights<T> make_between_weights() {
    BetweenWeights<T> table{};
    for (int from = 0; from < 64; ++from) {
        for (int d = 0; d < 8; ++d) {
            const int dr = bitboard_detail::RAY_ROW[d];
            const int dc = bitboard_detail::RAY_COL[d];
            int sum = 0;
            int row = from / 8 + dr;
            int col = from % 8 + dc;
            while (row >= 0 && row < 8 && col >= 0 && col < 8) {
                table.of[from][row * 8 + col] = static_cast<T>(sum);
                sum += WEIGHTS[row][col];
                row += dr;
                col += dc;
            }
        }
    }
    return table;
}
alignas(64) inline constexpr BetweenWeights<std::int8_t> BETWEEN_WEIGHT =
    make_between_weights<std::int8_t>();

// Bytes keep the table small; every sum fits in one (the lowest, between the ends of column 1,
// is -108).
constexpr bool between_weights_fit() {
    const auto wide = make_between_weights<std::int32_t>();
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            if (wide.of[a][b] != BETWEEN_WEIGHT.of[a][b]) {
                return false;
            }
        }
    }
    return true;
}
static_assert(between_weights_fit());

struct SquareBits {
    std::uint64_t of[64];
};
constexpr SquareBits make_square_bits() {
    SquareBits bits{};
    for (int square = 0; square < 64; ++square) {
        bits.of[square] = 1ull << square;
    }
    return bits;
}
inline constexpr SquareBits SQUARE_BITS = make_square_bits();

inline constexpr const bitboard_detail::SquareRays* RAY_TABLE = bitboard_detail::RAYS.data();

// The cells off the sides of the board, past which a run of opponent discs may not continue
// along a line that is not vertical.
inline constexpr std::uint64_t INNER = ~(bitboard_detail::COL_0 | bitboard_detail::COL_7);

// The SSSE3 and AVX2 workers find the nearest cell along a line as a lowest bit, which is where
// it is for the rising directions +1, +7, +8, +9. For the falling ones -1, -7, -8, -9 they see
// the board turned half round (bit i as bit 63 - i): there those rise too. Turned so, a falling
// line from a square is the rising line of the same direction from the opposite square
// (63 - square), with the same weights.
constexpr bool weights_survive_half_turn() {
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            if (WEIGHTS[row][col] != WEIGHTS[7 - row][7 - col]) {
                return false;
            }
        }
    }
    return true;
}
static_assert(weights_survive_half_turn());

// Where a run of opponent discs along rising direction d may continue without passing the side
// of the board; the same for the opposite direction, and so on the turned board.
alignas(32) inline constexpr std::uint64_t RISING_RUN_CELLS[4] = {INNER, INNER, ~0ull, INNER};

// RUN_WEIGHT[square][d][k]: the weights of the first k cells beyond square along rising
// direction d when an own disc on the next cell closes them; when k is the length of the line
// (none closes them), nothing. Plus 128, so that they fit unsigned bytes (the lowest sum is
// -108) and add up with one instruction. 32 bytes a square, the rows of one register.
struct RunWeights {
    std::uint8_t of[64][4][8];
};
constexpr RunWeights make_run_weights() {
    RunWeights table{};
    for (int from = 0; from < 64; ++from) {
        for (int d = 0; d < 4; ++d) {
            int sum = 0;
            int row = from / 8 + bitboard_detail::RAY_ROW[d];
            int col = from % 8 + bitboard_detail::RAY_COL[d];
            for (int k = 0; k < 8; ++k) {
                const bool closable = row >= 0 && row < 8 && col >= 0 && col < 8;
                table.of[from][d][k] = static_cast<std::uint8_t>(128 + (closable ? sum : 0));
                if (closable) {
                    sum += WEIGHTS[row][col];
                    row += bitboard_detail::RAY_ROW[d];
                    col += bitboard_detail::RAY_COL[d];
                }
            }
        }
    }
    return table;
}
alignas(32) inline constexpr RunWeights RUN_WEIGHT = make_run_weights();
inline constexpr std::int32_t RUN_WEIGHT_BIAS = 8 * 128; // eight lanes of one move

// The bits of a byte's low nibble reversed into the high nibble, and of the high nibble into
// the low one.
struct NibbleTables {
    std::uint8_t low_up[16];
    std::uint8_t high_down[16];
};
constexpr NibbleTables make_nibble_tables() {
    NibbleTables t{};
    for (int n = 0; n < 16; ++n) {
        const int reversed = (n & 1) << 3 | (n & 2) << 1 | (n & 4) >> 1 | (n & 8) >> 3;
        t.low_up[n] = static_cast<std::uint8_t>(reversed << 4);
        t.high_down[n] = static_cast<std::uint8_t>(reversed);
    }
    return t;
}
alignas(16) inline constexpr NibbleTables NIBBLE = make_nibble_tables();

// The cells of the lines from a square are counted by bytes: lanes 1..3 hold one cell a row at
// most; lane 0, along a row, has the row's byte copied to all its bytes (SPREAD, by the row),
// of which the k-th keeps bit k only.
struct Spreads {
    std::uint8_t of[8][32];
};
constexpr Spreads make_spreads() {
    Spreads spreads{};
    for (int row = 0; row < 8; ++row) {
        for (int i = 0; i < 32; ++i) {
            spreads.of[row][i] = static_cast<std::uint8_t>(i < 8 ? row : i % 16);
        }
    }
    return spreads;
}
alignas(32) inline constexpr Spreads SPREAD = make_spreads();
alignas(32) inline constexpr std::uint64_t BIT_OF_BYTE[4] = {0x8040201008040201u, ~0ull, ~0ull,
                                                             ~0ull};

} // namespace search_detail
