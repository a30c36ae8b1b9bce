// The table of workers, the choice among them, and the searches on the 64-cell board, which the
// chosen worker does on two 64-bit masks.
#include "engine/search/workers.h"

#include <iterator>

#include "engine/bitboard.h"
#include "engine/search.h"
#include "engine/search/tables.h"
#include "engine/search/x86.h"

namespace search_detail {

// Each worker's file defines these in a namespace of the worker's name, by the shared tree.
namespace portable {
SearchEntry search;
BestMoveEntry best_move;
} // namespace portable
#if QUANDOR_SEARCH_X86
namespace ssse3 {
SearchEntry search;
BestMoveEntry best_move;
} // namespace ssse3
namespace avx2 {
SearchEntry search;
BestMoveEntry best_move;
} // namespace avx2
namespace avx512 {
SearchEntry search;
BestMoveEntry best_move;
} // namespace avx512
#endif

namespace {

// The table of workers, fastest first. What a worker needs is what its file switches on with
// `#pragma GCC target`, as cpuid reports it, and that the system saves the vector registers it
// uses: XMM and YMM (XCR0 bits 1, 2), for AVX-512 also the mask registers and the upper halves
// and upper sixteen of ZMM (bits 5, 6, 7). That the system has switched XSAVE on (OSXSAVE) goes
// with any saved register: processor_meets sees to it.
constexpr SearchWorker WORKERS[] = {
#if QUANDOR_SEARCH_X86
    {"avx512",
     {.leaf1_ecx = bit_AVX,
      .leaf7_ebx = bit_AVX512F | bit_AVX512CD | bit_AVX512BW | bit_AVX512DQ | bit_AVX512VL,
      .saved_registers = 0xE6},
     avx512::search,
     avx512::best_move},
    {"avx2",
     {.leaf1_ecx = bit_AVX | bit_POPCNT,
      .leaf7_ebx = bit_AVX2 | bit_BMI | bit_BMI2,
      .leaf80000001_ecx = bit_LZCNT,
      .saved_registers = 0x6},
     avx2::search,
     avx2::best_move},
    {"ssse3", {.leaf1_ecx = bit_SSSE3}, ssse3::search, ssse3::best_move},
#endif
    {"portable", {}, portable::search, portable::best_move},
};
static_assert(std::end(WORKERS)[-1].needs == ProcessorNeeds{},
              "the last worker runs on every processor");

// Asked once, at start.
const ProcessorAnswers THIS_PROCESSOR = ask_processor();
const SearchWorker* selected = &search_worker_for(THIS_PROCESSOR);

} // namespace

} // namespace search_detail

std::span<const SearchWorker> search_workers() {
    return search_detail::WORKERS;
}

const SearchWorker& search_worker_for(const ProcessorAnswers& answers) {
    for (const SearchWorker& worker : search_detail::WORKERS) {
        if (processor_meets(worker.needs, answers)) {
            return worker;
        }
    }
    return std::end(search_detail::WORKERS)[-1];
}

bool search_worker_available(const SearchWorker& worker) {
    return processor_meets(worker.needs, search_detail::THIS_PROCESSOR);
}

bool select_search_worker(const SearchWorker& worker) {
    if (!search_worker_available(worker)) {
        return false;
    }
    search_detail::selected = &worker;
    return true;
}

const SearchWorker& selected_search_worker() {
    return *search_detail::selected;
}

namespace {

// Only at the entry of a search; below it the evaluation is updated move by move.
std::int32_t weight_of(std::uint64_t discs) {
    std::int32_t sum = 0;
    for (; discs != 0; discs &= discs - 1) {
        sum += search_detail::SQUARE_WEIGHT.of[lowest_square(discs)];
    }
    return sum;
}

std::int32_t evaluation(const Bitboard& b) {
    return weight_of(b.own) - weight_of(b.opp);
}

} // namespace

std::int32_t evaluate(const Board& board, std::int32_t side) {
    return evaluation(to_bitboard(board, side));
}

std::int32_t search(Board& board, std::int32_t side, std::int32_t depth, std::int32_t alpha,
                    std::int32_t beta, SearchStats* stats) {
    const Bitboard b = to_bitboard(board, side);
    return selected_search_worker().search(b.own, b.opp, evaluation(b), depth, alpha, beta, stats);
}

Move best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    const Bitboard b = to_bitboard(board, side);
    return selected_search_worker().best_move(b.own, b.opp, evaluation(b), level, stats);
}
