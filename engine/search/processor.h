// What a worker needs of the processor, and whether this one has it.
#pragma once

#include <cstdint>

// The feature bits cpuid must report, in the registers where it reports them, and the registers
// the system must save on a task switch (the bits of XCR0, which XGETBV reads). All 0: every
// processor will do.
struct ProcessorNeeds {
    std::uint32_t leaf1_ecx = 0;
    std::uint32_t leaf7_ebx = 0;        // leaf 7, subleaf 0
    std::uint32_t leaf80000001_ecx = 0; // the first extended leaf
    std::uint32_t saved_registers = 0;
    friend constexpr bool operator==(const ProcessorNeeds&, const ProcessorNeeds&) = default;
};

bool processor_has(const ProcessorNeeds& needs);
