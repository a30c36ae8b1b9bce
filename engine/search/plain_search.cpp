/*
 * Holds the plain reference search, which the other workers must match move for move and count for
 * count. best_move tries each legal move in row-major order and scores it with a full-window
 * search. search recurses on the same board, copying it before each move and restoring it
 * afterwards. It calls evaluate at depth 0, which sums positional weights.
 */
#include "engine/search/plain_search.h"

namespace plain_search {

// Calls are qualified: SearchStats lives in the global namespace, so an unqualified call would
// also find the program's ::search by argument-dependent lookup.

std::int32_t evaluate(const Board& board, std::int32_t side) {
    const std::int32_t opp = opponent(side);
    std::int32_t sum = 0;
    for (std::int32_t row = 0; row < 8; ++row) {
        for (std::int32_t col = 0; col < 8; ++col) {
            // Empty cells match neither side and add nothing.
            const std::int32_t cell = board[cell_index(row, col)];
            if (cell == side) {
                sum += WEIGHTS[row][col];
            } else if (cell == opp) {
                sum -= WEIGHTS[row][col];
            }
        }
    }
    return sum;
}

std::int32_t search(Board& board, std::int32_t side, std::int32_t depth, std::int32_t alpha,
                    std::int32_t beta, SearchStats* stats) {
    // A null stats means nothing is counted.
    if (stats != nullptr) {
        ++stats->calls;
    }
    if (depth == 0) {
        if (stats != nullptr) {
            ++stats->leaves;
        }
        return plain_search::evaluate(board, side);
    }
    bool moved = false;
    for (std::int32_t row = 0; row < 8; ++row) {
        for (std::int32_t col = 0; col < 8; ++col) {
            if (!is_legal_move(board, side, row, col)) {
                continue;
            }
            moved = true;
            // The board is restored after the child returns, so callers see it unchanged.
            const Board saved = board;
            apply_move(board, side, row, col);
            const std::int32_t score =
                -plain_search::search(board, opponent(side), depth - 1, -beta, -alpha, stats);
            board = saved;
            // A score at or above beta cuts off the remaining moves at this node.
            if (score > alpha) {
                alpha = score;
                if (alpha >= beta) {
                    return alpha;
                }
            }
        }
    }
    if (moved) {
        return alpha;
    }
    // A pass hands the same board to the opponent one ply shallower. At depth 1 this becomes a
    // leaf scored from the opponent's view and negated.
    return -plain_search::search(board, opponent(side), depth - 1, -beta, -alpha, stats);
}

Move best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    std::int32_t best = -SEARCH_BOUND;
    Move result = NO_MOVE;
    for (std::int32_t row = 0; row < 8; ++row) {
        for (std::int32_t col = 0; col < 8; ++col) {
            if (!is_legal_move(board, side, row, col)) {
                continue;
            }
            const Board saved = board;
            apply_move(board, side, row, col);
            const std::int32_t score = -plain_search::search(board, opponent(side), level - 1,
                                                             -SEARCH_BOUND, SEARCH_BOUND, stats);
            board = saved;
            // Only a strictly better score replaces best, so ties keep the earliest move in
            // row-major order.
            if (score > best) {
                best = score;
                result = Move{row, col};
            }
        }
    }
    // With no legal move, value stays -SEARCH_BOUND and NO_MOVE is returned.
    if (stats != nullptr) {
        stats->value = best;
    }
    return result;
}

} // namespace plain_search
