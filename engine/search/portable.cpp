// The portable worker, for every processor: 64-bit integers, one direction after the other.
// Moves come from shifts and masks, the turned discs from the precomputed lines, and a move's
// gain from the weights between the new disc and the own disc that closes each line.
#include "engine/bitboard.h"
#include "engine/search/node.h"
#include "engine/search/tables.h"

namespace search_detail::portable {
namespace {

// A legal move at square: the discs it turns, and how much the mover's evaluation rises. The
// new disc counts once and each turned disc twice, as it leaves the opponent's sum and joins
// the mover's.
struct Played {
    std::uint64_t flips;
    std::int32_t gain;
};

template <int d, bool turned>
[[gnu::always_inline]] inline void play_line(Played& played, const std::uint64_t* ray,
                                             const std::int8_t* between, std::uint64_t own,
                                             std::uint64_t opp) {
    const bitboard_detail::LineEnd end = bitboard_detail::line_end<d>(ray[d], own, opp);
    if constexpr (turned) {
        played.flips |= bitboard_detail::turned_along<d>(ray[d], end);
    }
    played.gain += 2 * (between[end.cell] & static_cast<std::int32_t>(end.closed));
}

template <bool turned>
[[gnu::always_inline]] inline Played play_lines(std::uint64_t own, std::uint64_t opp, int square) {
    const std::uint64_t* ray = bitboard_detail::RAYS[square].ray;
    const std::int8_t* between = BETWEEN_WEIGHT.of[square];
    Played played{0, SQUARE_WEIGHT.of[square]};
    play_line<0, turned>(played, ray, between, own, opp);
    play_line<1, turned>(played, ray, between, own, opp);
    play_line<2, turned>(played, ray, between, own, opp);
    play_line<3, turned>(played, ray, between, own, opp);
    play_line<4, turned>(played, ray, between, own, opp);
    play_line<5, turned>(played, ray, between, own, opp);
    play_line<6, turned>(played, ray, between, own, opp);
    play_line<7, turned>(played, ray, between, own, opp);
    return played;
}

Played play_move(std::uint64_t own, std::uint64_t opp, int square) {
    return play_lines<true>(own, opp, square);
}

// Only the gain, for the moves whose children are depth-0 calls; inlined into that loop, the
// hottest of the search.
[[gnu::always_inline]] inline std::int32_t gain_of(std::uint64_t own, std::uint64_t opp,
                                                   int square) {
    return play_lines<false>(own, opp, square).gain;
}

struct Node {
    std::uint64_t own;
    std::uint64_t opp;
    Node(std::uint64_t own_discs, std::uint64_t opp_discs) : own(own_discs), opp(opp_discs) {}
    std::uint64_t moves() const { return legal_moves_mask(own, opp); }
    std::int32_t gain(int square) const { return gain_of(own, opp, square); }
    static constexpr bool SCORES_PAIRS = false;
    Gains gains(int first, int second) const { return {gain(first), gain(second)}; }
    Played play(int square) const { return play_move(own, opp, square); }
    Node child(int square, const Played& p) const {
        return Node(opp & ~p.flips, own | p.flips | (1ull << square));
    }
};

} // namespace

#include "engine/search/tree.h"

} // namespace search_detail::portable
