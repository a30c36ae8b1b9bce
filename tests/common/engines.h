// The two searches behind one face, so that a test can run against either: the plain one
// and the program's fast one.
#pragma once

#include <string>
#include <type_traits>

#include "engine/search.h"
#include "engine/search/plain_search.h"

// Forwards each call unchanged to the plain_search namespace; stats defaults to null when a test
// leaves it out.
struct Plain {
    static std::int32_t evaluate(const Board& board, std::int32_t side) {
        return plain_search::evaluate(board, side);
    }
    static std::int32_t search(Board& board, std::int32_t side, std::int32_t depth,
                               std::int32_t alpha, std::int32_t beta,
                               SearchStats* stats = nullptr) {
        return plain_search::search(board, side, depth, alpha, beta, stats);
    }
    static Move best_move(Board& board, std::int32_t side, std::int32_t level,
                          SearchStats* stats = nullptr) {
        return plain_search::best_move(board, side, level, stats);
    }
};

// Forwards to the program's global evaluate, search and best_move.
struct Fast {
    static std::int32_t evaluate(const Board& board, std::int32_t side) {
        // The :: is needed: unqualified, the name would find this struct's own static evaluate and
        // call itself; the same holds for search and best_move below.
        return ::evaluate(board, side);
    }
    static std::int32_t search(Board& board, std::int32_t side, std::int32_t depth,
                               std::int32_t alpha, std::int32_t beta,
                               SearchStats* stats = nullptr) {
        return ::search(board, side, depth, alpha, beta, stats);
    }
    static Move best_move(Board& board, std::int32_t side, std::int32_t level,
                          SearchStats* stats = nullptr) {
        return ::best_move(board, side, level, stats);
    }
};

// Names the typed tests by engine.
struct EngineName {
    // googletest's typed tests call this with each type and its index; the index is ignored, and
    // any type other than Plain is named Fast.
    template <class E> static std::string GetName(int) {
        return std::is_same_v<E, Plain> ? "Plain" : "Fast";
    }
};
