// What the shared tree (tree.h) asks of a worker's Node, which does the work at one node, and
// what it counts with.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "engine/search.h"

namespace search_detail {

// The gains of two moves, scored together.
struct Gains {
    std::int32_t first;
    std::int32_t second;
};

// A node is made from the discs of the side to move (own) and of its opponent (opp); squares are
// bit numbers, and a move's gain is how much it raises the mover's evaluation.
template <class Node>
concept SearchNode = std::constructible_from<Node, std::uint64_t, std::uint64_t> &&
    requires(const Node node, int square) {
    // The legal moves, as a mask.
    { node.moves() } -> std::same_as<std::uint64_t>;
    // The gain of the legal move at square.
    { node.gain(square) } -> std::same_as<std::int32_t>;
    // Whether gains scores two moves faster than gain one after the other.
    typename std::bool_constant<Node::SCORES_PAIRS>;
    { node.gains(square, square) } -> std::same_as<Gains>;
    // The move played: the discs it turns, its gain, and whatever the
    // worker keeps for the child's node.
    { node.play(square).flips } -> std::convertible_to<std::uint64_t>;
    { node.play(square).gain } -> std::convertible_to<std::int32_t>;
    // The opponent's node after it.
    { node.child(square, node.play(square)) } -> std::same_as<Node>;
};

// Counting is a template parameter so that the game's search carries no counting at all.
struct NoCount {
    [[gnu::always_inline]] void call() {}
    [[gnu::always_inline]] void leaf() {}
};
struct Count {
    SearchStats& stats;
    [[gnu::always_inline]] void call() { ++stats.calls; }
    [[gnu::always_inline]] void leaf() { ++stats.leaves; }
};

} // namespace search_detail
