// The SSSE3 worker (Intel since Core 2, AMD since Bobcat and Bulldozer): a register holds two
// 64-bit lanes. For the legal moves, a direction and its opposite go side by side: the board as
// it is and the board turned half round, shifted alike. For a move's lines, the four rising
// lines as the AVX2 worker has them, in two registers, and the four falling ones on the turned
// board.
#include "engine/search/x86.h"

#if QUANDOR_SEARCH_X86
#include "engine/bitboard.h"
#include "engine/search/node.h"
#include "engine/search/tables.h"
#include "engine/search/vector_parts.h"

#pragma GCC push_options
#pragma GCC target("ssse3")

namespace search_detail::ssse3 {
namespace {

using namespace vector_parts;

// Both lanes all ones where the lane's top bit is set, else 0.
inline __m128i sign_of(__m128i x) {
    return _mm_shuffle_epi32(_mm_srai_epi32(x, 31), 0xF5);
}

// Along two of a square's lines, lanes as in its rays: the cells short of the own disc that
// closes the run of opponent discs next to the square, or the whole line when none does; and
// the discs the move turns there.
struct Runs {
    __m128i cells;
    __m128i turned;
};
[[gnu::always_inline]] inline Runs runs_along(__m128i ray, __m128i own, __m128i opp) {
    const __m128i stop = _mm_andnot_si128(opp, ray);
    // The own disc among the ray's, if it is the nearest that is not an opponent's.
    const __m128i closing =
        _mm_and_si128(_mm_and_si128(ray, own), _mm_sub_epi64(_mm_setzero_si128(), stop));
    // All ones when nothing closes the run; else below the closing disc.
    const __m128i below = _mm_add_epi64(closing, _mm_set1_epi8(-1));
    const __m128i cells = _mm_and_si128(ray, below);
    return {cells, _mm_andnot_si128(sign_of(below), cells)};
}

// The weights of the discs of two runs, each lane's plus 128, from their counts: lines 0 and 1
// of a square (first), or 2 and 3, in the table's rows for that square.
template <bool first> [[gnu::always_inline]] inline __m128i run_weights(int square, __m128i cells) {
    __m128i bytes = cells;
    if constexpr (first) {
        bytes = _mm_and_si128(_mm_shuffle_epi8(cells, load16(SPREAD.of[square / 8])),
                              load16(BIT_OF_BYTE));
    }
    const __m128i counts = _mm_sad_epu8(_mm_min_epu8(bytes, _mm_set1_epi8(1)), _mm_setzero_si128());
    const __m128i lane = _mm_set_epi64x(static_cast<long long>(0x8080808080808008),
                                        static_cast<long long>(0x8080808080808000));
    return _mm_sad_epu8(
        _mm_shuffle_epi8(load16(RUN_WEIGHT.of[square][first ? 0 : 2]), _mm_or_si128(counts, lane)),
        _mm_setzero_si128());
}

struct Node {
    __m128i own; // [as it is, turned half round]
    __m128i opp;

    Node(std::uint64_t own_discs, std::uint64_t opp_discs) {
        const __m128i both =
            _mm_set_epi64x(static_cast<long long>(opp_discs), static_cast<long long>(own_discs));
        const __m128i turned = half_turn(both);
        own = _mm_unpacklo_epi64(both, turned);
        opp = _mm_unpackhi_epi64(both, turned);
    }
    Node(__m128i own_discs, __m128i opp_discs) : own(own_discs), opp(opp_discs) {}

    Node child(int, const Played& p) const {
        return Node(_mm_andnot_si128(p.placed, opp), _mm_or_si128(own, p.placed));
    }

    // Own discs and the runs of opponent discs next to them along rising direction d, grown by
    // doubling as in the AVX-512 worker; in the turned lane, the same for the opposite
    // direction.
    template <int d> [[gnu::always_inline]] __m128i moves_along(__m128i empty) const {
        constexpr int shift = bitboard_detail::ray_step(d);
        const __m128i runs = _mm_and_si128(opp, _mm_set1_epi64x(RISING_RUN_CELLS[d]));
        const __m128i pairs = _mm_and_si128(runs, _mm_slli_epi64(runs, shift));
        const __m128i quads = _mm_and_si128(pairs, _mm_slli_epi64(pairs, 2 * shift));
        __m128i grown = _mm_or_si128(own, _mm_and_si128(_mm_slli_epi64(own, shift), runs));
        grown = _mm_or_si128(grown, _mm_and_si128(_mm_slli_epi64(grown, 2 * shift), pairs));
        grown = _mm_or_si128(grown, _mm_and_si128(_mm_slli_epi64(grown, 4 * shift), quads));
        return _mm_and_si128(_mm_slli_epi64(_mm_and_si128(grown, runs), shift), empty);
    }

    // Kept out of line, as before the workers had files of their own: inlined into the tree it
    // costs the release program half a kilobyte and wins no measurable time.
    [[gnu::noinline]] std::uint64_t moves() const {
        const __m128i empty = _mm_xor_si128(_mm_or_si128(own, opp), _mm_set1_epi8(-1));
        const __m128i both =
            _mm_or_si128(_mm_or_si128(moves_along<0>(empty), moves_along<1>(empty)),
                         _mm_or_si128(moves_along<2>(empty), moves_along<3>(empty)));
        // The turned lane's moves, turned back.
        const __m128i back = half_turn(both);
        return to_mask(_mm_or_si128(both, _mm_unpackhi_epi64(back, back)));
    }

    // The four rising lines from square on one board's lanes, and the four falling ones as the
    // rising lines from the opposite square on the turned board.
    struct Lines {
        Runs rising01, rising23, falling01, falling23;
    };
    Lines lines(int square) const {
        const __m128i own_as_is = _mm_unpacklo_epi64(own, own);
        const __m128i opp_as_is = _mm_unpacklo_epi64(opp, opp);
        const __m128i own_turned = _mm_unpackhi_epi64(own, own);
        const __m128i opp_turned = _mm_unpackhi_epi64(opp, opp);
        const std::uint64_t* rising = RAY_TABLE[square].ray;
        const std::uint64_t* falling = RAY_TABLE[63 - square].ray;
        return {runs_along(load16(rising), own_as_is, opp_as_is),
                runs_along(load16(rising + 2), own_as_is, opp_as_is),
                runs_along(load16(falling), own_turned, opp_turned),
                runs_along(load16(falling + 2), own_turned, opp_turned)};
    }

    static std::int32_t gain_of(int square, const Lines& l) {
        __m128i sum =
            _mm_add_epi64(_mm_add_epi64(run_weights<true>(square, l.rising01.cells),
                                        run_weights<false>(square, l.rising23.cells)),
                          _mm_add_epi64(run_weights<true>(63 - square, l.falling01.cells),
                                        run_weights<false>(63 - square, l.falling23.cells)));
        sum = _mm_add_epi64(sum, _mm_unpackhi_epi64(sum, sum));
        return SQUARE_WEIGHT.of[square] + 2 * (_mm_cvtsi128_si32(sum) - RUN_WEIGHT_BIAS);
    }

    std::int32_t gain(int square) const { return gain_of(square, lines(square)); }

    static constexpr bool SCORES_PAIRS = false;
    Gains gains(int first, int second) const { return {gain(first), gain(second)}; }

    Played play(int square) const {
        const Lines l = lines(square);
        return played_at(square, _mm_or_si128(l.rising01.turned, l.rising23.turned),
                         _mm_or_si128(l.falling01.turned, l.falling23.turned), gain_of(square, l));
    }
};

} // namespace

#include "engine/search/tree.h"

} // namespace search_detail::ssse3

#pragma GCC pop_options
#endif
