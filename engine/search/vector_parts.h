// What the vector workers share: code in SSSE3 instructions, a subset of each of their sets, so
// that it inlines into each; compiled for SSSE3 in every file that includes it, so the program
// holds one version of whatever is not inlined.
#pragma once

#include <cstdint>

#include "engine/search/tables.h"
#include "engine/search/x86.h"

#if QUANDOR_SEARCH_X86
#pragma GCC push_options
#pragma GCC target("ssse3")

namespace search_detail::vector_parts {

// Two moves' gains summed side by side pay with the sixteen vector registers of x86-64; with the
// eight of i686 that spills, and one after the other is faster there.
#if defined(__x86_64__)
inline constexpr bool PAIRS_PAY = true;
#else
inline constexpr bool PAIRS_PAY = false;
#endif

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

// Both 64-bit lanes turned half round (bit i as bit 63 - i), for the SSSE3 and AVX2 workers.
inline __m128i half_turn(__m128i x) {
    const __m128i bytes =
        _mm_shuffle_epi8(x, _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    return _mm_or_si128(_mm_shuffle_epi8(load16(NIBBLE.low_up), _mm_and_si128(bytes, nibble)),
                        _mm_shuffle_epi8(load16(NIBBLE.high_down),
                                         _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble)));
}

// A move played, for the SSSE3 and AVX2 workers: the discs it turns, its gain, and the board's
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

} // namespace search_detail::vector_parts

#pragma GCC pop_options
#endif
