// The AVX-512 worker: a node works on all eight directions at once, one 64-bit lane each.
#include "engine/search/x86.h"

#if QUANDOR_SEARCH_X86
#include "engine/bitboard.h"
#include "engine/search/node.h"
#include "engine/search/tables.h"
#include "engine/search/vector_parts.h"

#pragma GCC push_options
#pragma GCC target("avx512f,avx512cd,avx512bw,avx512dq,avx512vl")

namespace search_detail::avx512 {
namespace {

using vector_parts::PAIRS_PAY;
using vector_parts::to_mask;

// Lanes in the order of RAYS: directions +1, +7, +8, +9, then -1, -7, -8, -9, as rotations
// to the left (a shift right by k is a rotation left by 64 - k).
constexpr std::uint64_t rotation(int d) {
    return static_cast<std::uint64_t>((bitboard_detail::ray_step(d) + 64) % 64);
}
alignas(64) constexpr std::uint64_t ROTATE[8] = {rotation(0), rotation(1), rotation(2),
                                                 rotation(3), rotation(4), rotation(5),
                                                 rotation(6), rotation(7)};

// The bits a rotation brings round from the other end, which a shift would have dropped.
constexpr std::uint64_t wrapped(int d) {
    const int k = d < 4 ? static_cast<int>(ROTATE[d]) : 64 - static_cast<int>(ROTATE[d]);
    return d < 4 ? (1ull << k) - 1 : ~0ull << (64 - k);
}
// Where a run of opponent discs may continue (not round the side of the board), and where
// the move that closes it may land.
alignas(64) constexpr std::uint64_t RUN_CELLS[8] = {
    INNER & ~wrapped(0), INNER & ~wrapped(1), ~wrapped(2), INNER & ~wrapped(3),
    INNER & ~wrapped(4), INNER & ~wrapped(5), ~wrapped(6), INNER & ~wrapped(7)};
alignas(64) constexpr std::uint64_t MOVE_CELLS[8] = {~wrapped(0), ~wrapped(1), ~wrapped(2),
                                                     ~wrapped(3), ~wrapped(4), ~wrapped(5),
                                                     ~wrapped(6), ~wrapped(7)};

inline __m512i load(const void* p) {
    return _mm512_load_si512(p);
}

// The union of the eight lanes, in the low lane.
inline __m128i or_lanes(__m512i lanes) {
    const __m256i four =
        _mm256_or_si256(_mm512_castsi512_si256(lanes), _mm512_extracti64x4_epi64(lanes, 1));
    const __m128i two =
        _mm_or_si128(_mm256_castsi256_si128(four), _mm256_extracti128_si256(four, 1));
    return _mm_or_si128(two, _mm_unpackhi_epi64(two, two));
}

// A move played: as for the portable worker, and the turned discs kept in a vector register
// for the child's node.
struct Played {
    std::uint64_t flips;
    std::int32_t gain;
    __m128i turned;
};

struct Node {
    __m512i own8;
    __m512i opp8;

    Node(std::uint64_t own, std::uint64_t opp)
        : own8(_mm512_set1_epi64(static_cast<long long>(own))),
          opp8(_mm512_set1_epi64(static_cast<long long>(opp))) {}
    Node(__m512i own_discs, __m512i opp_discs) : own8(own_discs), opp8(opp_discs) {}

    Node child(int square, const Played& p) const {
        const __m512i turned = _mm512_broadcastq_epi64(p.turned);
        // The opponent's discs less the turned ones; own, the turned ones and the new disc.
        return Node(_mm512_andnot_si512(turned, opp8),
                    _mm512_ternarylogic_epi64(own8, turned, load_bit(square), 0xFE));
    }

    static __m512i load_bit(int square) {
        return _mm512_set1_epi64(static_cast<long long>(SQUARE_BITS.of[square]));
    }

    std::uint64_t moves() const {
        const __m512i rotate = load(ROTATE);
        const __m512i runs = _mm512_and_si512(opp8, load(RUN_CELLS));
        const __m512i empty = _mm512_andnot_si512(_mm512_or_si512(own8, opp8), load(MOVE_CELLS));
        // Own discs and the runs of opponent discs next to them, grown by doubling: up to 1,
        // then 3, then 7 cells (a run holds at most six). Cells of pairs and quads of run cells
        // never sit where a rotation brings bits round, so the longer rotations need no masks
        // of their own.
        const __m512i rotate2 = _mm512_add_epi64(rotate, rotate);
        const __m512i rotate4 = _mm512_add_epi64(rotate2, rotate2);
        const __m512i pairs = _mm512_and_si512(runs, _mm512_rolv_epi64(runs, rotate));
        const __m512i quads = _mm512_and_si512(pairs, _mm512_rolv_epi64(pairs, rotate2));
        // grown | (rotated & cells)
        __m512i grown =
            _mm512_ternarylogic_epi64(own8, _mm512_rolv_epi64(own8, rotate), runs, 0xF8);
        grown = _mm512_ternarylogic_epi64(grown, _mm512_rolv_epi64(grown, rotate2), pairs, 0xF8);
        grown = _mm512_ternarylogic_epi64(grown, _mm512_rolv_epi64(grown, rotate4), quads, 0xF8);
        const __m512i run = _mm512_and_si512(grown, runs);
        return to_mask(or_lanes(_mm512_and_si512(_mm512_rolv_epi64(run, rotate), empty)));
    }

    // Where the run of opponent discs next to square ends along each line: the nearest cell
    // that is not an opponent disc (-1 when the run reaches the edge), and whether an own disc
    // stands there.
    struct Ends {
        __m512i ray;
        __m512i cell;
        __m512i end; // the bit of cell, 0 for none
        __mmask8 closed;
    };

    Ends ends(int square) const {
        Ends e;
        e.ray = load(RAY_TABLE[square].ray);
        // The lowest bit for the rising directions, the highest for the falling ones; both as
        // the highest bit of what is left, as there is no instruction for the lowest.
        const __m512i stop = _mm512_andnot_si512(opp8, e.ray);
        const __m512i nearest =
            _mm512_mask_and_epi64(stop, 0x0F, stop, _mm512_sub_epi64(_mm512_setzero_si512(), stop));
        e.cell = _mm512_sub_epi64(_mm512_set1_epi64(63), _mm512_lzcnt_epi64(nearest));
        // A shift by 64 or more gives 0.
        e.end = _mm512_sllv_epi64(_mm512_set1_epi64(1), e.cell);
        e.closed = _mm512_test_epi64_mask(e.end, own8);
        return e;
    }

    // The weights between square and each closed end, as eight words, looked up in the
    // square's row of 64 bytes, widened to words that two registers hold.
    static __m128i between_at(int square, const Ends& e) {
        const std::int8_t* row = BETWEEN_WEIGHT.of[square];
        const __m512i between = _mm512_permutex2var_epi16(
            _mm512_cvtepi8_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(row))), e.cell,
            _mm512_cvtepi8_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(row + 32))));
        return _mm512_maskz_cvtepi64_epi16(e.closed, between);
    }

    // What the move gains.
    static std::int32_t gain_at(int square, const Ends& e) {
        __m128i sum = _mm_madd_epi16(between_at(square, e), _mm_set1_epi16(1));
        sum = _mm_add_epi32(sum, _mm_unpackhi_epi64(sum, sum));
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 1));
        return SQUARE_WEIGHT.of[square] + 2 * _mm_cvtsi128_si32(sum);
    }

    // Two moves' gains, summed side by side.
    static constexpr bool SCORES_PAIRS = PAIRS_PAY;
    Gains gains(int first, int second) const {
        const __m128i ones = _mm_set1_epi16(1);
        __m128i sums = _mm_hadd_epi32(_mm_madd_epi16(between_at(first, ends(first)), ones),
                                      _mm_madd_epi16(between_at(second, ends(second)), ones));
        sums = _mm_hadd_epi32(sums, sums);
        return {SQUARE_WEIGHT.of[first] + 2 * _mm_cvtsi128_si32(sums),
                SQUARE_WEIGHT.of[second] + 2 * _mm_extract_epi32(sums, 1)};
    }

    std::int32_t gain(int square) const { return gain_at(square, ends(square)); }

    Played play(int square) const {
        const Ends e = ends(square);
        // The ray's cells short of the end: below it when rising, above it when falling.
        const __m512i short_of_end = _mm512_mask_blend_epi64(
            0xF0, _mm512_sub_epi64(e.end, _mm512_set1_epi64(1)),
            _mm512_sub_epi64(_mm512_setzero_si512(), _mm512_add_epi64(e.end, e.end)));
        const __m128i turned = or_lanes(_mm512_maskz_and_epi64(e.closed, e.ray, short_of_end));
        return {to_mask(turned), gain_at(square, e), turned};
    }
};

} // namespace

#include "engine/search/tree.h"

} // namespace search_detail::avx512

#pragma GCC pop_options
#endif
