// The AVX2 worker: a node works on the eight directions as two registers of four 64-bit lanes,
// one for the rising directions +1, +7, +8, +9 and one for the falling ones -1, -7, -8, -9. AVX2
// cannot find a lane's highest bit, so for the turned discs the falling lanes see the board
// turned half round.
#include "engine/search/x86.h"

#if QUANDOR_SEARCH_X86
#include "engine/bitboard.h"
#include "engine/search/node.h"
#include "engine/search/tables.h"
#include "engine/search/vector_parts.h"

// With AVX2 came these bit instructions on every processor (Intel since Haswell, AMD since
// Excavator); the compiler may use any of them here, and the table of workers asks the
// processor for all.
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt,lzcnt")

namespace search_detail::avx2 {
namespace {

using namespace vector_parts;

// The shift of each lane, for RAYS' directions 0..3 (and 4..7 the other way).
alignas(32) constexpr std::uint64_t SHIFT[4] = {
    bitboard_detail::ray_step(0), bitboard_detail::ray_step(1), bitboard_detail::ray_step(2),
    bitboard_detail::ray_step(3)};

inline __m256i load(const void* p) {
    return _mm256_load_si256(static_cast<const __m256i*>(p));
}

// Lanes 0 | 2 and 1 | 3, as the two halves of 128 bits.
inline __m128i or_halves(__m256i x) {
    return _mm_or_si128(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
}

template <bool rising> [[gnu::always_inline]] inline __m256i shifted(__m256i x, __m256i by) {
    if constexpr (rising) {
        return _mm256_sllv_epi64(x, by);
    } else {
        return _mm256_srlv_epi64(x, by);
    }
}

struct Node {
    __m256i own4; // the board as it is, in every lane
    __m256i opp4;
    __m256i own_turned4; // turned half round
    __m256i opp_turned4;

    Node(std::uint64_t own, std::uint64_t opp) {
        const __m128i both =
            _mm_set_epi64x(static_cast<long long>(opp), static_cast<long long>(own));
        const __m128i turned = half_turn(both);
        own4 = _mm256_broadcastq_epi64(both);
        opp4 = _mm256_broadcastq_epi64(_mm_unpackhi_epi64(both, both));
        own_turned4 = _mm256_broadcastq_epi64(turned);
        opp_turned4 = _mm256_broadcastq_epi64(_mm_unpackhi_epi64(turned, turned));
    }
    Node(__m256i own, __m256i opp, __m256i own_turned, __m256i opp_turned)
        : own4(own), opp4(opp), own_turned4(own_turned), opp_turned4(opp_turned) {}

    Node child(int, const Played& p) const {
        const __m256i placed = _mm256_broadcastq_epi64(p.placed);
        const __m256i placed_turned =
            _mm256_broadcastq_epi64(_mm_unpackhi_epi64(p.placed, p.placed));
        return Node(_mm256_andnot_si256(placed, opp4), _mm256_or_si256(own4, placed),
                    _mm256_andnot_si256(placed_turned, opp_turned4),
                    _mm256_or_si256(own_turned4, placed_turned));
    }

    // Own discs and the runs of opponent discs next to them, grown by doubling as in the
    // AVX-512 worker; shifts drop what would wrap round the board.
    template <bool rising>
    [[gnu::always_inline]] __m256i moves_along(__m256i shift, __m256i runs, __m256i empty) const {
        const __m256i shift2 = _mm256_add_epi64(shift, shift);
        const __m256i pairs = _mm256_and_si256(runs, shifted<rising>(runs, shift));
        const __m256i quads = _mm256_and_si256(pairs, shifted<rising>(pairs, shift2));
        __m256i grown = _mm256_or_si256(own4, _mm256_and_si256(shifted<rising>(own4, shift), runs));
        grown = _mm256_or_si256(grown, _mm256_and_si256(shifted<rising>(grown, shift2), pairs));
        grown = _mm256_or_si256(
            grown,
            _mm256_and_si256(shifted<rising>(grown, _mm256_add_epi64(shift2, shift2)), quads));
        return _mm256_and_si256(shifted<rising>(_mm256_and_si256(grown, runs), shift), empty);
    }

    std::uint64_t moves() const {
        const __m256i shift = load(SHIFT);
        const __m256i runs = _mm256_and_si256(opp4, load(RISING_RUN_CELLS));
        const __m256i empty = _mm256_xor_si256(_mm256_or_si256(own4, opp4), _mm256_set1_epi8(-1));
        const __m128i two = or_halves(_mm256_or_si256(moves_along<true>(shift, runs, empty),
                                                      moves_along<false>(shift, runs, empty)));
        return to_mask(_mm_or_si128(two, _mm_unpackhi_epi64(two, two)));
    }

    // Along four lines from square: the cells short of the own disc that closes the run of
    // opponent discs next to square, or the whole line when none does; and that disc.
    struct Run {
        __m256i cells;
        __m256i closing;
    };
    static Run run_from(int square, __m256i own, __m256i opp) {
        const __m256i ray = load(RAY_TABLE[square].ray);
        const __m256i stop = _mm256_andnot_si256(opp, ray);
        // The own disc among the ray's, if it is the nearest that is not an opponent's.
        const __m256i closing = _mm256_and_si256(_mm256_and_si256(ray, own),
                                                 _mm256_sub_epi64(_mm256_setzero_si256(), stop));
        return {_mm256_and_si256(ray, _mm256_add_epi64(closing, _mm256_set1_epi8(-1))), closing};
    }

    // The discs a run turns: none when it is not closed.
    static __m256i turned(const Run& run) {
        return _mm256_andnot_si256(_mm256_cmpeq_epi64(run.closing, _mm256_setzero_si256()),
                                   run.cells);
    }

    // The weights of four runs' discs, each lane's plus 128, from their counts.
    static __m256i run_weights(int square, __m256i cells) {
        const __m256i bytes = _mm256_and_si256(
            _mm256_shuffle_epi8(cells, load(SPREAD.of[square / 8])), load(BIT_OF_BYTE));
        const __m256i counts =
            _mm256_sad_epu8(_mm256_min_epu8(bytes, _mm256_set1_epi8(1)), _mm256_setzero_si256());
        // Lanes 0 and 2 look up their row in the low 8 bytes of their 16, 1 and 3 in the high;
        // the other bytes of the index pick nothing.
        const __m256i lane = _mm256_setr_epi64x(
            static_cast<long long>(0x8080808080808000), static_cast<long long>(0x8080808080808008),
            static_cast<long long>(0x8080808080808000), static_cast<long long>(0x8080808080808008));
        return _mm256_sad_epu8(
            _mm256_shuffle_epi8(load(RUN_WEIGHT.of[square]), _mm256_or_si256(counts, lane)),
            _mm256_setzero_si256());
    }

    // The eight lanes' weights, in four lanes.
    static __m256i weights_of(int square, __m256i rising, __m256i falling) {
        return _mm256_add_epi64(run_weights(square, rising), run_weights(63 - square, falling));
    }
    static std::int32_t gain_from(int square, std::int32_t weights) {
        return SQUARE_WEIGHT.of[square] + 2 * (weights - RUN_WEIGHT_BIAS);
    }
    static std::int32_t gain_of(int square, __m256i rising, __m256i falling) {
        const __m256i lanes = weights_of(square, rising, falling);
        __m128i sum =
            _mm_add_epi64(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
        sum = _mm_add_epi64(sum, _mm_unpackhi_epi64(sum, sum));
        return gain_from(square, _mm_cvtsi128_si32(sum));
    }
    __m256i weights_at(int square) const {
        return weights_of(square, run_from(square, own4, opp4).cells,
                          run_from(63 - square, own_turned4, opp_turned4).cells);
    }

    std::int32_t gain(int square) const {
        return gain_of(square, run_from(square, own4, opp4).cells,
                       run_from(63 - square, own_turned4, opp_turned4).cells);
    }

    // Two moves' gains, summed side by side.
    static constexpr bool SCORES_PAIRS = PAIRS_PAY;
    Gains gains(int first, int second) const {
        const __m256i a = weights_at(first);
        const __m256i b = weights_at(second);
        // [a0 + a1, b0 + b1, a2 + a3, b2 + b3], then [a, b].
        const __m256i halves =
            _mm256_add_epi64(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b));
        const __m128i sums =
            _mm_add_epi64(_mm256_castsi256_si128(halves), _mm256_extracti128_si256(halves, 1));
        return {gain_from(first, _mm_cvtsi128_si32(sums)),
                gain_from(second, _mm_extract_epi32(sums, 2))};
    }

    Played play(int square) const {
        const Run rising_run = run_from(square, own4, opp4);
        const Run falling_run = run_from(63 - square, own_turned4, opp_turned4);
        return played_at(square, or_halves(turned(rising_run)), or_halves(turned(falling_run)),
                         gain_of(square, rising_run.cells, falling_run.cells));
    }
};

} // namespace

#include "engine/search/tree.h"

} // namespace search_detail::avx2

#pragma GCC pop_options
#endif
