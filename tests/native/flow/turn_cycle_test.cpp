/*
 * Tests the game's turn cycle: starting a game, clicks and keys, the cheat hint, the computer's
 * timed reply, passes, the end of the game, the result check, and the level and language. Each
 * test builds a Game, drives the flow functions with a RecordingHost, then compares the game's
 * state with the host's log of repaints, tones, beeps, questions and timer calls. The human
 * normally plays BLACK. The timer is fired by calling computer_turn directly, and a requested
 * repaint is played out by calling check_result. host.take() hands back the log and empties it, so
 * a test takes it between steps and each later check sees only the calls of the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/search.h"
#include "flow/turn_cycle.h"
#include "tests/common/recording_host.h"
#include "tests/common/test_positions.h"
#include "text/texts.h"

namespace {

// The level line that new_game, set_level and toggle_language write into the status, with the
// level's name appended. In these tests level 1 is "Novice", 4 is "Difficult", 5 is "Advanced" and
// 6 is "Professionel" in English; in German 4 is "Schwierig", 5 "Raffiniert" and 6
// "Professionell".
const std::u16string LEVEL_LINE_EN = u"F1 = Game Rules\rF2 = New Game\rLevel: ";
const std::u16string LEVEL_LINE_DE = u"F1 = Spielregeln\rF2 = Neues Spiel\rStufe: ";

// Gives the status buffer back as a u16string, so it compares directly with the literals below.
std::u16string status(const Game& game) {
    return game.state.status_text;
}

// The four tone calls that check_result makes each time it shows a result, with their first
// argument rising. Tests compare a whole log with this.
std::vector<HostCall> fanfare() {
    return {tone_call(440, 120), tone_call(554, 120), tone_call(659, 120), tone_call(880, 120)};
}

// A game in progress on the given board, as if play had led there.
Game game_on(std::string_view rows, std::int32_t to_move, bool running = true) {
    // The status is marked "(earlier status)" so a test can tell whether a step rewrote it. For
    // example, a computer move that hands the turn back leaves it as it was.
    Game game;
    game.board = board_from(rows);
    game.state.to_move = to_move;
    game.state.running = running;
    copy_cut(game.state.status_text, STATUS_TEXT_UNITS, u"(earlier status)");
    return game;
}

// A new game at the given level, with the host's log cleared.
Game started(RecordingHost& host, std::int32_t level = 1, bool german = false) {
    // new_game on a game that is not running asks no question, so the log then holds only a
    // repaint, which take() throws away. The cursor starts at (2, 3), a legal cell for BLACK.
    Game game;
    game.state.level = level;
    game.state.german = german;
    new_game(game, host);
    host.take();
    return game;
}

// Predicts what computer_turn should do. best_move runs on a copy, so the game's own board is
// untouched whatever best_move does with its argument. On NO_MOVE the board comes back unchanged,
// as it does on a pass.
Board after_best_move(const Game& game, std::int32_t side, std::int32_t level) {
    Board board = game.board;
    const Move m = best_move(board, side, level);
    if (m != NO_MOVE) {
        apply_move(board, side, m.row, m.col);
    }
    return board;
}

// The cell the cheat mode is expected to show: the best move for the side to move, at the game's
// current level.
Move hint_for(const Game& game) {
    Board board = game.board;
    return best_move(board, game.state.to_move, game.state.level);
}

// Checks board, status and play state in that order and names the first part that differs, so a
// failure says what changed rather than only that something did.
testing::AssertionResult same_game(const Game& a, const Game& b) {
    if (a.board != b.board) {
        return testing::AssertionFailure() << "boards differ";
    }
    if (status(a) != status(b)) {
        return testing::AssertionFailure() << "status lines differ";
    }
    if (a.state != b.state) {
        return testing::AssertionFailure() << "play states differ";
    }
    return testing::AssertionSuccess();
}

// Rows 0 and 7 each hold a WHITE disc in the corner with a BLACK one beside it: WHITE can
// take either BLACK disc, BLACK can never move.
const std::string TWO_CORNERS = "OX......" + std::string(48, '.') + "OX......";

// A default-built Game has an empty board, cursor (3, 3), level 1, English and no game running.
// NoGame relies on this: such a game ignores all input.
TEST(PlayStateStart, ValuesBeforeTheFirstGame) {
    const Game game;
    EXPECT_EQ(game.state.to_move, BLACK);
    EXPECT_EQ(game.state.cursor_row, 3);
    EXPECT_EQ(game.state.cursor_col, 3);
    EXPECT_FALSE(game.state.running);
    EXPECT_FALSE(game.state.cheat_mode);
    EXPECT_EQ(game.state.level, 1);
    EXPECT_FALSE(game.state.german);
    EXPECT_FALSE(game.state.about_open);
    EXPECT_EQ(status(game), u"");
    EXPECT_EQ(count_discs(game.board).black + count_discs(game.board).white, 0);
}

// With no game running there is nothing to abort, so there is no question. The only host call is
// the repaint.
TEST(NewGame, FirstGameAsksNothingAndSetsUpTheOpening) {
    RecordingHost host;
    Game game;
    new_game(game, host);
    EXPECT_EQ(host.calls, std::vector<HostCall>{repaint_call()});
    EXPECT_EQ(game.board, opening());
    EXPECT_EQ(game.state.to_move, BLACK);
    EXPECT_EQ(game.state.cursor_row, 2);
    EXPECT_EQ(game.state.cursor_col, 3);
    EXPECT_TRUE(game.state.running);
    EXPECT_FALSE(game.state.cheat_mode);
    EXPECT_EQ(status(game), LEVEL_LINE_EN + u"Novice");
}

// An ended game (running false) is replaced without a question. Level, language and the rules box
// carry over, while cheat mode is always cleared. The level line is written in German with level
// 4's name.
TEST(NewGame, KeepsLevelLanguageAndRulesBoxButNotCheatMode) {
    RecordingHost host;
    Game game = game_on("X" + std::string(63, '.'), WHITE, false);
    game.state.level = 4;
    game.state.german = true;
    game.state.about_open = true;
    game.state.cheat_mode = true;
    new_game(game, host);
    EXPECT_EQ(game.state.level, 4);
    EXPECT_TRUE(game.state.german);
    EXPECT_TRUE(game.state.about_open);
    EXPECT_FALSE(game.state.cheat_mode);
    EXPECT_EQ(game.state.to_move, BLACK);
    EXPECT_EQ(game.board, opening());
    EXPECT_EQ(status(game), LEVEL_LINE_DE + u"Schwierig");
}

// While a game runs, new_game asks for confirmation in the current language. A no must change
// nothing, not even the cheat mode set just before, and must leave the computer's pending timer
// running.
TEST(NewGame, AnsweredNoLeavesBoardStateAndTimerAlone) {
    struct Case {
        bool german;
        std::u16string question;
        std::u16string caption;
    };
    const Case cases[] = {
        {false, u"New Game:\rAbort the current game?", u"New Game"},
        {true, u"Neues Spiel:\rLaufendes Spiel abbrechen?", u"Neues Spiel"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        Game game = started(host, 2, c.german);
        // BLACK's move at (2, 3) starts the timer for WHITE's reply, which is what makes the game
        // count as in progress.
        click_cell(game, host, 2, 3); // the computer's reply is pending
        game.state.cheat_mode = true;
        host.take();
        const Game before = game;
        // Each confirm call takes the next answer from this list. The third argument of
        // confirm_call records the answer that was given.
        host.answers = {false};
        new_game(game, host);
        EXPECT_EQ(host.calls, std::vector<HostCall>{confirm_call(c.question, c.caption, false)});
        EXPECT_TRUE(same_game(game, before));
        EXPECT_TRUE(host.timer_pending);
    }
}

// A yes resets the board but does not stop the timer. When the timer fires, computer_turn plays
// for whichever side is to move, which is now BLACK on the opening, at level 2.
TEST(NewGame, AnsweredYesKeepsThePendingReplyWhichThenMovesForBlack) {
    RecordingHost host;
    Game game = started(host, 2);
    click_cell(game, host, 2, 3);
    host.take();
    host.answers = {true};
    new_game(game, host);
    EXPECT_EQ(host.take(),
              (std::vector<HostCall>{
                  confirm_call(u"New Game:\rAbort the current game?", u"New Game", true),
                  repaint_call()}));
    EXPECT_TRUE(host.timer_pending);
    EXPECT_EQ(game.board, opening());
    EXPECT_EQ(game.state.to_move, BLACK);

    // Computed before computer_turn runs, because it needs the fresh opening board that the
    // computer's move will change.
    const Board expected = after_best_move(game, BLACK, 2);
    computer_turn(game, host);
    EXPECT_EQ(game.board, expected);
    EXPECT_EQ(game.state.to_move, WHITE);
    EXPECT_EQ(host.calls, (std::vector<HostCall>{timer_stop_call(), repaint_call()}));
}

// The question's message loop can run the computer's turn; a yes then starts afresh anyway.
TEST(NewGame, StartsFromWhateverTheQuestionLeft) {
    // The board has one BLACK disc and WHITE to move, so neither side can move. The computer's
    // turn run during the question therefore ends the game. A yes must still lead to a running new
    // game on the opening.
    RecordingHost host;
    Game game = game_on("X" + std::string(63, '.'), WHITE);
    host.while_confirming = [&] { computer_turn(game, host); };
    host.answers = {true};
    new_game(game, host);
    // 5 calls: the question, the ended turn's timer stop, repaint and beep, and new_game's own
    // final repaint.
    EXPECT_EQ(host.calls.size(), 5u);
    EXPECT_EQ(host.calls.back(), repaint_call());
    EXPECT_TRUE(game.state.running);
    EXPECT_EQ(game.state.to_move, BLACK);
    EXPECT_EQ(game.board, opening());
    EXPECT_EQ(status(game), LEVEL_LINE_EN + u"Novice");
}

// The cells are either occupied centre cells or cells that turn nothing for BLACK at the opening.
// A click there only moves the cursor to the clicked cell and repaints.
TEST(Click, IllegalCellMovesTheCursorAndRepaintsOnly) {
    const Move cells[] = {{3, 3}, {3, 4}, {0, 0}, {2, 2}, {7, 7}, {5, 5}};
    for (const Move cell : cells) {
        RecordingHost host;
        Game game = started(host);
        click_cell(game, host, cell.row, cell.col);
        EXPECT_EQ(host.calls, std::vector<HostCall>{repaint_call()}) << cell.row << cell.col;
        EXPECT_EQ(game.board, opening());
        EXPECT_EQ(game.state.to_move, BLACK);
        EXPECT_EQ(game.state.cursor_row, cell.row);
        EXPECT_EQ(game.state.cursor_col, cell.col);
    }
}

// A legal move is followed by a tone, then a timer start with 1555 for the computer's reply, then
// a repaint. The status keeps the level line.
TEST(Click, LegalCellPlaysThenSoundsThenStartsTheTimerThenRepaints) {
    RecordingHost host;
    Game game = started(host);
    const std::u16string level = status(game);
    click_cell(game, host, 4, 5);
    EXPECT_EQ(host.calls,
              (std::vector<HostCall>{tone_call(440, 333), timer_start_call(1555), repaint_call()}));
    Board expected = opening();
    apply_move(expected, BLACK, 4, 5);
    EXPECT_EQ(game.board, expected);
    EXPECT_EQ(game.state.to_move, WHITE);
    EXPECT_EQ(game.state.cursor_row, 4);
    EXPECT_EQ(game.state.cursor_col, 5);
    EXPECT_EQ(status(game), level);
}

// Coordinates outside 0..7 in either direction, including a far-off pair, must be rejected by both
// click_cell and play_at before any host call or change of state.
TEST(Click, CellsOffTheBoardAreIgnored) {
    const Move cells[] = {{-1, 0}, {0, -1}, {8, 3}, {3, 8}, {-100, 100}};
    for (const Move cell : cells) {
        RecordingHost host;
        Game game = started(host);
        const Game before = game;
        click_cell(game, host, cell.row, cell.col);
        play_at(game, host, cell.row, cell.col);
        EXPECT_TRUE(host.calls.empty()) << cell.row << "," << cell.col;
        EXPECT_TRUE(same_game(game, before));
    }
}

// Cheat mode acts on keys only. A click on a cell that is illegal for BLACK still just moves the
// cursor there.
TEST(Click, CheatModeDoesNotChangeIt) {
    RecordingHost host;
    Game game = started(host);
    game.state.cheat_mode = true;
    click_cell(game, host, 7, 0);
    EXPECT_EQ(game.state.cursor_row, 7);
    EXPECT_EQ(game.state.cursor_col, 0);
    EXPECT_EQ(host.calls, std::vector<HostCall>{repaint_call()});
}

// During the computer's delay WHITE is to move, and the human's input plays for WHITE.
TEST(Delay, AMoveForWhiteHandsTheReplyToTheComputerForBlack) {
    // Runs the same WHITE move once through a click and once through the play key at the cursor,
    // since both paths must behave alike.
    for (const bool by_key : {false, true}) {
        RecordingHost host;
        Game game = started(host, 2);
        click_cell(game, host, 2, 3);
        host.take();
        // The first legal move is used, so the move, and with it the expected board, is the same
        // on every run.
        const Move white = legal_moves(game.board, WHITE).front();
        Board expected = game.board;
        apply_move(expected, WHITE, white.row, white.col);
        if (by_key) {
            game.state.cursor_row = white.row;
            game.state.cursor_col = white.col;
            press_key(game, host, GameKey::KEY_PLAY);
        } else {
            click_cell(game, host, white.row, white.col);
        }
        EXPECT_EQ(game.board, expected);
        EXPECT_EQ(game.state.to_move, BLACK);
        // The log matches a BLACK move's exactly: input during the delay is taken for whichever
        // side is to move, and it starts the timer again.
        EXPECT_EQ(host.take(), (std::vector<HostCall>{tone_call(440, 333), timer_start_call(1555),
                                                      repaint_call()}));

        // When the restarted timer fires, the computer plays BLACK at level 2. It stops the timer
        // and starts no new one, because the human moves next.
        const Board reply = after_best_move(game, BLACK, 2);
        computer_turn(game, host);
        EXPECT_EQ(game.board, reply);
        EXPECT_EQ(game.state.to_move, WHITE);
        EXPECT_EQ(host.calls, (std::vector<HostCall>{timer_stop_call(), repaint_call()}));
        EXPECT_FALSE(host.timer_pending);
    }
}

// Cheat mode would put the cursor on BLACK's hint, but with WHITE to move during the delay no hint
// is given, so the cursor stays at (7, 7).
TEST(Delay, NoCheatHintWhileWhiteIsToMove) {
    RecordingHost host;
    Game game = started(host);
    click_cell(game, host, 2, 3);
    game.state.cheat_mode = true;
    game.state.cursor_row = 7;
    game.state.cursor_col = 7;
    press_key(game, host, GameKey::KEY_OTHER);
    EXPECT_EQ(game.state.cursor_row, 7);
    EXPECT_EQ(game.state.cursor_col, 7);
}

// The idle games are one that never started and two that ended with pieces still down. In each of
// them every key and click, with cheat mode on or off, must leave the game alone and make no host
// call, not even a repaint.
TEST(NoGame, ClicksAndKeysDoNothingAtAll) {
    const GameKey keys[] = {GameKey::KEY_CHEAT, GameKey::KEY_PLAY,  GameKey::KEY_LEFT,
                            GameKey::KEY_UP,    GameKey::KEY_RIGHT, GameKey::KEY_DOWN,
                            GameKey::KEY_OTHER};
    // Before the first game, and after a game that ended with moves still on the board.
    const Game idle[] = {Game{}, game_on("X" + std::string(62, '.') + "O", BLACK, false),
                         game_on(std::string(27, '.') + "OX" + std::string(35, '.'), BLACK, false)};
    for (const Game& start : idle) {
        for (const bool cheat : {false, true}) {
            Game game = start;
            game.state.cheat_mode = cheat;
            const Game before = game;
            RecordingHost host;
            for (const GameKey key : keys) {
                press_key(game, host, key);
            }
            click_cell(game, host, 3, 2);
            click_cell(game, host, 0, 0);
            EXPECT_TRUE(host.calls.empty());
            EXPECT_TRUE(same_game(game, before));
        }
    }
}

// The arrows move the cursor by one cell and clamp it to 0..7. KEY_OTHER leaves it where it is,
// and KEY_PLAY on (1, 1), an illegal cell at the opening, plays nothing. Every key costs exactly
// one repaint.
TEST(Keys, ArrowsMoveTheCursorOneCellAndStopAtTheEdge) {
    struct Case {
        std::int32_t row, col;
        GameKey key;
        std::int32_t want_row, want_col;
    };
    const Case cases[] = {
        {2, 3, GameKey::KEY_LEFT, 2, 2},  {2, 3, GameKey::KEY_RIGHT, 2, 4},
        {2, 3, GameKey::KEY_UP, 1, 3},    {2, 3, GameKey::KEY_DOWN, 3, 3},
        {4, 0, GameKey::KEY_LEFT, 4, 0},  {0, 4, GameKey::KEY_UP, 0, 4},
        {4, 7, GameKey::KEY_RIGHT, 4, 7}, {7, 4, GameKey::KEY_DOWN, 7, 4},
        {0, 0, GameKey::KEY_RIGHT, 0, 1}, {7, 7, GameKey::KEY_UP, 6, 7},
        {0, 7, GameKey::KEY_DOWN, 1, 7},  {7, 0, GameKey::KEY_LEFT, 7, 0},
        {5, 5, GameKey::KEY_OTHER, 5, 5}, {1, 1, GameKey::KEY_PLAY, 1, 1},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        Game game = started(host);
        game.state.cursor_row = c.row;
        game.state.cursor_col = c.col;
        press_key(game, host, c.key);
        EXPECT_EQ(game.state.cursor_row, c.want_row) << c.row << "," << c.col;
        EXPECT_EQ(game.state.cursor_col, c.want_col) << c.row << "," << c.col;
        EXPECT_EQ(host.calls, std::vector<HostCall>{repaint_call()});
        EXPECT_EQ(game.board, opening());
    }
}

// started leaves the cursor at (2, 3), so the play key makes that move. The cursor is not moved
// afterwards.
TEST(Keys, PlayMovesAtTheCursorAndLeavesTheCursorThere) {
    RecordingHost host;
    Game game = started(host); // cursor (2, 3), a legal cell for BLACK
    press_key(game, host, GameKey::KEY_PLAY);
    Board expected = opening();
    apply_move(expected, BLACK, 2, 3);
    EXPECT_EQ(game.board, expected);
    EXPECT_EQ(game.state.to_move, WHITE);
    EXPECT_EQ(game.state.cursor_row, 2);
    EXPECT_EQ(game.state.cursor_col, 3);
    EXPECT_EQ(host.calls,
              (std::vector<HostCall>{tone_call(440, 333), timer_start_call(1555), repaint_call()}));
}

// A BLACK position from a seeded game where the hint depends on the level.
Game game_where_levels_disagree(std::int32_t low, std::int32_t high) {
    // Walks the positions that random_game_positions gives for these arguments and keeps only the
    // ones where BLACK is to move and has a move.
    for (const SidedPosition& p : random_game_positions(7, 4)) {
        if (p.side != BLACK || !has_legal_move(p.board, BLACK)) {
            continue;
        }
        Board board = p.board;
        // best_move runs twice on the same copy. The first BLACK position where the two levels
        // pick different moves is returned, set to the higher level, so a test can tell which
        // level a hint used.
        if (best_move(board, BLACK, low) != best_move(board, BLACK, high)) {
            Game game;
            game.board = p.board;
            game.state.running = true;
            game.state.level = high;
            return game;
        }
    }
    // If no position qualifies, the test is marked failed and a default, idle Game is returned, so
    // the calling test fails rather than crashing.
    ADD_FAILURE() << "no position where the levels disagree";
    return Game{};
}

// Switching cheat mode on leaves the cursor where it is. After that, every key, the arrows
// included, puts the cursor on the level-3 hint instead of moving it. That makes six repaints, one
// for the switch and one for each of the five keys, and no move is played.
TEST(Cheat, SwitchingOnLeavesTheCursorThenEveryKeyMovesItToTheHint) {
    RecordingHost host;
    Game game = game_where_levels_disagree(1, 3);
    game.state.cursor_row = 0;
    game.state.cursor_col = 0;
    const Board before = game.board;
    press_key(game, host, GameKey::KEY_CHEAT);
    EXPECT_TRUE(game.state.cheat_mode);
    EXPECT_EQ(game.state.cursor_row, 0);
    EXPECT_EQ(game.state.cursor_col, 0);

    const Move hint = hint_for(game); // at level 3, the game's level
    for (const GameKey key : {GameKey::KEY_OTHER, GameKey::KEY_LEFT, GameKey::KEY_UP,
                              GameKey::KEY_RIGHT, GameKey::KEY_DOWN}) {
        press_key(game, host, key);
        EXPECT_EQ(game.state.cursor_row, hint.row);
        EXPECT_EQ(game.state.cursor_col, hint.col);
    }
    EXPECT_EQ(game.board, before);
    EXPECT_EQ(host.calls, std::vector<HostCall>(6, repaint_call()));
}

// In cheat mode the play key plays the hint at the game's level (3 here), not the cell under the
// cursor at (7, 7).
TEST(Cheat, PlayKeyPlaysTheHintWhereverTheCursorWas) {
    RecordingHost host;
    Game game = started(host, 3);
    game.state.cheat_mode = true;
    game.state.cursor_row = 7;
    game.state.cursor_col = 7;
    const Board expected = after_best_move(game, BLACK, 3);
    press_key(game, host, GameKey::KEY_PLAY);
    EXPECT_EQ(game.board, expected);
    EXPECT_EQ(game.state.to_move, WHITE);
    EXPECT_EQ(host.calls,
              (std::vector<HostCall>{tone_call(440, 333), timer_start_call(1555), repaint_call()}));
}

// Switching cheat mode off still moves the cursor to the hint, here at level 2, a level chosen so
// that the hint differs from level 1's. After that the arrows move the cursor again; for example,
// a hint in column 0 stays at 0 when LEFT clamps it.
TEST(Cheat, SwitchingOffRunsTheHintOnceMore) {
    RecordingHost host;
    Game game = game_where_levels_disagree(1, 2);
    game.state.cheat_mode = true;
    game.state.cursor_row = 7;
    game.state.cursor_col = 7;
    const Move hint = hint_for(game);
    press_key(game, host, GameKey::KEY_CHEAT);
    EXPECT_FALSE(game.state.cheat_mode);
    EXPECT_EQ(game.state.cursor_row, hint.row);
    EXPECT_EQ(game.state.cursor_col, hint.col);
    press_key(game, host, GameKey::KEY_LEFT); // arrows work again
    EXPECT_EQ(game.state.cursor_col, hint.col > 0 ? hint.col - 1 : 0);
}

// BLACK has no move on TWO_CORNERS, so neither a key nor a direct cheat_hint call moves the
// cursor. The key's repaint is the only host call, since cheat_hint is given no host.
TEST(Cheat, WithoutAMoveForBlackTheCursorStays) {
    RecordingHost host;
    Game game = game_on(TWO_CORNERS, BLACK);
    game.state.cheat_mode = true;
    game.state.cursor_row = 5;
    game.state.cursor_col = 6;
    press_key(game, host, GameKey::KEY_OTHER);
    cheat_hint(game);
    EXPECT_EQ(game.state.cursor_row, 5);
    EXPECT_EQ(game.state.cursor_col, 6);
    EXPECT_EQ(host.calls, std::vector<HostCall>{repaint_call()});
}

// Setting the level between the click and the timer shows that computer_turn reads the level when
// the timer fires: it plays level 4's best move for WHITE.
TEST(ComputerTurn, PlaysTheBestMoveAtTheLevelCurrentWhenTheTimerFires) {
    RecordingHost host;
    Game game = started(host, 1);
    click_cell(game, host, 2, 3);
    set_level(game, host, 4);
    host.take();
    const Board expected = after_best_move(game, WHITE, 4);
    computer_turn(game, host);
    EXPECT_EQ(game.board, expected);
    EXPECT_EQ(game.state.to_move, BLACK);
    EXPECT_EQ(host.calls, (std::vector<HostCall>{timer_stop_call(), repaint_call()}));
    EXPECT_EQ(status(game), LEVEL_LINE_EN + u"Difficult"); // a move leaves the status alone
}

// With a BLACK disc at (0, 0) and a WHITE disc at (0, 1), WHITE has no move but BLACK can take (0,
// 2). So the computer passes: "Must pass.", a beep, no new timer, and BLACK is to move.
TEST(ComputerTurn, ComputerWithoutAMovePasses) {
    for (const bool german : {false, true}) {
        RecordingHost host;
        Game game = game_on("XO" + std::string(62, '.'), WHITE);
        game.state.german = german;
        const Board before = game.board;
        computer_turn(game, host);
        EXPECT_EQ(game.state.to_move, BLACK);
        EXPECT_TRUE(game.state.running);
        EXPECT_EQ(status(game), german ? u"Muss passen." : u"Must pass.");
        EXPECT_EQ(game.board, before);
        EXPECT_EQ(host.calls,
                  (std::vector<HostCall>{timer_stop_call(), beep_call(), repaint_call()}));
    }
}

// One BLACK disc: neither side can move, so the game stops, with the repaint before the beep. The
// repaint's check_result then names BLACK the winner, 1 to 0, and plays the fanfare.
TEST(ComputerTurn, NeitherSideCanMoveEndsTheGameAndTheRepaintShowsTheResult) {
    for (const bool german : {false, true}) {
        RecordingHost host;
        Game game = game_on("X" + std::string(63, '.'), WHITE);
        game.state.german = german;
        computer_turn(game, host);
        EXPECT_FALSE(game.state.running);
        EXPECT_EQ(status(game), german ? u"Spielende." : u"End of game.");
        EXPECT_EQ(host.take(),
                  (std::vector<HostCall>{timer_stop_call(), repaint_call(), beep_call()}));
        check_result(game, host);
        EXPECT_EQ(status(game),
                  german ? u"Schwarz gewinnt!\rF2 = Neues Spiel" : u"Black wins!\rF2 = New Game");
        EXPECT_EQ(host.calls, fanfare());
    }
}

// The human passes as the computer does: "Must pass." and the computer moves again after the
// delay; when neither side can move any more the game ends.
TEST(ComputerTurn, HumanWithoutAMovePassesAndTheComputerMovesAgain) {
    // WHITE takes one of the two BLACK discs, going from 2:2 to 4:1. BLACK then has no move, so
    // the human passes and the timer restarts for WHITE. The second turn takes the other disc,
    // 6:0, and neither side can move, so the game ends.
    for (const bool german : {false, true}) {
        RecordingHost host;
        Game game = game_on(TWO_CORNERS, WHITE);
        game.state.german = german;
        computer_turn(game, host);
        EXPECT_EQ(host.take(), (std::vector<HostCall>{timer_stop_call(), beep_call(),
                                                      timer_start_call(1555), repaint_call()}));
        EXPECT_EQ(game.state.to_move, WHITE);
        EXPECT_TRUE(game.state.running);
        EXPECT_EQ(status(game), german ? u"Muss passen." : u"Must pass.");
        EXPECT_EQ(count_discs(game.board).white, 4);
        EXPECT_EQ(count_discs(game.board).black, 1);
        ASSERT_TRUE(host.timer_pending);

        computer_turn(game, host); // the end: repaint first, then the sound
        EXPECT_EQ(host.take(),
                  (std::vector<HostCall>{timer_stop_call(), repaint_call(), beep_call()}));
        EXPECT_FALSE(game.state.running);
        EXPECT_FALSE(host.timer_pending);
        EXPECT_EQ(status(game), german ? u"Spielende." : u"End of game.");
        EXPECT_EQ(count_discs(game.board).white, 6);
        EXPECT_EQ(count_discs(game.board).black, 0);
    }
}

// A click during the delay made BLACK's move for the computer; if WHITE then cannot move,
// BLACK moves again without a timer.
TEST(ComputerTurn, AfterMovingForBlackWhiteWithoutAMoveHandsTheTurnBack) {
    // BLACK's move on row 0 leaves WHITE unable to outflank anything. The turn returns to BLACK
    // without a beep, without the pass message and without a timer, because the human moves next.
    RecordingHost host;
    Game game = game_on("XO......" + std::string(48, '.') + "XO......", BLACK);
    computer_turn(game, host);
    EXPECT_EQ(game.state.to_move, BLACK);
    EXPECT_TRUE(game.state.running);
    EXPECT_EQ(status(game), u"(earlier status)");
    EXPECT_EQ(host.calls, (std::vector<HostCall>{timer_stop_call(), repaint_call()}));
    EXPECT_FALSE(host.timer_pending);
}

TEST(ComputerTurn, AfterMovingForBlackWithNoMoveLeftForEitherSideTheGameEnds) {
    RecordingHost host;
    // BLACK takes (0, 2) and turns the only WHITE disc, so neither side has a move and the game
    // ends like a computer turn for WHITE would.
    Game game = game_on("XO" + std::string(62, '.'), BLACK);
    computer_turn(game, host);
    EXPECT_FALSE(game.state.running);
    EXPECT_EQ(status(game), u"End of game.");
    EXPECT_EQ(host.calls, (std::vector<HostCall>{timer_stop_call(), repaint_call(), beep_call()}));
}

// WHITE's move puts the 63rd disc down and leaves BLACK one empty cell it cannot take. The board
// is not full, so the human passes: to WHITE where WHITE can take that cell, to the end of the
// game where neither side can. Taking 63 discs for a full board would leave BLACK to move with
// nothing to play and no timer: the game would hang.
TEST(ComputerTurn, A63DiscBoardWithNoMoveForBlackIsNoFullBoard) {
    // In both cases the first 63 cells outside the empty ones are mostly BLACK. WHITE's move at
    // (0, 0) turns (0, 1) through the WHITE disc at (0, 2).
    const std::string middle(48, 'X');
    const struct {
        const char* name;
        std::string rows; // WHITE's one move is (0, 0), turning (0, 1)
        std::int32_t to_move;
        bool running;
        std::u16string status;
        std::vector<HostCall> calls;
    } cases[] = {
        {"white_can_take_the_last_cell",
         ".XOXXXXX" + middle + "XXXXXXX.",
         WHITE,
         true,
         u"Must pass.",
         {timer_stop_call(), beep_call(), timer_start_call(1555), repaint_call()}},
        {"neither_side_can",
         ".XOXXXXX" + middle + "XXXXXX.X",
         BLACK,
         false,
         u"End of game.",
         {timer_stop_call(), repaint_call(), beep_call()}},
    };
    // In the first case the remaining empty cell (7, 7) lies at the end of a diagonal of BLACK
    // discs that runs back to WHITE's new corner, so only WHITE can take it. In the second case
    // the empty cell (7, 6) has no such line for either side.
    for (const auto& c : cases) {
        // Tags every failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        RecordingHost host;
        Game game = game_on(c.rows, WHITE);
        computer_turn(game, host);
        const DiscCount discs = count_discs(game.board);
        ASSERT_EQ(discs.black + discs.white, 63);
        ASSERT_EQ(game.board[cell_index(0, 0)], WHITE);
        EXPECT_FALSE(has_legal_move(game.board, BLACK));
        EXPECT_EQ(game.state.to_move, c.to_move);
        EXPECT_EQ(game.state.running, c.running);
        EXPECT_EQ(status(game), c.status);
        EXPECT_EQ(host.calls, c.calls);
        // A game that goes on must have a timer pending, or nothing would ever play WHITE's next
        // move.
        EXPECT_EQ(host.timer_pending, c.running) << "a game that goes on has its next move coming";
    }
}

// The computer's move puts the 64th disc down: no "End of game." and no information sound, just
// the repaint, whose result check shows the result and plays the fanfare.
TEST(ComputerTurn, AComputerMoveThatFillsTheBoardLeavesTheEndToTheRepaint) {
    // Filling the board is no pass and no "End of game.". The only calls are the timer stop and
    // the repaint, and the result and fanfare come from check_result, which sees 64 discs.
    for (const bool german : {false, true}) {
        RecordingHost host;
        // WHITE's only move is the corner, turning the BLACK disc beside it: 61 to 3.
        Game game = game_on(".XO" + std::string(61, 'X'), WHITE);
        game.state.german = german;
        computer_turn(game, host);
        EXPECT_EQ(count_discs(game.board).black + count_discs(game.board).white, 64);
        EXPECT_EQ(count_discs(game.board).white, 3);
        EXPECT_EQ(host.take(), (std::vector<HostCall>{timer_stop_call(), repaint_call()}));
        EXPECT_FALSE(host.timer_pending);

        check_result(game, host); // the repaint
        EXPECT_EQ(host.take(), fanfare());
        EXPECT_FALSE(game.state.running);
        EXPECT_EQ(status(game),
                  german ? u"Schwarz gewinnt!\rF2 = Neues Spiel" : u"Black wins!\rF2 = New Game");
    }
}

// BLACK's click at (0, 0) fills the board 64:0 but still starts the computer's timer. The repaint
// shows the result first. When the timer fires, computer_turn finds no move and writes "End of
// game.", and the next check_result puts the result back.
TEST(ComputerTurn, AHumanMoveThatFillsTheBoardEndsTheGameTwice) {
    RecordingHost host;
    Game game = game_on(".OXXXXXX" + std::string(56, 'X'), BLACK);
    click_cell(game, host, 0, 0);
    EXPECT_EQ(host.take(),
              (std::vector<HostCall>{tone_call(440, 333), timer_start_call(1555), repaint_call()}));
    check_result(game, host); // the repaint
    EXPECT_EQ(host.take(), fanfare());
    EXPECT_FALSE(game.state.running);
    EXPECT_EQ(status(game), u"Black wins!\rF2 = New Game");

    ASSERT_TRUE(host.timer_pending);
    computer_turn(game, host);
    EXPECT_EQ(host.take(), (std::vector<HostCall>{timer_stop_call(), repaint_call(), beep_call()}));
    EXPECT_EQ(status(game), u"End of game.");
    check_result(game, host);
    EXPECT_EQ(host.take(), fanfare());
    EXPECT_EQ(status(game), u"Black wins!\rF2 = New Game");
}

// count black BLACK discs first, then count white WHITE discs, the rest empty.
std::string board_with(int black, int white) {
    // Fills the cells in reading order, so for example board_with(33, 31) is a full board and
    // board_with(1, 0) is one BLACK disc.
    return std::string(black, 'X') + std::string(white, 'O') + std::string(64 - black - white, '.');
}

// The cases that are still running all have 64 discs, and the stopped ones have room left. Both
// kinds get the result, the fanfare and running set to false. The wording follows german at the
// moment of the call, and the board is never touched.
TEST(CheckResult, NamesTheWinnerOrADrawInTheLanguageOfTheMoment) {
    struct Case {
        int black, white;
        bool running;
        bool german;
        std::u16string expected;
    };
    const Case cases[] = {
        {33, 31, true, false, u"Black wins!\rF2 = New Game"},
        {32, 32, true, false, u"Draw!\rF2 = New Game"},
        {32, 32, true, true, u"Unentschieden!\rF2 = Neues Spiel"},
        {31, 33, true, false, u"White wins!\rF2 = New Game"},
        {20, 44, false, true, u"Wei\u00DF gewinnt!\rF2 = Neues Spiel"},
        {64, 0, true, true, u"Schwarz gewinnt!\rF2 = Neues Spiel"},
        {1, 0, false, false, u"Black wins!\rF2 = New Game"},
        {3, 3, false, true, u"Unentschieden!\rF2 = Neues Spiel"},
        {10, 11, false, false, u"White wins!\rF2 = New Game"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        Game game = game_on(board_with(c.black, c.white), BLACK, c.running);
        game.state.german = c.german;
        const Board before = game.board;
        check_result(game, host);
        EXPECT_EQ(status(game), c.expected) << c.black << ":" << c.white;
        EXPECT_EQ(host.calls, fanfare());
        EXPECT_FALSE(game.state.running);
        EXPECT_EQ(game.board, before);
    }
}

TEST(CheckResult, AGameInProgressWithRoomLeftIsLeftAlone) {
    // Game still running and fewer than 64 discs, at most 63 as in board_with(0, 63): check_result
    // must make no call and must keep the status as it was.
    for (const std::string& rows : {board_with(2, 2), board_with(40, 23), board_with(0, 63)}) {
        RecordingHost host;
        Game game = game_on(rows, WHITE);
        check_result(game, host);
        EXPECT_TRUE(host.calls.empty());
        EXPECT_TRUE(game.state.running);
        EXPECT_EQ(status(game), u"(earlier status)");
    }
}

// Once the game has stopped, every call of check_result rewrites the result over whatever the
// status held and plays the fanfare again.
TEST(CheckResult, EveryRepaintAfterTheEndRepeatsResultAndFanfare) {
    RecordingHost host;
    Game game = game_on(board_with(5, 9), WHITE, false);
    for (int repaint = 0; repaint < 3; ++repaint) {
        copy_cut(game.state.status_text, STATUS_TEXT_UNITS, u"overwritten");
        check_result(game, host);
        EXPECT_EQ(host.take(), fanfare());
        EXPECT_EQ(status(game), u"White wins!\rF2 = New Game");
    }
}

// set_level and toggle_language each replace the status with the level line and repaint once, here
// overwriting "Must pass.". Toggling twice must bring back the English line, and the game, its
// board and its side to move stay as they were.
TEST(LevelAndLanguage, ReplaceAnyStatusLineWithTheLevelLine) {
    RecordingHost host;
    Game game = game_on("XO" + std::string(62, '.'), WHITE);
    computer_turn(game, host); // "Must pass."
    host.take();
    const Board board = game.board;

    set_level(game, host, 5);
    EXPECT_EQ(game.state.level, 5);
    EXPECT_EQ(status(game), LEVEL_LINE_EN + u"Advanced");
    EXPECT_EQ(host.take(), std::vector<HostCall>{repaint_call()});

    toggle_language(game, host);
    EXPECT_TRUE(game.state.german);
    EXPECT_EQ(status(game), LEVEL_LINE_DE + u"Raffiniert");
    EXPECT_EQ(host.take(), std::vector<HostCall>{repaint_call()});

    toggle_language(game, host);
    EXPECT_FALSE(game.state.german);
    EXPECT_EQ(status(game), LEVEL_LINE_EN + u"Advanced");

    EXPECT_TRUE(game.state.running); // the game goes on
    EXPECT_EQ(game.board, board);
    EXPECT_EQ(game.state.to_move, BLACK);
}

// After the end the level line replaces the result only until the next check_result, which writes
// the result back, here WHITE's 34:30 win in German.
TEST(LevelAndLanguage, AfterTheEndTheNextRepaintBringsTheResultBack) {
    RecordingHost host;
    Game game = game_on(board_with(30, 34), BLACK, false);
    set_level(game, host, 6);
    EXPECT_EQ(status(game), LEVEL_LINE_EN + u"Professionel");
    toggle_language(game, host);
    EXPECT_EQ(status(game), LEVEL_LINE_DE + u"Professionell");
    host.take();
    check_result(game, host);
    EXPECT_EQ(status(game), u"Wei\u00DF gewinnt!\rF2 = Neues Spiel");
    EXPECT_EQ(host.calls, fanfare());
}

// The level is the search depth; a level outside 1..6 would hang or misplay the computer.
TEST(LevelAndLanguage, LevelsOutside1To6AreRefused) {
    // Values just outside 1..6 and the extremes of the type: each is refused with no host call and
    // no change to the game.
    for (const std::int32_t n : {0, 7, -1, 100, INT32_MIN, INT32_MAX}) {
        RecordingHost host;
        Game game = started(host, 3);
        const Game before = game;
        set_level(game, host, n);
        EXPECT_TRUE(host.calls.empty()) << n;
        EXPECT_TRUE(same_game(game, before)) << n;
    }
}

// Whole games, driven like the window: the human clicks its first legal cell, the timer is
// fired by calling computer_turn, and every requested repaint runs check_result.
struct WholeGame {
    // The level the computer plays at and the language of the whole game; a test parameter.
    std::int32_t level;
    bool german;
};

// Lets GoogleTest print a parameter in failure messages as, for example, "level 2, German".
void PrintTo(const WholeGame& game, std::ostream* os) {
    *os << "level " << game.level << (game.german ? ", German" : ", English");
}

// The whole game runs as one test per parameter, listed in the instantiation at the end of the
// file.
class WholeGames : public testing::TestWithParam<WholeGame> {};

// Counts only the repaint calls in a log. For each of them the loop below runs check_result, just
// as the window does when it repaints.
std::size_t repaints(const std::vector<HostCall>& calls) {
    std::size_t n = 0;
    for (const HostCall& c : calls) {
        n += c == repaint_call() ? 1 : 0;
    }
    return n;
}

TEST_P(WholeGames, PlayToTheEndAndShowTheResultOnEveryRepaint) {
    const WholeGame param = GetParam();
    RecordingHost host;
    Game game;
    game.state.level = param.level;
    game.state.german = param.german;
    new_game(game, host);
    int moves = 0;
    int fanfares = 0;
    for (int step = 0;; ++step) {
        // A guard against a game that never ends. A real game needs at most 60 moves plus passes,
        // so 400 steps is far above that.
        ASSERT_LT(step, 400) << "the game does not end";
        // shows_result is taken before each check_result call: a result and fanfare are expected
        // only once the game has stopped or the board is full. Otherwise the call must be silent.
        for (std::size_t r = repaints(host.take()); r > 0; --r) {
            const bool shows_result =
                !game.state.running ||
                count_discs(game.board).black + count_discs(game.board).white == 64;
            check_result(game, host);
            EXPECT_EQ(host.take(), shows_result ? fanfare() : std::vector<HostCall>{});
            fanfares += shows_result ? 1 : 0;
        }
        // A human move that fills the board stops the game but leaves the timer pending, so the
        // loop runs only until both conditions hold, letting that last computer_turn happen.
        if (!game.state.running && !host.timer_pending) {
            break;
        }
        if (host.timer_pending) {
            const std::int32_t side = game.state.to_move;
            Board board = game.board;
            // Predicts the computer's move on a copy before the turn runs. A NO_MOVE answer is a
            // pass, which adds no disc and is not counted as a move.
            const Move m = best_move(board, side, param.level);
            computer_turn(game, host);
            if (m != NO_MOVE) {
                apply_move(board, side, m.row, m.col);
                ++moves;
            }
            EXPECT_EQ(game.board, board) << "the computer's move at step " << step;
        } else if (game.state.running) {
            // With no timer pending and the game running, it must be BLACK's turn and BLACK must
            // have a move, or the game would hang waiting for input that can never come.
            ASSERT_EQ(game.state.to_move, BLACK);
            const std::vector<Move> options = legal_moves(game.board, BLACK);
            ASSERT_FALSE(options.empty()) << "BLACK to move without a move at step " << step;
            click_cell(game, host, options.front().row, options.front().col);
            ++moves;
        }
    }
    EXPECT_GE(fanfares, 1);

    const DiscCount count = count_discs(game.board);
    // Each move adds exactly one disc and a pass adds none, so the opening's four discs plus the
    // moves gives the final count.
    EXPECT_EQ(count.black + count.white, 4 + moves);
    EXPECT_FALSE(has_legal_move(game.board, BLACK));
    EXPECT_FALSE(has_legal_move(game.board, WHITE));
    const TextPair16& winner = count.white > count.black   ? TXT_WHITE_WINS
                               : count.black > count.white ? TXT_BLACK_WINS
                                                           : TXT_DRAW;
    // The result is checked in both languages, twice each, to show that every repaint rebuilds it
    // from the final count and the current language.
    for (const bool german : {param.german, !param.german}) {
        game.state.german = german;
        for (int repaint = 0; repaint < 2; ++repaint) {
            check_result(game, host);
            EXPECT_EQ(host.take(), fanfare());
            EXPECT_EQ(status(game), std::u16string(pick_text(winner, german)) +
                                        pick_text(TXT_F2_NEW_GAME, german));
        }
    }
    // check_result must not touch the board.
    EXPECT_EQ(count_discs(game.board).black, count.black);
}

// Six whole games, one for each level, alternating English and German. The name generator makes
// test names such as "Level3English".
INSTANTIATE_TEST_SUITE_P(Levels, WholeGames,
                         testing::Values(WholeGame{1, false}, WholeGame{2, true},
                                         WholeGame{3, false}, WholeGame{4, true},
                                         WholeGame{5, false}, WholeGame{6, true}),
                         [](const testing::TestParamInfo<WholeGame>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.german ? "German" : "English");
                         });

} // namespace
