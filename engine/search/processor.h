// What a worker needs of the processor, what the processor answers, and whether the answers meet
// the needs. The answers are read once (ask_processor); the decision on them is pure, so that the
// tests can put the answers of any processor to it.
#pragma once

#include <cstdint>

// The feature bits cpuid must report, in the registers where it reports them, and the registers
// the system must save on a task switch (the bits of XCR0, which XGETBV reads; they count only
// where cpuid reports OSXSAVE). All 0: every processor will do.
struct ProcessorNeeds {
    std::uint32_t leaf1_ecx = 0;
    std::uint32_t leaf7_ebx = 0;        // leaf 7, subleaf 0
    std::uint32_t leaf80000001_ecx = 0; // the first extended leaf
    std::uint32_t saved_registers = 0;
    friend constexpr bool operator==(const ProcessorNeeds&, const ProcessorNeeds&) = default;
};

// The processor's answers as read, whether or not they mean anything: a leaf beyond the last one
// the processor reports, or XCR0 where the system has not switched XSAVE on, is not to be trusted.
struct ProcessorAnswers {
    std::uint32_t max_leaf = 0;          // leaf 0's EAX; 0 also where there is no cpuid
    std::uint32_t max_extended_leaf = 0; // leaf 0x80000000's EAX
    std::uint32_t leaf1_ecx = 0;
    std::uint32_t leaf7_ebx = 0;
    std::uint32_t leaf80000001_ecx = 0;
    std::uint32_t saved_registers = 0; // XCR0's low half; read only where OSXSAVE is reported
};

// Asks this processor; all 0 where the worker files are not built for x86.
ProcessorAnswers ask_processor();
bool processor_meets(const ProcessorNeeds& needs, const ProcessorAnswers& answers);
