// The choice of the search's worker on the answers of processors other than this one. The
// feature bits are written here from the processor manuals, not taken from <cpuid.h> as the table
// of workers takes them, so that a wrong or forgotten bit there shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/search/processor.h"
#include "engine/search/workers.h"
#include "engine/search/x86.h"

namespace {

// Leaf 1, ECX.
constexpr std::uint32_t SSE3 = 1u << 0;
constexpr std::uint32_t SSSE3 = 1u << 9;
constexpr std::uint32_t SSE41 = 1u << 19;
constexpr std::uint32_t SSE42 = 1u << 20;
constexpr std::uint32_t POPCNT = 1u << 23;
constexpr std::uint32_t OSXSAVE = 1u << 27;
constexpr std::uint32_t AVX = 1u << 28;
// Leaf 7, subleaf 0, EBX.
constexpr std::uint32_t BMI1 = 1u << 3;
constexpr std::uint32_t AVX2 = 1u << 5;
constexpr std::uint32_t BMI2 = 1u << 8;
constexpr std::uint32_t AVX512F = 1u << 16;
constexpr std::uint32_t AVX512DQ = 1u << 17;
constexpr std::uint32_t AVX512PF = 1u << 26;
constexpr std::uint32_t AVX512ER = 1u << 27;
constexpr std::uint32_t AVX512CD = 1u << 28;
constexpr std::uint32_t AVX512BW = 1u << 30;
constexpr std::uint32_t AVX512VL = 1u << 31;
// Leaf 0x80000001, ECX.
constexpr std::uint32_t LZCNT = 1u << 5;
// XCR0: the registers the system saves.
constexpr std::uint32_t X87 = 1u << 0;
constexpr std::uint32_t XMM = 1u << 1;
constexpr std::uint32_t YMM = 1u << 2;
constexpr std::uint32_t OPMASK = 1u << 5;
constexpr std::uint32_t ZMM_HI256 = 1u << 6;
constexpr std::uint32_t HI16_ZMM = 1u << 7;
constexpr std::uint32_t PKRU = 1u << 9;
constexpr std::uint32_t AMX_TILES = 3u << 17;

constexpr std::uint32_t NEHALEM = SSE3 | SSSE3 | SSE41 | SSE42 | POPCNT;
constexpr std::uint32_t WITH_AVX = NEHALEM | OSXSAVE | AVX;
constexpr std::uint32_t HASWELL_LEAF7 = BMI1 | AVX2 | BMI2;
constexpr std::uint32_t AVX512 = AVX512F | AVX512DQ | AVX512CD | AVX512BW | AVX512VL;
constexpr std::uint32_t SAVES_YMM = X87 | XMM | YMM;
constexpr std::uint32_t SAVES_ZMM = SAVES_YMM | OPMASK | ZMM_HI256 | HI16_ZMM;
constexpr std::uint32_t EXTENDED = 0x80000008;

constexpr ProcessorAnswers CORE_2 = {
    .max_leaf = 10, .max_extended_leaf = EXTENDED, .leaf1_ecx = SSE3 | SSSE3};
constexpr ProcessorAnswers HASWELL = {.max_leaf = 13,
                                      .max_extended_leaf = EXTENDED,
                                      .leaf1_ecx = WITH_AVX,
                                      .leaf7_ebx = HASWELL_LEAF7,
                                      .leaf80000001_ecx = LZCNT,
                                      .saved_registers = SAVES_YMM};
constexpr ProcessorAnswers SKYLAKE_X = {.max_leaf = 22,
                                        .max_extended_leaf = EXTENDED,
                                        .leaf1_ecx = WITH_AVX,
                                        .leaf7_ebx = HASWELL_LEAF7 | AVX512,
                                        .leaf80000001_ecx = LZCNT,
                                        .saved_registers = SAVES_ZMM};

using A = ProcessorAnswers;

// The answers, one of them changed.
ProcessorAnswers with(ProcessorAnswers answers, std::uint32_t A::*field, std::uint32_t value) {
    answers.*field = value;
    return answers;
}
ProcessorAnswers without(ProcessorAnswers answers, std::uint32_t A::*field, std::uint32_t bits) {
    return with(answers, field, answers.*field & ~bits);
}

// Where the vector workers are not built, every processor gets the portable one.
const char* in_this_build(const char* worker) {
    return QUANDOR_SEARCH_X86 ? worker : "portable";
}

struct Choice {
    const char* what; // the processor, or the feature it lacks
    ProcessorAnswers answers;
    const char* worker;
};

TEST(WorkerChoice, TakesTheFastestWorkerTheAnswersAllow) {
    const Choice choices[] = {
        {"no cpuid", {}, "portable"},
        {"cpuid reporting leaf 0 only", with(CORE_2, &A::max_leaf, 0), "portable"},
        {"Pentium 4: SSE3 without SSSE3",
         {.max_leaf = 2, .max_extended_leaf = 0x80000004, .leaf1_ecx = SSE3},
         "portable"},
        {"Core 2: SSSE3 only", CORE_2, "ssse3"},
        {"Bulldozer: AVX and LZCNT without AVX2", with(HASWELL, &A::leaf7_ebx, 0), "ssse3"},
        {"Haswell", HASWELL, "avx2"},
        {"Knights Landing: AVX-512 F, CD, ER and PF without BW, DQ and VL",
         with(SKYLAKE_X, &A::leaf7_ebx, HASWELL_LEAF7 | AVX512F | AVX512CD | AVX512ER | AVX512PF),
         "avx2"},
        {"Skylake-X, every register saved", SKYLAKE_X, "avx512"},
        {"Skylake-X, a system that saves only up to YMM",
         with(SKYLAKE_X, &A::saved_registers, SAVES_YMM), "avx2"},
        {"Skylake-X, the system also saving PKRU and the AMX tiles",
         with(SKYLAKE_X, &A::saved_registers, SAVES_ZMM | PKRU | AMX_TILES), "avx512"},
        // XCR0 as if read: without OSXSAVE it means nothing.
        {"Skylake-X, XSAVE not switched on by the system",
         without(SKYLAKE_X, &A::leaf1_ecx, OSXSAVE), "ssse3"},
        // The firmware's "limit cpuid" setting for old systems: leaf 7 is not reported, and
        // whatever cpuid answers for it must not count.
        {"Skylake-X, cpuid limited to leaf 3", with(SKYLAKE_X, &A::max_leaf, 3), "ssse3"},
        {"Haswell, no extended leaf reported", with(HASWELL, &A::max_extended_leaf, 0x80000000),
         "ssse3"},
    };
    for (const Choice& c : choices) {
        EXPECT_STREQ(search_worker_for(c.answers).name, in_this_build(c.worker)) << c.what;
    }
}

// One feature a worker's instructions or registers need, taken away from a processor that has
// them all: the choice must fall to the next worker down.
TEST(WorkerChoice, FallsToTheNextWorkerWhenAnyOneNeedIsMissing) {
    const Choice choices[] = {
        {"AVX-512 F", without(SKYLAKE_X, &A::leaf7_ebx, AVX512F), "avx2"},
        {"AVX-512 CD", without(SKYLAKE_X, &A::leaf7_ebx, AVX512CD), "avx2"},
        {"AVX-512 BW", without(SKYLAKE_X, &A::leaf7_ebx, AVX512BW), "avx2"},
        {"AVX-512 DQ", without(SKYLAKE_X, &A::leaf7_ebx, AVX512DQ), "avx2"},
        {"AVX-512 VL", without(SKYLAKE_X, &A::leaf7_ebx, AVX512VL), "avx2"},
        {"the mask registers saved", without(SKYLAKE_X, &A::saved_registers, OPMASK), "avx2"},
        {"the upper halves of ZMM saved", without(SKYLAKE_X, &A::saved_registers, ZMM_HI256),
         "avx2"},
        {"the upper sixteen ZMM saved", without(SKYLAKE_X, &A::saved_registers, HI16_ZMM), "avx2"},
        // What AVX-512 shares with AVX2 takes both away.
        {"AVX-512's AVX", without(SKYLAKE_X, &A::leaf1_ecx, AVX), "ssse3"},
        {"AVX-512's YMM saved", without(SKYLAKE_X, &A::saved_registers, YMM), "ssse3"},
        {"AVX", without(HASWELL, &A::leaf1_ecx, AVX), "ssse3"},
        {"POPCNT", without(HASWELL, &A::leaf1_ecx, POPCNT), "ssse3"},
        {"AVX2", without(HASWELL, &A::leaf7_ebx, AVX2), "ssse3"},
        {"BMI1", without(HASWELL, &A::leaf7_ebx, BMI1), "ssse3"},
        {"BMI2", without(HASWELL, &A::leaf7_ebx, BMI2), "ssse3"},
        {"LZCNT", without(HASWELL, &A::leaf80000001_ecx, LZCNT), "ssse3"},
        {"YMM saved (the system saving only XMM)", without(HASWELL, &A::saved_registers, YMM),
         "ssse3"},
        {"XMM saved", without(HASWELL, &A::saved_registers, XMM), "ssse3"},
        {"SSSE3", without(CORE_2, &A::leaf1_ecx, SSSE3), "portable"},
    };
    for (const Choice& c : choices) {
        EXPECT_STREQ(search_worker_for(c.answers).name, in_this_build(c.worker))
            << "without " << c.what;
    }
}

// The choice the search made at start is the choice on this processor's own answers.
TEST(WorkerChoice, AtStartIsTheChoiceOnThisProcessorsAnswers) {
    EXPECT_EQ(&search_worker_for(ask_processor()), &selected_search_worker());
}

} // namespace
