// The vector workers are GCC's on x86: their files switch instruction sets on and off with
// `#pragma GCC target`, and the processor is asked with cpuid. Elsewhere only the portable
// worker is built.
#pragma once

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
