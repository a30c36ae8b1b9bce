// Asked of the processor itself: the runtime library's check is some 5 KiB of code and tables in
// the program, and runs at every start.
#include "engine/search/processor.h"

#include "engine/search/x86.h"

namespace {

// Leaf 1 ECX: the system has switched XSAVE on, and with it XGETBV.
constexpr std::uint32_t OSXSAVE = 1u << 27;

bool has_all(std::uint32_t answered, std::uint32_t needed) {
    return (answered & needed) == needed;
}

} // namespace

ProcessorAnswers ask_processor() {
    ProcessorAnswers answers;
#if QUANDOR_SEARCH_X86
    // Also 0 where the processor has no cpuid, which then must not be executed.
    answers.max_leaf = __get_cpuid_max(0, nullptr);
    if (answers.max_leaf == 0) {
        return answers;
    }
    // cpuid answers every leaf, past the last one with some other leaf's bits or zeros;
    // processor_meets sorts out which answers count.
    unsigned int a = 0;
    unsigned int b = 0;
    unsigned int c = 0;
    unsigned int d = 0;
    __cpuid(1, a, b, c, d);
    answers.leaf1_ecx = c;
    __cpuid_count(7, 0, a, b, c, d);
    answers.leaf7_ebx = b;
    __cpuid(0x80000000, a, b, c, d);
    answers.max_extended_leaf = a;
    __cpuid(0x80000001, a, b, c, d);
    answers.leaf80000001_ecx = c;
    // XGETBV faults where the system has not switched it on.
    if ((answers.leaf1_ecx & OSXSAVE) != 0) {
        unsigned int saved_high = 0;
        __asm__("xgetbv" : "=a"(answers.saved_registers), "=d"(saved_high) : "c"(0));
    }
#endif
    return answers;
}

bool processor_meets(const ProcessorNeeds& needs, const ProcessorAnswers& answers) {
    // Past its last leaf cpuid answers with another leaf's bits or zeros.
    const std::uint32_t leaf1_ecx = answers.max_leaf >= 1 ? answers.leaf1_ecx : 0;
    const std::uint32_t leaf7_ebx = answers.max_leaf >= 7 ? answers.leaf7_ebx : 0;
    const std::uint32_t leaf80000001_ecx =
        answers.max_extended_leaf >= 0x80000001 ? answers.leaf80000001_ecx : 0;
    const std::uint32_t saved_registers = (leaf1_ecx & OSXSAVE) != 0 ? answers.saved_registers : 0;
    return has_all(leaf1_ecx, needs.leaf1_ecx) && has_all(leaf7_ebx, needs.leaf7_ebx) &&
           has_all(leaf80000001_ecx, needs.leaf80000001_ecx) &&
           has_all(saved_registers, needs.saved_registers);
}
