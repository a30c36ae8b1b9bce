// The program's search against the plain one: for each (position, side, level) the same move,
// value, number of calls and of depth-0 calls, and the board unchanged, with every worker of the
// program's search that the processor has. The normal run checks a fixed slice;
// QUANDOR_FULL_DIFFERENTIAL=1 checks the full sample of over 10,000 triples.
// QUANDOR_SEARCH_WORKER=NAME checks the worker of that name in the table of workers alone (and
// fails when the processor lacks it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/search/workers.h"
#include "tests/common/engines.h"
#include "tests/common/test_positions.h"

namespace {

struct Case {
    Board board;
    std::int32_t side;
    std::int32_t level;
};

bool full_run() {
    const char* value = std::getenv("QUANDOR_FULL_DIFFERENTIAL");
    return value != nullptr && std::string(value) == "1";
}

// The opening, the four first-move positions, positions where a side must pass and positions
// where neither side can move, for both sides at every level.
std::vector<Case> special_cases() {
    std::vector<Board> boards = {opening()};
    for (const Move m : legal_moves(opening(), BLACK)) {
        Board board = opening();
        apply_move(board, BLACK, m.row, m.col);
        boards.push_back(board);
    }
    boards.push_back(board_from("OX......" + std::string(56, '.')));
    boards.push_back(board_from("XX......" + std::string(55, '.') + "O"));
    boards.push_back(Board{});
    boards.push_back(board_from(std::string(40, 'X') + std::string(24, 'O')));
    // A move that turns six discs along each full row, column and long diagonal, from either
    // end: the largest sums of turned weights, which random play seldom reaches.
    for (int line = 0; line < 18; ++line) {
        for (const bool reversed : {false, true}) {
            Board board{};
            for (int i = 1; i < 8; ++i) {
                const int k = reversed ? 7 - i : i;
                const int row = line < 8 ? line : line < 17 ? k : 7 - k;
                const int col = line < 8 ? k : line < 16 ? line - 8 : k;
                board[cell_index(row, col)] = i < 7 ? WHITE : BLACK;
            }
            boards.push_back(board);
        }
    }
    // Passes and finished games as random play reaches them.
    int passes = 0;
    int ends = 0;
    for (const SidedPosition& p : random_game_positions(99u, 60)) {
        const bool own = has_legal_move(p.board, p.side);
        const bool other = has_legal_move(p.board, opponent(p.side));
        if (!own && other && passes < 12) {
            boards.push_back(p.board);
            ++passes;
        } else if (!own && !other && ends < 4) {
            boards.push_back(p.board);
            ++ends;
        }
    }
    std::vector<Case> cases;
    for (const Board& board : boards) {
        for (const std::int32_t side : {BLACK, WHITE}) {
            for (std::int32_t level = 1; level <= 6; ++level) {
                cases.push_back({board, side, level});
            }
        }
    }
    return cases;
}

// Every ply of random games, the side to move, at every level: all levels in the full run;
// in the normal run each position at one level, the levels taking turns from ply to ply.
std::vector<Case> random_game_cases(bool full) {
    std::vector<Case> cases;
    const int games = full ? 30 : 3;
    int ply = 0;
    for (const SidedPosition& p : random_game_positions(20250707u, games)) {
        if (full) {
            for (std::int32_t level = 1; level <= 6; ++level) {
                cases.push_back({p.board, p.side, level});
            }
        } else {
            cases.push_back({p.board, p.side, ply % 6 + 1});
        }
        ++ply;
    }
    return cases;
}

struct Outcome {
    Move move;
    std::int32_t value;
    SearchStats stats;
    bool board_kept;
};

template <class E> Outcome best_move_of(const Case& c) {
    Board board = c.board;
    Outcome o{};
    o.move = E::best_move(board, c.side, c.level, &o.stats);
    o.value = o.stats.value;
    o.board_kept = board == c.board;
    return o;
}

template <class E> Outcome search_of(const Case& c, std::int32_t alpha, std::int32_t beta) {
    Board board = c.board;
    Outcome o{};
    o.move = NO_MOVE;
    o.value = E::search(board, c.side, c.level, alpha, beta, &o.stats);
    o.board_kept = board == c.board;
    return o;
}

// "" when the two agree, otherwise what differs.
std::string difference(const Outcome& fast, const Outcome& plain) {
    std::ostringstream out;
    if (fast.move != plain.move) {
        out << " move " << fast.move.row << "," << fast.move.col << " vs " << plain.move.row << ","
            << plain.move.col;
    }
    if (fast.value != plain.value || fast.stats.value != plain.stats.value) {
        out << " value " << fast.value << "/" << fast.stats.value << " vs " << plain.value << "/"
            << plain.stats.value;
    }
    if (fast.stats.calls != plain.stats.calls) {
        out << " calls " << fast.stats.calls << " vs " << plain.stats.calls;
    }
    if (fast.stats.leaves != plain.stats.leaves) {
        out << " leaves " << fast.stats.leaves << " vs " << plain.stats.leaves;
    }
    if (!fast.board_kept || !plain.board_kept) {
        out << " board changed";
    }
    return out.str();
}

// The workers of the program's search that this processor can run, the search's first choice
// first.
std::vector<const SearchWorker*> available_workers() {
    std::vector<const SearchWorker*> workers;
    for (const SearchWorker& worker : search_workers()) {
        if (search_worker_available(worker)) {
            workers.push_back(&worker);
        }
    }
    return workers;
}

// Every available worker, or the one named by QUANDOR_SEARCH_WORKER.
std::vector<const SearchWorker*> workers_to_check() {
    const char* named = std::getenv("QUANDOR_SEARCH_WORKER");
    if (named == nullptr || *named == '\0') {
        return available_workers();
    }
    if (const SearchWorker* worker = search_worker_named(named)) {
        return {worker};
    }
    std::string names;
    for (const SearchWorker& worker : search_workers()) {
        names += std::string(names.empty() ? "" : ", ") + worker.name;
    }
    ADD_FAILURE() << "QUANDOR_SEARCH_WORKER=" << named << " names no worker of the search ("
                  << names << ")";
    return {};
}

// Selects a worker for one test and restores the one before.
class SelectedWorker {
  public:
    explicit SelectedWorker(const SearchWorker& worker) : before_(selected_search_worker()) {
        EXPECT_TRUE(select_search_worker(worker))
            << "this processor cannot run the " << worker.name << " worker";
    }
    ~SelectedWorker() { select_search_worker(before_); }
    SelectedWorker(const SelectedWorker&) = delete;
    SelectedWorker& operator=(const SelectedWorker&) = delete;

  private:
    const SearchWorker& before_;
};

// Checks best_move, and search with windows drawn from rng, for every case and with every worker
// the processor has; reports the first few disagreements with their positions.
void expect_agreement(const std::vector<Case>& cases, std::mt19937& rng) {
    const std::vector<const SearchWorker*> workers = workers_to_check();
    int failures = 0;
    for (const Case& c : cases) {
        // Narrow and shifted windows exercise the fail-hard results at the root; an empty and
        // an inverted one, which a caller may pass, the cut-off tests themselves.
        const std::int32_t alpha = static_cast<std::int32_t>(rng() % 241) - 120;
        const std::int32_t width = 1 + static_cast<std::int32_t>(rng() % 40);
        const std::int32_t windows[][2] = {
            {alpha, alpha + width}, {alpha, alpha}, {alpha, alpha - width}};
        const Outcome plain = best_move_of<Plain>(c);
        std::vector<Outcome> plain_windows;
        for (const auto& [a, b] : windows) {
            plain_windows.push_back(search_of<Plain>(c, a, b));
        }
        std::string diff;
        for (const SearchWorker* worker : workers) {
            const SelectedWorker selected(*worker);
            std::string worker_diff = difference(best_move_of<Fast>(c), plain);
            // The game calls best_move without statistics; its choice must not depend on them.
            Board board = c.board;
            if (best_move(board, c.side, c.level) != plain.move) {
                worker_diff += " move without statistics";
            }
            for (std::size_t w = 0; w < plain_windows.size(); ++w) {
                const auto [a, b] = windows[w];
                const std::string window_diff =
                    difference(search_of<Fast>(c, a, b), plain_windows[w]);
                if (!window_diff.empty()) {
                    worker_diff += " search(" + std::to_string(a) + ", " + std::to_string(b) +
                                   "):" + window_diff;
                }
            }
            if (!worker_diff.empty()) {
                diff += std::string(" [") + worker->name + "]" + worker_diff;
            }
        }
        if (!diff.empty() && ++failures <= 10) {
            ADD_FAILURE() << format_position(c.board).data() << " side " << c.side << " level "
                          << c.level << ":" << diff;
        }
    }
    EXPECT_EQ(failures, 0) << "of " << cases.size() << " cases";
}

TEST(FastSearch, RunsOnEveryProcessorAndPrefersTheFastestWorker) {
    ASSERT_FALSE(search_workers().empty());
    EXPECT_TRUE(search_worker_available(search_workers().back()))
        << "the last worker of the table runs on every processor";
    const std::vector<const SearchWorker*> available = available_workers();
    ASSERT_FALSE(available.empty());
    EXPECT_EQ(&selected_search_worker(), available.front());
    std::printf("search workers on this processor:");
    for (const SearchWorker* worker : available) {
        std::printf(" %s", worker->name);
    }
    std::printf("; the search uses %s\n", selected_search_worker().name);
}

#if defined(__GNUC__) && !defined(__clang__) && (defined(__i386__) || defined(__x86_64__))
// The search asks the processor itself which workers it can run; the runtime library's own
// check, which also asks the system about the registers, must agree.
TEST(FastSearch, FindsTheWorkersTheRuntimeLibraryFinds) {
    __builtin_cpu_init();
    const struct {
        const char* worker;
        bool expected;
    } cases[] = {
        {"ssse3", __builtin_cpu_supports("ssse3") != 0},
        {"avx2", __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                     __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
                     __builtin_cpu_supports("lzcnt")},
        {"avx512", __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512cd") &&
                       __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
                       __builtin_cpu_supports("avx512vl")},
    };
    for (const auto& c : cases) {
        const SearchWorker* worker = search_worker_named(c.worker);
        ASSERT_NE(worker, nullptr) << c.worker;
        EXPECT_EQ(search_worker_available(*worker), c.expected) << c.worker;
    }
}
#endif

TEST(FastSearch, AgreesWithThePlainSearchOnSpecialPositions) {
    std::mt19937 rng(5u);
    expect_agreement(special_cases(), rng);
}

TEST(FastSearch, AgreesWithThePlainSearchOnRandomGames) {
    const bool full = full_run();
    const std::vector<Case> cases = random_game_cases(full);
    if (full) {
        // The documented full run promises at least this many triples, special ones included.
        const std::size_t triples = cases.size() + special_cases().size();
        ASSERT_GE(triples, 10000u);
        std::printf("full run: %zu (position, side, level) triples\n", triples);
    }
    std::mt19937 rng(11u);
    expect_agreement(cases, rng);
}

} // namespace
