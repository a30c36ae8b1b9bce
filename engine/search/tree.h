// The search tree, written once for every worker: each worker's file includes it inside the
// worker's namespace with the worker's instruction set switched on, after defining there, in an
// unnamed namespace, the Node that does the work at one node. So it has no include guard, and it
// includes nothing. Its templates stay in the unnamed namespace, where the compiler may call
// them its own way (in registers on i686); only the worker's two entries are seen outside.
//
// own and opp belong to the side to move; eval is evaluate for that side.
static_assert(SearchNode<Node>);

namespace {

// A node at depth 1, whose children are depth-0 calls that would return their evaluation: it
// scores them itself. Inlined into its parent, as it is the most frequent node with moves.
template <class Counter>
[[gnu::always_inline]] inline std::int32_t frontier(const Node& node, std::int32_t eval,
                                                    std::int32_t alpha, std::int32_t beta,
                                                    Counter& counter) {
    counter.call();
    std::uint64_t moves = node.moves();
    if (moves == 0) {
        // The pass leads to a depth-0 call, which returns the same evaluation.
        counter.call();
        counter.leaf();
        return eval;
    }
    // Visits one child with its score; true when it cuts off, and then alpha is the result. As
    // in the plain search, only a score that raises alpha cuts off, which matters when the
    // caller's window is empty or inverted. Selects rather than branches: which move raises
    // alpha is unpredictable.
    const auto cuts_off = [&](std::int32_t score) {
        counter.call();
        counter.leaf();
        const bool cut = score > alpha && score >= beta;
        alpha = score > alpha ? score : alpha;
        return cut;
    };
    if constexpr (Node::SCORES_PAIRS) {
        // Two children are scored at once, which this worker does faster than one after the
        // other; they are still visited in order.
        while (true) {
            const int first = lowest_square(moves);
            moves &= moves - 1;
            if (moves == 0) {
                cuts_off(eval + node.gain(first));
                return alpha;
            }
            const int second = lowest_square(moves);
            moves &= moves - 1;
            const Gains gains = node.gains(first, second);
            if (cuts_off(eval + gains.first) || cuts_off(eval + gains.second) || moves == 0) {
                return alpha;
            }
        }
    } else {
        do {
            const int square = lowest_square(moves);
            moves &= moves - 1;
            if (cuts_off(eval + node.gain(square))) {
                return alpha;
            }
        } while (moves != 0);
        return alpha;
    }
}

template <class Counter>
std::int32_t negamax(std::uint64_t own, std::uint64_t opp, std::int32_t eval, std::int32_t depth,
                     std::int32_t alpha, std::int32_t beta, Counter& counter) {
    if (depth == 1) {
        return frontier(Node(own, opp), eval, alpha, beta, counter);
    }
    counter.call();
    if (depth == 0) {
        counter.leaf();
        return eval;
    }
    const Node node(own, opp);
    std::uint64_t moves = node.moves();
    if (moves == 0) {
        return -negamax(opp, own, -eval, depth - 1, -beta, -alpha, counter);
    }
    do {
        const int square = lowest_square(moves);
        moves &= moves - 1;
        const auto p = node.play(square);
        const std::int32_t score =
            depth == 2 ? -frontier(node.child(square, p), -(eval + p.gain), -beta, -alpha, counter)
                       : -negamax(opp & ~p.flips, own | p.flips | (1ull << square),
                                  -(eval + p.gain), depth - 1, -beta, -alpha, counter);
        if (score > alpha) {
            alpha = score;
            if (alpha >= beta) {
                return alpha;
            }
        }
    } while (moves != 0);
    return alpha;
}

template <class Counter>
Move root(std::uint64_t own, std::uint64_t opp, std::int32_t eval, std::int32_t level,
          std::int32_t& best, Counter& counter) {
    const Node node(own, opp);
    Move result = NO_MOVE;
    for (std::uint64_t moves = node.moves(); moves != 0; moves &= moves - 1) {
        const int square = lowest_square(moves);
        const auto p = node.play(square);
        const std::int32_t score =
            -negamax(opp & ~p.flips, own | p.flips | (1ull << square), -(eval + p.gain), level - 1,
                     -SEARCH_BOUND, SEARCH_BOUND, counter);
        if (score > best) {
            best = score;
            result = Move{square / 8, square % 8};
        }
    }
    return result;
}

} // namespace

// The worker's entries for the table of workers, with and without counting.
std::int32_t search(std::uint64_t own, std::uint64_t opp, std::int32_t eval, std::int32_t depth,
                    std::int32_t alpha, std::int32_t beta, SearchStats* stats) {
    if (stats != nullptr) {
        Count counter{*stats};
        return negamax(own, opp, eval, depth, alpha, beta, counter);
    }
    NoCount counter;
    return negamax(own, opp, eval, depth, alpha, beta, counter);
}

Move best_move(std::uint64_t own, std::uint64_t opp, std::int32_t eval, std::int32_t level,
               SearchStats* stats) {
    std::int32_t best = -SEARCH_BOUND;
    if (stats != nullptr) {
        Count counter{*stats};
        const Move result = root(own, opp, eval, level, best, counter);
        stats->value = best;
        return result;
    }
    NoCount counter;
    return root(own, opp, eval, level, best, counter);
}
