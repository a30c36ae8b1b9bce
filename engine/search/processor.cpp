// Asked of the processor itself: the runtime library's check is some 5 KiB of code and tables in
// the program, and runs at every start.
#include "engine/search/processor.h"

#include "engine/search/x86.h"

bool processor_has(const ProcessorNeeds& needs) {
    if (needs == ProcessorNeeds{}) {
        return true;
    }
#if QUANDOR_SEARCH_X86
    unsigned int a = 0;
    unsigned int b = 0;
    unsigned int c = 0;
    unsigned int d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & needs.leaf1_ecx) != needs.leaf1_ecx) {
        return false;
    }
    if (needs.saved_registers != 0) {
        // XGETBV exists only where the system has switched it on.
        if ((c & bit_OSXSAVE) == 0) {
            return false;
        }
        unsigned int saved = 0;
        unsigned int saved_high = 0;
        __asm__("xgetbv" : "=a"(saved), "=d"(saved_high) : "c"(0));
        if ((saved & needs.saved_registers) != needs.saved_registers) {
            return false;
        }
    }
    if (needs.leaf7_ebx != 0 && (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0 ||
                                 (b & needs.leaf7_ebx) != needs.leaf7_ebx)) {
        return false;
    }
    return needs.leaf80000001_ecx == 0 || (__get_cpuid(0x80000001, &a, &b, &c, &d) != 0 &&
                                           (c & needs.leaf80000001_ecx) == needs.leaf80000001_ecx);
#else
    return false;
#endif
}
