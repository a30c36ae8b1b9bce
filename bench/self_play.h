// The search benchmarks' workload, shared by the native benchmark (search_bench) and the plain
// timing program that runs on Windows (search_timing): level-6 self-play from a fixed seed, a
// few random first moves, then both sides chosen by best_move until neither can move.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/search.h"

namespace self_play {

inline constexpr std::uint32_t SEED = 20250707u;
inline constexpr int GAMES = 20;
inline constexpr int RANDOM_PLIES = 4;
inline constexpr std::int32_t LEVEL = 6;

struct Opening {
    Board board;
    std::int32_t side;
};

// The positions after the random first moves of each game.
inline std::vector<Opening> game_starts() {
    std::mt19937 rng(SEED);
    std::vector<Opening> starts;
    for (int g = 0; g < GAMES; ++g) {
        Board board{};
        reset_to_opening(board);
        std::int32_t side = BLACK;
        for (int ply = 0; ply < RANDOM_PLIES; ++ply) {
            Move moves[64];
            int count = 0;
            for (std::int32_t row = 0; row < 8; ++row) {
                for (std::int32_t col = 0; col < 8; ++col) {
                    if (is_legal_move(board, side, row, col)) {
                        moves[count++] = Move{row, col};
                    }
                }
            }
            const Move m = moves[rng() % static_cast<std::uint32_t>(count)];
            apply_move(board, side, m.row, m.col);
            side = opponent(side);
        }
        starts.push_back({board, side});
    }
    return starts;
}

// Plays every game to its end, each move chosen by choose(index, board, side), which returns a
// Move and must leave the board as it found it; index counts the searched positions of the
// whole workload. A side that cannot move gets NO_MOVE and passes; its position is searched
// all the same, as the game asks the search before it knows.
template <class Choose> void play_games(const std::vector<Opening>& starts, Choose choose) {
    int index = 0;
    for (const Opening& start : starts) {
        Board board = start.board;
        std::int32_t side = start.side;
        while (has_legal_move(board, side) || has_legal_move(board, opponent(side))) {
            const Move m = choose(index++, board, side);
            if (m != NO_MOVE) {
                apply_move(board, side, m.row, m.col);
            }
            side = opponent(side);
        }
    }
}

inline double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace self_play
