/*
 * Pins the plain search and the program's fast one to the same numbers through a typed suite, so
 * each TYPED_TEST runs once per engine. The evaluation, the weight table, the values of root moves
 * and a table of first replies fix the behaviour down to the scan order; the table also gives the
 * counts of search calls and of depth-0 calls. Further tests cover passes, depth 0 and finished
 * games under any window, agreement with an unpruned negamax, and narrowed windows that must still
 * bound the exact value. Each search must hand back the board it was given unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/engines.h"
#include "tests/common/test_positions.h"

namespace {

// The typed tests run against the plain search and against the program's fast one.
template <class E> class Engine : public testing::Test {};
using Engines = testing::Types<Plain, Fast>;
// EngineName supplies the suffix that tells the Plain and Fast runs apart in the test names.
TYPED_TEST_SUITE(Engine, Engines, EngineName);

// Plain negamax without pruning, under the same pass rule as search.
std::int32_t plain_negamax(Board& board, std::int32_t side, std::int32_t depth) {
    // At depth 0 the value is the evaluation for the side to move, whatever the position.
    if (depth == 0) {
        return plain_search::evaluate(board, side);
    }
    bool moved = false;
    // best keeps -SEARCH_BOUND only when no move is found, and in that case the pass branch below
    // is returned instead.
    std::int32_t best = -SEARCH_BOUND;
    for (std::int32_t row = 0; row < 8; ++row) {
        for (std::int32_t col = 0; col < 8; ++col) {
            if (!is_legal_move(board, side, row, col)) {
                continue;
            }
            moved = true;
            // Each move is undone by restoring a copy, so the caller's board is unchanged once the
            // loop ends.
            const Board saved = board;
            apply_move(board, side, row, col);
            best = std::max(best, -plain_negamax(board, opponent(side), depth - 1));
            board = saved;
        }
    }
    // A side without a move passes, and the pass costs a ply. When neither side can move, the
    // passes alternate down to depth 0. Since one side's evaluation is the other's negation, as
    // the evaluation test shows, the signs cancel: at depth 1 BLACK gets -evaluate(WHITE), which
    // equals evaluate(BLACK).
    return moved ? best : -plain_negamax(board, opponent(side), depth - 1);
}

// The value of playing m for side, as best_move scores its root moves.
template <class E>
std::int32_t root_value(Board board, std::int32_t side, Move m, std::int32_t level) {
    // The board is taken by value, so the move is played on a copy, and the full window makes the
    // returned value exact.
    apply_move(board, side, m.row, m.col);
    return -E::search(board, opponent(side), level - 1, -SEARCH_BOUND, SEARCH_BOUND);
}

TYPED_TEST(Engine, OpeningEvaluatesToZeroAndSidesAreOpposite) {
    EXPECT_EQ(TypeParam::evaluate(opening(), BLACK), 0);
    EXPECT_EQ(TypeParam::evaluate(opening(), WHITE), 0);
    const Board board = board_from("X......O"
                                   ".O......" +
                                   std::string(48, '.'));
    // BLACK's value is the weighted sum written out term by term, and WHITE's is its negation.
    EXPECT_EQ(TypeParam::evaluate(board, BLACK), 100 - 100 + 50);
    EXPECT_EQ(TypeParam::evaluate(board, WHITE), -50);
}

// Changing any single weight changes the sum, so the table cannot drift one entry at a time
// unnoticed; a swap of two weights would keep both totals.
TEST(Weights, SumTo156WithAbsoluteSum940) {
    std::int32_t sum = 0;
    std::int32_t absolute = 0;
    for (const auto& row : WEIGHTS) {
        for (const std::int32_t w : row) {
            sum += w;
            absolute += w < 0 ? -w : w;
        }
    }
    EXPECT_EQ(sum, 156);
    EXPECT_EQ(absolute, 940);
}

TYPED_TEST(Engine, FromTheOpeningAllFourMovesTieAndTheFirstWins) {
    // Indexed by level; entry 0 is unused because the levels run from 1 to 6.
    const std::int32_t tie_value[7] = {0, 1, -4, 4, 0, 4, 1};
    for (std::int32_t level = 1; level <= 6; ++level) {
        // The four first moves mirror one another, so at each level they all get the same value.
        for (const Move m : legal_moves(opening(), BLACK)) {
            EXPECT_EQ(root_value<TypeParam>(opening(), BLACK, m, level), tie_value[level])
                << "level " << level << " move " << m.row << "," << m.col;
        }
        Board board = opening();
        // With all four tied, best_move returns the first in scan order, (2, 3). That holds only
        // if a later move must score strictly better to replace an earlier one; if a tie replaced
        // it, (5, 4) would win.
        EXPECT_EQ(TypeParam::best_move(board, BLACK, level), (Move{2, 3})) << "level " << level;
        EXPECT_EQ(board, opening());
    }
}

TYPED_TEST(Engine, LevelOneAfterTheFirstMoveScoresEachReply) {
    Board board = opening();
    apply_move(board, BLACK, 2, 3);
    // Level 1 scores each reply by the evaluation right after it, 4 for (2, 2) and 0 for the other
    // two, which is why REPLIES lists (2, 2) with value 4 at level 1.
    EXPECT_EQ(root_value<TypeParam>(board, WHITE, {2, 2}, 1), 4);
    EXPECT_EQ(root_value<TypeParam>(board, WHITE, {2, 4}, 1), 0);
    EXPECT_EQ(root_value<TypeParam>(board, WHITE, {4, 2}, 1), 0);
}

// The computer's first reply for every first move and level: move, value, calls of search
// and, of those, calls at depth 0.
struct Reply {
    Move first;
    std::int32_t level;
    Move reply;
    std::int32_t value;
    // Counts the search calls below the root, without the root itself. At level 2 after (2, 3),
    // the 3 depth-1 calls and 14 depth-0 calls make 17; leaves counts the depth-0 calls alone.
    std::uint64_t calls;
    std::uint64_t leaves;
};

// Level 1 makes one depth-0 call per root move (three each); the level-6 counts are the
// known ones; the levels between pin the counts of the scan order with strict comparisons.
constexpr Reply REPLIES[] = {
    {{2, 3}, 1, {2, 2}, 4, 3, 3},        {{3, 2}, 1, {2, 2}, 4, 3, 3},
    {{4, 5}, 1, {5, 5}, 4, 3, 3},        {{5, 4}, 1, {5, 5}, 4, 3, 3},
    {{2, 3}, 2, {2, 2}, -4, 17, 14},     {{3, 2}, 2, {2, 2}, -4, 17, 14},
    {{4, 5}, 2, {5, 5}, -4, 17, 14},     {{5, 4}, 2, {5, 5}, -4, 17, 14},
    {{2, 3}, 3, {4, 2}, 0, 55, 38},      {{3, 2}, 3, {2, 4}, 0, 55, 38},
    {{4, 5}, 3, {5, 3}, 0, 59, 42},      {{5, 4}, 3, {3, 5}, 0, 59, 42},
    {{2, 3}, 4, {4, 2}, -4, 231, 175},   {{3, 2}, 4, {2, 4}, -4, 243, 187},
    {{4, 5}, 4, {5, 3}, -4, 261, 197},   {{5, 4}, 4, {3, 5}, -4, 272, 207},
    {{2, 3}, 5, {4, 2}, -1, 698, 480},   {{3, 2}, 5, {2, 4}, -1, 752, 524},
    {{4, 5}, 5, {5, 3}, -1, 771, 535},   {{5, 4}, 5, {3, 5}, -1, 891, 629},
    {{2, 3}, 6, {2, 2}, -5, 2564, 1873}, {{3, 2}, 6, {2, 2}, -5, 2917, 2129},
    {{4, 5}, 6, {5, 5}, -5, 3139, 2324}, {{5, 4}, 6, {5, 5}, -5, 3882, 2930},
};

TYPED_TEST(Engine, FirstRepliesMatchTheTable) {
    for (const Reply& r : REPLIES) {
        SCOPED_TRACE(testing::Message()
                     << "after " << r.first.row << "," << r.first.col << " level " << r.level);
        Board board = opening();
        apply_move(board, BLACK, r.first.row, r.first.col);
        const Board before = board;
        SearchStats stats;
        EXPECT_EQ(TypeParam::best_move(board, WHITE, r.level, &stats), r.reply);
        EXPECT_EQ(stats.value, r.value);
        EXPECT_EQ(stats.calls, r.calls);
        EXPECT_EQ(stats.leaves, r.leaves);
        // best_move must return the board exactly as it received it.
        EXPECT_EQ(board, before);
        // Without statistics the choice is the same.
        EXPECT_EQ(TypeParam::best_move(board, WHITE, r.level), r.reply);
    }
}

TYPED_TEST(Engine, NoMoveGivesMinusOneAndLeavesTheBoard) {
    // WHITE's only disc sits in the corner, behind BLACK's disc at (0, 1), so no cell lies beyond
    // it and BLACK has nothing to bracket.
    const Board start = board_from("OX......" + std::string(56, '.'));
    for (std::int32_t level = 1; level <= 6; ++level) {
        Board board = start;
        SearchStats stats;
        EXPECT_EQ(TypeParam::best_move(board, BLACK, level, &stats), NO_MOVE);
        // With no root move there is no search at all: no calls, and the value stays at
        // -SEARCH_BOUND.
        EXPECT_EQ(stats.calls, 0u);
        EXPECT_EQ(stats.value, -SEARCH_BOUND);
        EXPECT_EQ(board, start);
    }
}

TYPED_TEST(Engine, DepthZeroIsTheEvaluationWhateverTheWindow) {
    Board board = opening();
    apply_move(board, BLACK, 2, 3);
    // The narrow windows sit at arbitrary places, and depth 0 must return the exact evaluation
    // whether or not a window contains it, with one call that is also a leaf.
    const std::int32_t windows[][2] = {{-SEARCH_BOUND, SEARCH_BOUND}, {50, 60}, {-3, -2}};
    for (const auto& w : windows) {
        SearchStats stats;
        EXPECT_EQ(TypeParam::search(board, WHITE, 0, w[0], w[1], &stats),
                  plain_search::evaluate(board, WHITE));
        EXPECT_EQ(stats.calls, 1u);
        EXPECT_EQ(stats.leaves, 1u);
    }
}

TYPED_TEST(Engine, WhenNeitherSideCanMoveItIsTheEvaluationAtEveryDepth) {
    // Discs far apart: nothing can ever be bracketed.
    const Board start = board_from("XX......" + std::string(55, '.') + "O");
    ASSERT_FALSE(has_legal_move(start, BLACK));
    ASSERT_FALSE(has_legal_move(start, WHITE));
    const std::int32_t windows[][2] = {{-SEARCH_BOUND, SEARCH_BOUND}, {500, 600}, {-600, -500}};
    for (const std::int32_t side : {BLACK, WHITE}) {
        for (std::int32_t depth = 0; depth <= 6; ++depth) {
            for (const auto& w : windows) {
                Board board = start;
                SearchStats stats;
                EXPECT_EQ(TypeParam::search(board, side, depth, w[0], w[1], &stats),
                          plain_search::evaluate(start, side));
                // One pass per ply down to the single depth-0 call.
                EXPECT_EQ(stats.calls, static_cast<std::uint64_t>(depth) + 1);
                EXPECT_EQ(stats.leaves, 1u);
                EXPECT_EQ(board, start);
            }
        }
        Board board = start;
        // Neither side finds a root move here, so best_move has nothing to return for either.
        EXPECT_EQ(TypeParam::best_move(board, side, 3), NO_MOVE);
    }
}

// Not a typed test: the slow plain negamax is worked out once for both searches.
TEST(Search, BothEqualPlainNegamaxOnRandomGames) {
    // The seed and the game count fix the positions, so any failure reproduces.
    const std::vector<SidedPosition> positions = random_game_positions(20261211u, 4);
    int index = 0;
    for (const SidedPosition& p : positions) {
        // Every depth on every fourth position keeps the run short.
        if (index++ % 4 != 0) {
            continue;
        }
        for (std::int32_t depth = 1; depth <= 5; ++depth) {
            Board copy = p.board;
            // plain_negamax restores the board it works on, but it gets a copy so that the
            // searches start from an untouched board.
            const std::int32_t plain = plain_negamax(copy, p.side, depth);
            Board board = p.board;
            EXPECT_EQ(Plain::search(board, p.side, depth, -SEARCH_BOUND, SEARCH_BOUND), plain)
                << format_position(p.board).data() << " depth " << depth;
            EXPECT_EQ(Fast::search(board, p.side, depth, -SEARCH_BOUND, SEARCH_BOUND), plain)
                << format_position(p.board).data() << " depth " << depth;
            // Both searches ran on the same board one after the other, so Fast's input was right
            // only if Plain restored it; this check covers both.
            EXPECT_EQ(board, p.board);
        }
    }
}

TYPED_TEST(Engine, NarrowWindowsBoundTheExactValue) {
    const std::vector<SidedPosition> positions = random_game_positions(7u, 1);
    for (const SidedPosition& p : positions) {
        Board board = p.board;
        const std::int32_t exact = TypeParam::search(board, p.side, 3, -SEARCH_BOUND, SEARCH_BOUND);
        // A window lying wholly above the exact value must give a result no greater than its lower
        // end.
        const std::int32_t below = TypeParam::search(board, p.side, 3, exact + 1, exact + 10);
        // A window lying wholly below it must give a result no less than its upper end.
        const std::int32_t above = TypeParam::search(board, p.side, 3, exact - 10, exact - 1);
        // A window that contains the exact value must return it exactly.
        const std::int32_t around = TypeParam::search(board, p.side, 3, exact - 1, exact + 1);
        EXPECT_LE(below, exact + 1);
        EXPECT_GE(above, exact - 1);
        EXPECT_EQ(around, exact);
        // All four searches shared one board, so each of them had to restore it.
        EXPECT_EQ(board, p.board);
    }
}

} // namespace
