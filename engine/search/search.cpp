// The search on the 64-cell board, by the selected worker on two 64-bit masks.
#include "engine/search.h"

#include "engine/bitboard.h"
#include "engine/search/tables.h"
#include "engine/search/workers.h"

namespace {

// Only at the entry of a search; below it the evaluation is updated move by move.
std::int32_t weight_of(std::uint64_t discs) {
    std::int32_t sum = 0;
    for (; discs != 0; discs &= discs - 1) {
        sum += search_detail::SQUARE_WEIGHT.of[lowest_square(discs)];
    }
    return sum;
}

std::int32_t evaluation(const Bitboard& b) {
    return weight_of(b.own) - weight_of(b.opp);
}

} // namespace

std::int32_t evaluate(const Board& board, std::int32_t side) {
    return evaluation(to_bitboard(board, side));
}

std::int32_t search(Board& board, std::int32_t side, std::int32_t depth, std::int32_t alpha,
                    std::int32_t beta, SearchStats* stats) {
    const Bitboard b = to_bitboard(board, side);
    return selected_search_worker().search(b.own, b.opp, evaluation(b), depth, alpha, beta, stats);
}

Move best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    const Bitboard b = to_bitboard(board, side);
    return selected_search_worker().best_move(b.own, b.opp, evaluation(b), level, stats);
}
