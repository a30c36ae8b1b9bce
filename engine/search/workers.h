// The workers of the search. The tree is written once (tree.h); a worker is the work at one node
// (the legal moves, the gain of a move, the discs a move turns) written for one instruction set,
// in a file of its own: portable.cpp for every processor, ssse3.cpp, avx2.cpp and avx512.cpp for
// those that have them. The table of workers (workers.cpp) names each, says what the processor
// must have to run it and holds its entries; the search uses the first one this processor runs,
// and the tests and timing programs find, name and select workers through it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/board.h"
#include "engine/search.h"
#include "engine/search/processor.h"

// A worker's entries: search and best_move on the side to move's discs (own) and the
// opponent's, with eval the evaluation for the side to move.
using SearchEntry = std::int32_t(std::uint64_t own, std::uint64_t opp, std::int32_t eval,
                                 std::int32_t depth, std::int32_t alpha, std::int32_t beta,
                                 SearchStats* stats);
using BestMoveEntry = Move(std::uint64_t own, std::uint64_t opp, std::int32_t eval,
                           std::int32_t level, SearchStats* stats);

struct SearchWorker {
    const char* name; // "portable", "avx2", ...: how the tests and timing programs name it
    ProcessorNeeds needs;
    SearchEntry* search;
    BestMoveEntry* best_move;
};

// Every worker of this build, the search's first choice first. All give the same results.
std::span<const SearchWorker> search_workers();
// nullptr when no worker has that name. Inline, so that the text comparison, which the game
// never asks for, is not linked into it.
inline const SearchWorker* search_worker_named(std::string_view name) {
    for (const SearchWorker& worker : search_workers()) {
        if (name == worker.name) {
            return &worker;
        }
    }
    return nullptr;
}
// The worker the search takes on a processor that answers so: the first of the table it can run.
const SearchWorker& search_worker_for(const ProcessorAnswers& answers);
// Whether this processor can run the worker.
bool search_worker_available(const SearchWorker& worker);
// Chooses the worker of the searches that follow; false, with nothing changed, when the
// processor cannot run it.
bool select_search_worker(const SearchWorker& worker);
const SearchWorker& selected_search_worker();
