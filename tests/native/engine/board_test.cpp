/*
 * Checks the board rules through the helpers of test_positions.h: the opponent mapping, the
 * direction table, the opening layout, disc counts, legal-move listing and how apply_move turns
 * discs. Boards are written as 64 characters in row-major order, with X for BLACK and O for WHITE,
 * as the expected boards after BLACK's moves show. legal_moves scans cells in the same row-major
 * order, so every expected move vector is sorted by row, then column.
 */
#include <gtest/gtest.h>

#include "tests/common/test_positions.h"

namespace {

// EMPTY also maps to BLACK, so opponent is not its own inverse on a non-player value:
// opponent(opponent(EMPTY)) is WHITE.
TEST(Opponent, GivesTwoForOneAndOneForAnythingElse) {
    EXPECT_EQ(opponent(BLACK), WHITE);
    EXPECT_EQ(opponent(WHITE), BLACK);
    EXPECT_EQ(opponent(EMPTY), BLACK);
}

TEST(Directions, AreTheEightNeighboursInTableOrder) {
    // The expected order runs by column from west to east and, within a column, from north to
    // south, skipping the centre (0, 0).
    const std::int32_t rows[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    const std::int32_t cols[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(DIRECTIONS.row[d], rows[d]) << d;
        EXPECT_EQ(DIRECTIONS.col[d], cols[d]) << d;
    }
}

TEST(Opening, HasFourDiscsAndFourMovesForEachSide) {
    const Board board = opening();
    // The first 27 empty cells put WHITE at (3, 3) and (4, 4) and BLACK at (3, 4) and (4, 3); the
    // two strings together fill all 64 cells.
    EXPECT_EQ(board, board_from("..........................."
                                "OX......XO..........................."));
    EXPECT_EQ(legal_moves(board, BLACK), (std::vector<Move>{{2, 3}, {3, 2}, {4, 5}, {5, 4}}));
    EXPECT_EQ(legal_moves(board, WHITE), (std::vector<Move>{{2, 4}, {3, 5}, {4, 2}, {5, 3}}));
    const DiscCount count = count_discs(board);
    EXPECT_EQ(count.black, 2);
    EXPECT_EQ(count.white, 2);
}

TEST(Opening, ResetClearsWhateverWasThere) {
    Board board;
    board.fill(WHITE);
    reset_to_opening(board);
    EXPECT_EQ(board, opening());
}

TEST(ApplyMove, FirstMoveTurnsOneDisc) {
    Board board = opening();
    apply_move(board, BLACK, 2, 3);
    // BLACK at (2, 3) brackets WHITE's (3, 3) to the south against its own (4, 3), so exactly one
    // disc turns: 2 + 1 placed + 1 turned gives 4 BLACK and 1 WHITE.
    EXPECT_EQ(board, board_from("..................."
                                "X.......XX......XO..........................."));
    const DiscCount count = count_discs(board);
    EXPECT_EQ(count.black, 4);
    EXPECT_EQ(count.white, 1);
    EXPECT_EQ(legal_moves(board, WHITE), (std::vector<Move>{{2, 2}, {2, 4}, {4, 2}}));
}

TEST(EmptyAndFullBoards, HaveNoMoves) {
    const Board empty{};
    Board full;
    for (std::size_t i = 0; i < full.size(); ++i) {
        // i * 7 % 3 is zero exactly when i is a multiple of 3, so 22 cells are WHITE and 42 BLACK;
        // with no empty cell, neither side can move.
        full[i] = (i * 7 % 3 == 0) ? WHITE : BLACK;
    }
    for (const std::int32_t side : {BLACK, WHITE}) {
        EXPECT_FALSE(has_legal_move(empty, side));
        EXPECT_FALSE(has_legal_move(full, side));
        EXPECT_TRUE(legal_moves(full, side).empty());
    }
    EXPECT_EQ(count_discs(empty).black, 0);
    EXPECT_EQ(count_discs(empty).white, 0);
    EXPECT_EQ(count_discs(full).black + count_discs(full).white, 64);
}

// Row 0 as given, the rest of the board empty; BLACK plays (0, 0).
struct RowCase {
    // Becomes the suffix of the generated test name through the lambda of the instantiation.
    const char* name;
    // Exactly eight cells; the test appends the 56 empty ones.
    const char* row0;
    bool legal;
    const char* after; // row 0 after the move, when legal
};

class RowZero : public testing::TestWithParam<RowCase> {};

TEST_P(RowZero, BlackAtTheCorner) {
    const RowCase& c = GetParam();
    const std::string rest(56, '.');
    // Only row 0 holds discs, so from the corner the only direction that can bracket anything is
    // east along the row.
    Board board = board_from(std::string(c.row0) + rest);
    EXPECT_EQ(is_legal_move(board, BLACK, 0, 0), c.legal);
    if (c.legal) {
        apply_move(board, BLACK, 0, 0);
        EXPECT_EQ(board, board_from(std::string(c.after) + rest));
    }
}

// In ".OOXOOX." the run stops at the first X, in column 3, so only columns 1 and 2 turn. In
// ".OOOOOOO" the run reaches the edge with no closing disc, and in ".OO.X..." it breaks at the
// empty column 3, so neither brackets anything.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowZero,
    testing::Values(RowCase{"OnlyUpToTheNearestOwnDisc", ".OOXOOX.", true, "XXXXOOX."},
                    RowCase{"RunReachingTheEdge", ".OOOOOOO", false, ""},
                    RowCase{"SixTurnAgainstTheFarEdge", ".OOOOOOX", true, "XXXXXXXX"},
                    RowCase{"RunEndingAtAnEmptyCell", ".OO.X...", false, ""},
                    RowCase{"OwnDiscAdjacentBracketsNothing", ".XO.....", false, ""},
                    RowCase{"OccupiedCellNeverLegal", "OOX.....", false, ""}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(ApplyMove, TurnsEveryBracketedDirectionAtOnce) {
    // BLACK at (3, 3) encloses a WHITE disc in all eight directions.
    Board board = board_from("X..X..X."
                             ".O.O.O.."
                             "..OOO..."
                             "XOO.OOX."
                             "..OOO..."
                             ".O.O.O.."
                             "X..X..X."
                             "........");
    // This is asserted first so that a rejected move ends the test before apply_move is checked on
    // an illegal cell.
    ASSERT_TRUE(is_legal_move(board, BLACK, 3, 3));
    apply_move(board, BLACK, 3, 3);
    // Every WHITE disc between (3, 3) and a BLACK disc turns, in all eight directions at once,
    // while the BLACK discs three cells away stay as they were.
    EXPECT_EQ(board, board_from("X..X..X."
                                ".X.X.X.."
                                "..XXX..."
                                "XXXXXXX."
                                "..XXX..."
                                ".X.X.X.."
                                "X..X..X."
                                "........"));
}

TEST(ApplyMove, WorksForWhiteToo) {
    Board board = opening();
    // From (2, 4), the run to the south crosses BLACK's (3, 4) and closes on WHITE's (4, 4), which
    // leaves WHITE with 4 discs and BLACK with 1.
    apply_move(board, WHITE, 2, 4);
    EXPECT_EQ(board[cell_index(3, 4)], WHITE);
    EXPECT_EQ(count_discs(board).white, 4);
    EXPECT_EQ(count_discs(board).black, 1);
}

} // namespace
