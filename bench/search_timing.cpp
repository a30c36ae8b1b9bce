// The self-play workload of self_play.h timed without Google Benchmark, for the Windows builds:
// the plain search and the program's search in one process, taking turns move by move. The
// first pass also checks that both give the same move, value, calls and depth-0 calls on every
// move and leave the board as they found it; every pass then times both without statistics, as
// the game calls them.
//
//   search_timing [PASSES] [--worker NAME]
//
// PASSES timed passes over the workload, 3 when not given; --worker runs the program's search on
// the worker of that name in the table of workers (the usage text lists them) instead of the
// search's first choice on this processor (exit 2 when the processor cannot run it).
//
// Prints calls per second of each search for every pass and the best, their ratio, and the
// slowest move of each (a move's time is its best over the passes, so that a pause caused by
// another program does not count). Exits with 1 when the two searches disagree.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/self_play.h"
#include "engine/search.h"
#include "engine/search/plain_search.h"
#include "engine/search/workers.h"

namespace {

struct MoveRecord {
    std::uint64_t calls = 0;
    Move move = NO_MOVE;
    double plain_ms = 1e300;
    double fast_ms = 1e300;
};

void print_position(const Board& board, std::int32_t side) {
    char text[65] = {};
    for (int i = 0; i < 64; ++i) {
        text[i] = board[i] == BLACK ? 'X' : board[i] == WHITE ? 'O' : '.';
    }
    std::printf("  position %s, side %c\n", text, side == BLACK ? 'X' : 'O');
}

// The counted pass: both searches with statistics; false at the first disagreement.
bool check_agreement(const std::vector<self_play::Opening>& starts,
                     std::vector<MoveRecord>& records) {
    bool agree = true;
    self_play::play_games(starts, [&](int index, Board& board, std::int32_t side) {
        if (!agree) {
            return NO_MOVE;
        }
        const Board before = board;
        SearchStats plain;
        const Move plain_move = plain_search::best_move(board, side, self_play::LEVEL, &plain);
        const bool plain_kept = board == before;
        SearchStats fast;
        const Move fast_move = best_move(board, side, self_play::LEVEL, &fast);
        if (fast_move != plain_move || fast.value != plain.value || fast.calls != plain.calls ||
            fast.leaves != plain.leaves || !plain_kept || board != before) {
            std::printf("move %d: the searches disagree: plain %d,%d value %d calls %llu/%llu, "
                        "fast %d,%d value %d calls %llu/%llu%s\n",
                        index, plain_move.row, plain_move.col, plain.value,
                        static_cast<unsigned long long>(plain.calls),
                        static_cast<unsigned long long>(plain.leaves), fast_move.row, fast_move.col,
                        fast.value, static_cast<unsigned long long>(fast.calls),
                        static_cast<unsigned long long>(fast.leaves),
                        board != before || !plain_kept ? ", board changed" : "");
            print_position(before, side);
            agree = false;
            return NO_MOVE;
        }
        records.push_back({plain.calls, plain_move});
        return plain_move;
    });
    return agree;
}

struct Pass {
    double plain_ms = 0;
    double fast_ms = 0;
    bool same_moves = true;
};

// One timed pass, the two searches taking turns on each move.
Pass timed_pass(const std::vector<self_play::Opening>& starts, std::vector<MoveRecord>& records) {
    Pass pass;
    self_play::play_games(starts, [&](int index, Board& board, std::int32_t side) {
        MoveRecord& record = records[static_cast<std::size_t>(index)];
        auto t0 = std::chrono::steady_clock::now();
        const Move plain_move = plain_search::best_move(board, side, self_play::LEVEL);
        const double plain_ms = self_play::milliseconds_since(t0);
        t0 = std::chrono::steady_clock::now();
        const Move fast_move = best_move(board, side, self_play::LEVEL);
        const double fast_ms = self_play::milliseconds_since(t0);
        pass.plain_ms += plain_ms;
        pass.fast_ms += fast_ms;
        record.plain_ms = std::min(record.plain_ms, plain_ms);
        record.fast_ms = std::min(record.fast_ms, fast_ms);
        if (plain_move != record.move || fast_move != record.move) {
            pass.same_moves = false;
        }
        return record.move;
    });
    return pass;
}

double millions_per_second(std::uint64_t calls, double ms) {
    return static_cast<double>(calls) / ms / 1000.0;
}

void print_usage() {
    std::fprintf(stderr, "usage: search_timing [PASSES] [--worker ");
    const char* separator = "";
    for (const SearchWorker& worker : search_workers()) {
        std::fprintf(stderr, "%s%s", separator, worker.name);
        separator = "|";
    }
    std::fprintf(stderr, "]\n");
}

} // namespace

int main(int argc, char** argv) {
    int passes = 3;
    const SearchWorker* worker = &selected_search_worker();
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--worker" && i + 1 < argc && search_worker_named(argv[i + 1]) != nullptr) {
            worker = search_worker_named(argv[++i]);
        } else if (i == 1 && std::atoi(argv[i]) > 0) {
            passes = std::atoi(argv[i]);
        } else {
            usage = true;
        }
    }
    if (usage) {
        print_usage();
        return 2;
    }
    if (!select_search_worker(*worker)) {
        std::fprintf(stderr, "this processor cannot run the %s worker\n", worker->name);
        return 2;
    }
    std::printf("program's search worker: %s\n", selected_search_worker().name);
    const std::vector<self_play::Opening> starts = self_play::game_starts();
    std::vector<MoveRecord> records;
    if (!check_agreement(starts, records)) {
        return 1;
    }
    std::uint64_t calls = 0;
    for (const MoveRecord& r : records) {
        calls += r.calls;
    }
    std::printf("workload: %d games from seed %u, %d random first moves, level %d: %zu searched "
                "moves, %llu search calls; same moves, values and counts from both searches\n",
                self_play::GAMES, static_cast<unsigned>(self_play::SEED), self_play::RANDOM_PLIES,
                self_play::LEVEL, records.size(), static_cast<unsigned long long>(calls));

    double best_plain = 0;
    double best_fast = 0;
    for (int p = 1; p <= passes; ++p) {
        const Pass pass = timed_pass(starts, records);
        if (!pass.same_moves) {
            std::printf("pass %d: a search chose another move without statistics\n", p);
            return 1;
        }
        const double plain = millions_per_second(calls, pass.plain_ms);
        const double fast = millions_per_second(calls, pass.fast_ms);
        best_plain = std::max(best_plain, plain);
        best_fast = std::max(best_fast, fast);
        std::printf("pass %d: plain %.2f M calls/s, fast %.2f M calls/s, ratio %.2f\n", p, plain,
                    fast, fast / plain);
    }
    const auto slowest = [&](double MoveRecord::*ms) {
        return std::max_element(
                   records.begin(), records.end(),
                   [&](const MoveRecord& a, const MoveRecord& b) { return a.*ms < b.*ms; }) -
               records.begin();
    };
    const MoveRecord& slow_plain =
        records[static_cast<std::size_t>(slowest(&MoveRecord::plain_ms))];
    const MoveRecord& slow_fast = records[static_cast<std::size_t>(slowest(&MoveRecord::fast_ms))];
    std::printf("best: plain %.2f M calls/s, fast %.2f M calls/s, ratio %.2f\n", best_plain,
                best_fast, best_fast / best_plain);
    std::printf("slowest move: plain %.2f ms (%llu calls), fast %.3f ms (%llu calls)\n",
                slow_plain.plain_ms, static_cast<unsigned long long>(slow_plain.calls),
                slow_fast.fast_ms, static_cast<unsigned long long>(slow_fast.calls));
    return 0;
}
