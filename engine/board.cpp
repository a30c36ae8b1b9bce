/*
 * Holds the game's rules on the 64-cell array. A move is legal when, along some direction, a run
 * of one or more opponent discs starts next to the cell and ends at a disc of the mover. Playing
 * the move turns every such run. has_legal_move and apply_move build on the same direction walk as
 * is_legal_move.
 */
#include "engine/board.h"

bool is_legal_move(const Board& board, std::int32_t side, std::int32_t row, std::int32_t col) {
    if (board[cell_index(row, col)] != EMPTY) {
        return false;
    }
    const std::int32_t opp = opponent(side);
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        const std::int32_t dr = DIRECTIONS.row[d];
        const std::int32_t dc = DIRECTIONS.col[d];
        std::int32_t r = row + dr;
        std::int32_t c = col + dc;
        // passed keeps a neighbouring own disc from counting, since it turns nothing. Example from
        // the opening: BLACK at (2,3), walking down, passes WHITE at (3,3) and stops on BLACK at
        // (4,3), so the move is legal.
        bool passed = false;
        while (on_board(r, c) && board[cell_index(r, c)] == opp) {
            passed = true;
            r += dr;
            c += dc;
        }
        if (passed && on_board(r, c) && board[cell_index(r, c)] == side) {
            return true;
        }
    }
    return false;
}

void apply_move(Board& board, std::int32_t side, std::int32_t row, std::int32_t col) {
    // No walk starts on the new disc, so setting it first changes no run.
    board[cell_index(row, col)] = side;
    const std::int32_t opp = opponent(side);
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        const std::int32_t dr = DIRECTIONS.row[d];
        const std::int32_t dc = DIRECTIONS.col[d];
        // The run is recorded before anything turns, because it turns only when an own disc closes
        // it; it stays as it is when it ends at the edge or at an empty cell.
        std::int32_t run_row[BOARD_SIDE];
        std::int32_t run_col[BOARD_SIDE];
        int run = 0;
        std::int32_t r = row + dr;
        std::int32_t c = col + dc;
        while (on_board(r, c) && board[cell_index(r, c)] == opp) {
            run_row[run] = r;
            run_col[run] = c;
            ++run;
            r += dr;
            c += dc;
        }
        if (run > 0 && on_board(r, c) && board[cell_index(r, c)] == side) {
            for (int i = 0; i < run; ++i) {
                board[cell_index(run_row[i], run_col[i])] = side;
            }
        }
    }
}

bool has_legal_move(const Board& board, std::int32_t side) {
    for (std::int32_t row = 0; row < BOARD_SIDE; ++row) {
        for (std::int32_t col = 0; col < BOARD_SIDE; ++col) {
            if (is_legal_move(board, side, row, col)) {
                return true;
            }
        }
    }
    return false;
}

DiscCount count_discs(const Board& board) {
    DiscCount count{0, 0};
    // Empty cells count for neither side.
    for (const std::int32_t cell : board) {
        if (cell == BLACK) {
            ++count.black;
        } else if (cell == WHITE) {
            ++count.white;
        }
    }
    return count;
}

void reset_to_opening(Board& board) {
    board.fill(EMPTY);
    board[cell_index(3, 3)] = WHITE;
    board[cell_index(4, 4)] = WHITE;
    board[cell_index(3, 4)] = BLACK;
    board[cell_index(4, 3)] = BLACK;
}
