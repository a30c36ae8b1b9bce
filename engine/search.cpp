// The search works on two 64-bit masks instead of the 64-cell board: moves come from shifts
// and masks, the turned discs from precomputed lines, and the evaluation is carried down the
// tree and updated by the weights of the cells that change, so a depth-0 call costs nothing
// but its count. The tree (search_tree.h), the scan order (lowest bit first is row-major), the
// strict comparisons, the fail-hard result and the pass rule are those of the plain search in
// oracle_search.cpp, so every result and every count is the same. The work at a node is done by
// one of four workers: the portable one, or the fastest of those with AVX-512, AVX2 and SSSE3
// that the processor has.
#include "engine/search.h"

#include "engine/bitboard.h"

// The vector codes, chosen at run time when the processor has them; GCC on x86 only.
#if defined(__GNUC__) && !defined(__clang__) && (defined(__i386__) || defined(__x86_64__))
#define QUANDOR_SEARCH_X86 1
// GCC 12's own AVX-512 headers start some results from a deliberately undefined value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#include <cpuid.h>
#else
#define QUANDOR_SEARCH_X86 0
#endif

namespace {

// Plain arrays in records rather than std::array: the AVX-512 code below indexes them, and the
// members of std::array, compiled for every processor, are not inlined into it on i686.
struct SquareWeights {
    std::int32_t of[64];
};
constexpr SquareWeights make_square_weights() {
    SquareWeights weights{};
    for (int square = 0; square < 64; ++square) {
        weights.of[square] = WEIGHTS[square / 8][square % 8];
    }
    return weights;
}
constexpr SquareWeights SQUARE_WEIGHT = make_square_weights();

// Only at the entry of a search; below it the evaluation is updated move by move.
std::int32_t weight_of(std::uint64_t discs) {
    std::int32_t sum = 0;
    for (; discs != 0; discs &= discs - 1) {
        sum += SQUARE_WEIGHT.of[lowest_square(discs)];
    }
    return sum;
}

// BETWEEN_WEIGHT[a][b]: the weights of the cells strictly between cells a and b when they lie
// on one line, else 0. The discs a move turns along a line are those between the new disc and
// the nearest own disc, so a move's gain can be summed line by line without the turned mask.
template <class T> struct BetweenWeights { T of[64][64]; };
template <class T> constexpr BetweenWeights<T> make_between_weights() {
    BetweenWeights<T> table{};
    for (int from = 0; from < 64; ++from) {
        for (int d = 0; d < 8; ++d) {
            const int dr = bitboard_detail::RAY_ROW[d];
            const int dc = bitboard_detail::RAY_COL[d];
            int sum = 0;
            int row = from / 8 + dr;
            int col = from % 8 + dc;
            while (row >= 0 && row < 8 && col >= 0 && col < 8) {
                table.of[from][row * 8 + col] = static_cast<T>(sum);
                sum += WEIGHTS[row][col];
                row += dr;
                col += dc;
            }
        }
    }
    return table;
}
alignas(64) constexpr BetweenWeights<std::int8_t> BETWEEN_WEIGHT =
    make_between_weights<std::int8_t>();

// Bytes keep the table small; every sum fits in one (the lowest, between the ends of column 1,
// is -108).
constexpr bool between_weights_fit() {
    const auto wide = make_between_weights<std::int32_t>();
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            if (wide.of[a][b] != BETWEEN_WEIGHT.of[a][b]) {
                return false;
            }
        }
    }
    return true;
}
static_assert(between_weights_fit());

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

// The gains of two moves, scored together.
struct Gains {
    std::int32_t first;
    std::int32_t second;
};

// Counting is a template parameter so that the game's search carries no counting at all.
struct NoCount {
    [[gnu::always_inline]] void call() {}
    [[gnu::always_inline]] void leaf() {}
};
struct Count {
    SearchStats& stats;
    [[gnu::always_inline]] void call() { ++stats.calls; }
    [[gnu::always_inline]] void leaf() { ++stats.leaves; }
};

// The portable code, for every processor.
namespace portable {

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

#include "engine/search_tree.h"

} // namespace portable

#if QUANDOR_SEARCH_X86
// What the vector workers share: tables, and code in a subset of all their instruction sets,
// so that it inlines into each.
#pragma GCC push_options
#pragma GCC target("ssse3")
namespace simd {

struct SquareBits {
    std::uint64_t of[64];
};
constexpr SquareBits make_square_bits() {
    SquareBits bits{};
    for (int square = 0; square < 64; ++square) {
        bits.of[square] = 1ull << square;
    }
    return bits;
}
constexpr SquareBits SQUARE_BITS = make_square_bits();

constexpr const bitboard_detail::SquareRays* RAY_TABLE = bitboard_detail::RAYS.data();

// The low 64-bit lane as a mask.
[[gnu::always_inline]] inline std::uint64_t to_mask(__m128i x) {
#if defined(__x86_64__)
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(x));
#else
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(x)) |
           static_cast<std::uint64_t>(
               static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(x, 1))))
               << 32;
#endif
}

inline __m128i load16(const void* p) {
    return _mm_load_si128(static_cast<const __m128i*>(p));
}

// The SSSE3 and AVX2 workers find the nearest cell along a line as a lowest bit, which is
// where it is for the rising directions +1, +7, +8, +9. For the falling ones -1, -7, -8, -9
// they see the board turned half round (bit i as bit 63 - i): there those rise too. Turned so,
// a falling line from a square is the rising line of the same direction from the opposite
// square (63 - square), with the same weights.
constexpr bool weights_survive_half_turn() {
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            if (WEIGHTS[row][col] != WEIGHTS[7 - row][7 - col]) {
                return false;
            }
        }
    }
    return true;
}
static_assert(weights_survive_half_turn());

constexpr std::uint64_t INNER = ~(bitboard_detail::COL_0 | bitboard_detail::COL_7);
// Where a run of opponent discs along rising direction d may continue without passing the side
// of the board; the same for the opposite direction, and so on the turned board.
alignas(32) constexpr std::uint64_t RUN_CELLS[4] = {INNER, INNER, ~0ull, INNER};

// RUN_WEIGHT[square][d][k]: the weights of the first k cells beyond square along rising
// direction d when an own disc on the next cell closes them; when k is the length of the line
// (none closes them), nothing. Plus 128, so that they fit unsigned bytes (the lowest sum is
// -108) and add up with one instruction. 32 bytes a square, the rows of one register.
struct RunWeights {
    std::uint8_t of[64][4][8];
};
constexpr RunWeights make_run_weights() {
    RunWeights table{};
    for (int from = 0; from < 64; ++from) {
        for (int d = 0; d < 4; ++d) {
            int sum = 0;
            int row = from / 8 + bitboard_detail::RAY_ROW[d];
            int col = from % 8 + bitboard_detail::RAY_COL[d];
            for (int k = 0; k < 8; ++k) {
                const bool closable = row >= 0 && row < 8 && col >= 0 && col < 8;
                table.of[from][d][k] = static_cast<std::uint8_t>(128 + (closable ? sum : 0));
                if (closable) {
                    sum += WEIGHTS[row][col];
                    row += bitboard_detail::RAY_ROW[d];
                    col += bitboard_detail::RAY_COL[d];
                }
            }
        }
    }
    return table;
}
alignas(32) constexpr RunWeights RUN_WEIGHT = make_run_weights();
constexpr std::int32_t RUN_WEIGHT_BIAS = 8 * 128; // eight lanes of one move

// The bits of a byte's low nibble reversed into the high nibble, and of the high nibble into
// the low one.
struct NibbleTables {
    std::uint8_t low_up[16];
    std::uint8_t high_down[16];
};
constexpr NibbleTables make_nibble_tables() {
    NibbleTables t{};
    for (int n = 0; n < 16; ++n) {
        const int reversed = (n & 1) << 3 | (n & 2) << 1 | (n & 4) >> 1 | (n & 8) >> 3;
        t.low_up[n] = static_cast<std::uint8_t>(reversed << 4);
        t.high_down[n] = static_cast<std::uint8_t>(reversed);
    }
    return t;
}
alignas(16) constexpr NibbleTables NIBBLE = make_nibble_tables();

// The cells of the lines from a square are counted by bytes: lanes 1..3 hold one cell a row at
// most; lane 0, along a row, has the row's byte copied to all its bytes (SPREAD, by the row),
// of which the k-th keeps bit k only.
struct Spreads {
    std::uint8_t of[8][32];
};
constexpr Spreads make_spreads() {
    Spreads spreads{};
    for (int row = 0; row < 8; ++row) {
        for (int i = 0; i < 32; ++i) {
            spreads.of[row][i] = static_cast<std::uint8_t>(i < 8 ? row : i % 16);
        }
    }
    return spreads;
}
alignas(32) constexpr Spreads SPREAD = make_spreads();
alignas(32) constexpr std::uint64_t BIT_OF_BYTE[4] = {0x8040201008040201u, ~0ull, ~0ull, ~0ull};

// Both 64-bit lanes turned half round.
inline __m128i half_turn(__m128i x) {
    const __m128i bytes =
        _mm_shuffle_epi8(x, _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    return _mm_or_si128(_mm_shuffle_epi8(load16(NIBBLE.low_up), _mm_and_si128(bytes, nibble)),
                        _mm_shuffle_epi8(load16(NIBBLE.high_down),
                                         _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble)));
}

// A move played, for the SSSE3 and AVX2 workers: as for the portable worker, and the board's
// change, new disc included, in a vector register for the child's node: as it is in the low
// lane, turned half round in the high one.
struct Played {
    std::uint64_t flips;
    std::int32_t gain;
    __m128i placed;
};

// The move at square, from the discs it turns along the rising lines, and along the falling
// ones on the turned board; each as two lanes whose union it is.
[[gnu::always_inline]] inline Played played_at(int square, __m128i rising, __m128i falling,
                                               std::int32_t gain) {
    // [rising, falling]; then each joined by the other turned half round: [turned, turned half
    // round].
    const __m128i both =
        _mm_or_si128(_mm_unpacklo_epi64(rising, falling), _mm_unpackhi_epi64(rising, falling));
    const __m128i flips = _mm_or_si128(both, _mm_shuffle_epi32(half_turn(both), 0x4E));
    const __m128i placed = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&SQUARE_BITS.of[square])),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&SQUARE_BITS.of[63 - square])));
    return {to_mask(flips), gain, _mm_or_si128(flips, placed)};
}

} // namespace simd
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("ssse3")

// With SSSE3 (Intel since Core 2, AMD since Bobcat and Bulldozer), a register holds two 64-bit
// lanes. For the legal moves, a direction and its opposite go side by side: the board as it is
// and the board turned half round, shifted alike. For a move's lines, the four rising lines as
// the AVX2 worker has them, in two registers, and the four falling ones on the turned board.
namespace ssse3 {

using namespace simd;
using simd::Played; // rather than the portable worker's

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
        const __m128i runs = _mm_and_si128(opp, _mm_set1_epi64x(RUN_CELLS[d]));
        const __m128i pairs = _mm_and_si128(runs, _mm_slli_epi64(runs, shift));
        const __m128i quads = _mm_and_si128(pairs, _mm_slli_epi64(pairs, 2 * shift));
        __m128i grown = _mm_or_si128(own, _mm_and_si128(_mm_slli_epi64(own, shift), runs));
        grown = _mm_or_si128(grown, _mm_and_si128(_mm_slli_epi64(grown, 2 * shift), pairs));
        grown = _mm_or_si128(grown, _mm_and_si128(_mm_slli_epi64(grown, 4 * shift), quads));
        return _mm_and_si128(_mm_slli_epi64(_mm_and_si128(grown, runs), shift), empty);
    }

    std::uint64_t moves() const {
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

#include "engine/search_tree.h"

} // namespace ssse3

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512cd,avx512bw,avx512dq,avx512vl")

// With AVX-512, a node works on all eight directions at once, one 64-bit lane each.
namespace avx512 {

using simd::RAY_TABLE;
using simd::SQUARE_BITS;
using simd::to_mask;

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
constexpr std::uint64_t INNER = ~(bitboard_detail::COL_0 | bitboard_detail::COL_7);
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

    // Two moves' gains, summed side by side; with the eight vector registers of i686 that
    // spills, and one after the other is faster there.
#if defined(__x86_64__)
    static constexpr bool SCORES_PAIRS = true;
#else
    static constexpr bool SCORES_PAIRS = false;
#endif
    Gains gains(int first, int second) const {
        const __m128i ones = _mm_set1_epi16(1);
        __m128i sums = _mm_hadd_epi32(_mm_madd_epi16(between_at(first, ends(first)), ones),
                                      _mm_madd_epi16(between_at(second, ends(second)), ones));
        sums = _mm_hadd_epi32(sums, sums);
        return {SQUARE_WEIGHT.of[first] + 2 * _mm_cvtsi128_si32(sums),
                SQUARE_WEIGHT.of[second] + 2 * _mm_extract_epi32(sums, 1)};
    }

    std::int32_t gain(int square) const {
        return gain_at(square, ends(square));
    }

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

#include "engine/search_tree.h"

} // namespace avx512

#pragma GCC pop_options

// With AVX2 came these bit instructions on every processor (Intel since Haswell, AMD since
// Excavator); the compiler may use any of them here, and the processor is checked for all.
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt,lzcnt")

// With AVX2, a node works on the eight directions as two registers of four 64-bit lanes, one
// for the rising directions +1, +7, +8, +9 and one for the falling ones -1, -7, -8, -9. AVX2
// cannot find a lane's highest bit, so for the turned discs the falling lanes see the board
// turned half round.
namespace avx2 {

using namespace simd;
using simd::Played; // rather than the portable worker's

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
        const __m256i runs = _mm256_and_si256(opp4, load(RUN_CELLS));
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

    // Two moves' gains, summed side by side; with the eight vector registers of i686 that
    // spills, and one after the other is faster there.
#if defined(__x86_64__)
    static constexpr bool SCORES_PAIRS = true;
#else
    static constexpr bool SCORES_PAIRS = false;
#endif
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

#include "engine/search_tree.h"

} // namespace avx2

#pragma GCC pop_options
#endif

#if QUANDOR_SEARCH_X86
// Whether the processor has a vector code's instructions, and the system saves the registers
// it uses. Asked of the processor itself: the runtime library's check is some 5 KiB of code
// and tables in the program, and runs at every start.
bool processor_runs(SearchCode code) {
    unsigned int a = 0;
    unsigned int b = 0;
    unsigned int c = 0;
    unsigned int d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
        return false;
    }
    if (code == SearchCode::ssse3) {
        return (c & bit_SSSE3) != 0;
    }
    const bool popcnt = (c & bit_POPCNT) != 0;
    if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) {
        return false;
    }
    // Which registers the system saves: XMM and YMM (bits 1, 2), and for AVX-512 also the
    // mask registers and the upper halves and upper sixteen of ZMM (bits 5, 6, 7).
    unsigned int saved = 0;
    unsigned int saved_high = 0;
    __asm__("xgetbv" : "=a"(saved), "=d"(saved_high) : "c"(0));
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) {
        return false;
    }
    if (code == SearchCode::avx512) {
        constexpr unsigned int needed =
            bit_AVX512F | bit_AVX512CD | bit_AVX512BW | bit_AVX512DQ | bit_AVX512VL;
        return (saved & 0xE6) == 0xE6 && (b & needed) == needed;
    }
    const unsigned int leaf7_ebx = b;
    const bool lzcnt = __get_cpuid(0x80000001, &a, &b, &c, &d) != 0 && (c & bit_LZCNT) != 0;
    constexpr unsigned int needed = bit_AVX2 | bit_BMI | bit_BMI2;
    return (saved & 0x6) == 0x6 && (leaf7_ebx & needed) == needed && popcnt && lzcnt;
}
#endif

SearchCode fastest_code() {
    for (const SearchCode code : {SearchCode::avx512, SearchCode::avx2, SearchCode::ssse3}) {
        if (search_code_available(code)) {
            return code;
        }
    }
    return SearchCode::portable;
}
SearchCode selected_code = fastest_code();

} // namespace

std::int32_t evaluate(const Board& board, std::int32_t side) {
    const Bitboard b = to_bitboard(board, side);
    return weight_of(b.own) - weight_of(b.opp);
}

std::int32_t search(Board& board, std::int32_t side, std::int32_t depth, std::int32_t alpha,
                    std::int32_t beta, SearchStats* stats) {
    const Bitboard b = to_bitboard(board, side);
    const std::int32_t eval = weight_of(b.own) - weight_of(b.opp);
#if QUANDOR_SEARCH_X86
    if (selected_code == SearchCode::avx512) {
        return avx512::search_from(b.own, b.opp, eval, depth, alpha, beta, stats);
    }
    if (selected_code == SearchCode::avx2) {
        return avx2::search_from(b.own, b.opp, eval, depth, alpha, beta, stats);
    }
    if (selected_code == SearchCode::ssse3) {
        return ssse3::search_from(b.own, b.opp, eval, depth, alpha, beta, stats);
    }
#endif
    return portable::search_from(b.own, b.opp, eval, depth, alpha, beta, stats);
}

Move best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    const Bitboard b = to_bitboard(board, side);
    const std::int32_t eval = weight_of(b.own) - weight_of(b.opp);
#if QUANDOR_SEARCH_X86
    if (selected_code == SearchCode::avx512) {
        return avx512::best_move_from(b.own, b.opp, eval, level, stats);
    }
    if (selected_code == SearchCode::avx2) {
        return avx2::best_move_from(b.own, b.opp, eval, level, stats);
    }
    if (selected_code == SearchCode::ssse3) {
        return ssse3::best_move_from(b.own, b.opp, eval, level, stats);
    }
#endif
    return portable::best_move_from(b.own, b.opp, eval, level, stats);
}

bool search_code_available(SearchCode code) {
    switch (code) {
    case SearchCode::portable:
        return true;
    case SearchCode::ssse3:
    case SearchCode::avx2:
    case SearchCode::avx512:
#if QUANDOR_SEARCH_X86
        return processor_runs(code);
#else
        return false;
#endif
    }
    return false;
}

const char* search_code_name(SearchCode code) {
    switch (code) {
    case SearchCode::portable:
        return "portable";
    case SearchCode::ssse3:
        return "ssse3";
    case SearchCode::avx2:
        return "avx2";
    case SearchCode::avx512:
        return "avx512";
    }
    return "?";
}

bool select_search_code(SearchCode code) {
    if (!search_code_available(code)) {
        return false;
    }
    selected_code = code;
    return true;
}

SearchCode selected_search_code() {
    return selected_code;
}
