// The painter through a recording Canvas: the steps, their order and every number in them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/board.h"
#include "flow/play_state.h"
#include "flow/turn_cycle.h"
#include "tests/common/recording_host.h"
#include "text/texts.h"
#include "ui/canvas.h"
#include "ui/colours.h"
#include "ui/painter.h"

// Readable failure messages for the canvas records.
void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << "," << p.y << ")";
}
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
void PrintTo(const Line& l, std::ostream* os) {
    PrintTo(l.from, os);
    *os << "-";
    PrintTo(l.to, os);
}
// The colour is written in hex and the stream is switched back to decimal, so that later numbers
// in the same message do not come out in hex.
void PrintTo(const Pen& p, std::ostream* os) {
    *os << "pen(style " << p.style << ", width " << p.width << ", colour " << std::hex << p.colour
        << std::dec << ")";
}

namespace {

// A flat record of one Canvas call. Fields that a kind does not use keep their defaults, and the
// tests read only the fields of the kind in question.
struct Step {
    enum class Kind {
        lines,
        filled_rectangle,
        filled_ellipses,
        outlined_ellipse,
        begin_font,
        text,
        number,
        end_font
    };
    Kind kind;
    Pen pen{};
    Colour brush = 0;
    std::vector<Line> lines;
    std::vector<Rect> rects; // the rectangle, the ellipses' bounds, or the text's rectangle
    Font font{};
    std::string face_name;
    std::int32_t background_mode = 0;
    Colour text_colour = 0;
    std::u16string text; // the text, or the number's format
    std::int32_t value = 0;
    std::int32_t length = 0;
    std::uint32_t format = 0;
};

// The names must stay in the order of Step::Kind, because the enumerator's value indexes the array
// directly.
void PrintTo(Step::Kind kind, std::ostream* os) {
    static const char* const names[] = {
        "lines", "filled_rectangle", "filled_ellipses", "outlined_ellipse", "begin_font",
        "text",  "number",           "end_font"};
    *os << names[static_cast<int>(kind)];
}

// Records every step and checks the font discipline as it goes: texts only while a font is
// selected, and one font at a time.
class RecordingCanvas final : public Canvas {
  public:
    std::vector<Step> steps;
    // Tracks begin_font and end_font across calls. paint() checks that it is false again after a
    // whole paint, and the parts test checks that it is true between the two parts.
    bool font_open = false;

    // The span only views the caller's storage for the duration of the call, so the lines are
    // copied into the step.
    void lines(const Pen& pen, std::span<const Line> lines) override {
        Step& step = add(Step::Kind::lines);
        step.pen = pen;
        step.lines.assign(lines.begin(), lines.end());
    }
    void filled_rectangle(Colour brush, const Rect& rect) override {
        Step& step = add(Step::Kind::filled_rectangle);
        step.brush = brush;
        step.rects = {rect};
    }
    void filled_ellipses(Colour brush, std::span<const Rect> bounds) override {
        Step& step = add(Step::Kind::filled_ellipses);
        step.brush = brush;
        step.rects.assign(bounds.begin(), bounds.end());
    }
    void outlined_ellipse(Colour brush, const Pen& pen, const Rect& bounds) override {
        Step& step = add(Step::Kind::outlined_ellipse);
        step.brush = brush;
        step.pen = pen;
        step.rects = {bounds};
    }
    void begin_font(const FontStep& font) override {
        EXPECT_FALSE(font_open) << "a font selected over another";
        font_open = true;
        Step& step = add(Step::Kind::begin_font);
        step.font = font.font;
        step.face_name = font.font.face_name;
        step.background_mode = font.background_mode;
        step.text_colour = font.text_colour;
    }
    void text(const TextStep& text) override {
        EXPECT_TRUE(font_open) << "a text drawn without a font";
        EXPECT_EQ(text.length, -1); // the text is terminated, so its whole buffer is not needed
        Step& step = add(Step::Kind::text);
        step.text = text.text;
        step.length = text.length;
        step.rects = {text.rect};
        step.format = text.format;
    }
    void number(const NumberStep& number) override {
        EXPECT_TRUE(font_open) << "a number drawn without a font";
        Step& step = add(Step::Kind::number);
        step.value = number.value;
        step.text = number.number_format;
        step.length = number.length;
        step.rects = {number.rect};
        step.format = number.format;
    }
    void end_font() override {
        EXPECT_TRUE(font_open) << "a font ended that was not begun";
        font_open = false;
        add(Step::Kind::end_font);
    }

  private:
    // The returned reference stays valid only until the next emplace_back. Each override finishes
    // filling its step before any other add can run.
    Step& add(Step::Kind kind) {
        Step& step = steps.emplace_back();
        step.kind = kind;
        return step;
    }
};

// This is the position most tests start from: the standard opening with BLACK to move, the cursor
// on (2, 3), the game running and the level line as the status. sizeof includes the terminating
// char16_t, so the copied status is terminated.
Game opening_game() {
    Game game;
    reset_to_opening(game.board);
    game.state.to_move = BLACK;
    game.state.cursor_row = 2;
    game.state.cursor_col = 3;
    game.state.running = true;
    const char16_t level_line[] = u"Level: Novice";
    std::memcpy(game.state.status_text, level_line, sizeof level_line);
    return game;
}

struct Painted {
    std::vector<Step> steps;
};

// The board is painted into a client rectangle at the origin. The default width of 800 leaves room
// for the panel to the right of a 600 pixel square board.
Painted paint(const Game& game, std::int32_t height, std::int32_t width = 800) {
    RecordingCanvas canvas;
    paint_board(canvas, game, {0, 0, width, height});
    EXPECT_FALSE(canvas.font_open) << "the paint left a font selected";
    return {canvas.steps};
}

// Copies the steps of one kind, keeping their painted order.
std::vector<Step> of_kind(const Painted& painted, Step::Kind kind) {
    std::vector<Step> found;
    for (const Step& step : painted.steps) {
        if (step.kind == kind) {
            found.push_back(step);
        }
    }
    return found;
}

// At height 600 the cell is 74 and the grid starts at 4. The disc is s - 6 = 68 wide and centred,
// so it is inset (74 - 68) / 2 = 3, giving 74 * col + 4 + 3 = 74 * col + 7.
Rect cell_disc_600(std::int32_t row, std::int32_t col) {
    return {74 * col + 7, 74 * row + 7, 74 * col + 7 + 68, 74 * row + 7 + 68};
}

// The dot diameter is s / 10 = 7. The dot is centred in the cell: 74 * col + 74 / 2 - 7 / 2 + 4 =
// 74 * col + 37 - 3 + 4 = 74 * col + 38.
Rect dot_600(std::int32_t row, std::int32_t col) {
    return {74 * col + 38, 74 * row + 38, 74 * col + 38 + 7, 74 * row + 38 + 7};
}

// Every field except height and text colour is fixed, so the title font and the count font differ
// only in those two.
void expect_panel_font(const Step& step, std::int32_t height, Colour colour) {
    ASSERT_EQ(step.kind, Step::Kind::begin_font);
    const Font& f = step.font;
    EXPECT_EQ(f.height, height);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.escapement, 0);
    EXPECT_EQ(f.orientation, 0);
    EXPECT_EQ(f.weight, 900);
    EXPECT_EQ(f.italic, 0u);
    EXPECT_EQ(f.underline, 0u);
    EXPECT_EQ(f.strike_out, 0u);
    EXPECT_EQ(f.char_set, 0u);
    EXPECT_EQ(f.out_precision, 4u);
    EXPECT_EQ(f.clip_precision, 0x20u);
    EXPECT_EQ(f.quality, 2u);
    EXPECT_EQ(f.pitch_and_family, 0x22u);
    EXPECT_EQ(step.face_name, "Consolas");
    EXPECT_EQ(step.background_mode, 1);
    EXPECT_EQ(step.text_colour, colour);
}

void expect_text(const Step& step, const std::u16string& text, const Rect& rect) {
    ASSERT_EQ(step.kind, Step::Kind::text);
    EXPECT_EQ(printable(step.text), printable(text));
    EXPECT_EQ(step.rects.at(0), rect);
    EXPECT_EQ(step.length, -1);
    EXPECT_EQ(step.format, 0x110u);
}

// Counts reach the canvas as a value plus the "%i" format, not as text formatted beforehand.
void expect_number(const Step& step, std::int32_t value, const Rect& rect) {
    ASSERT_EQ(step.kind, Step::Kind::number);
    EXPECT_EQ(step.value, value);
    EXPECT_EQ(printable(step.text), "%i");
    EXPECT_EQ(step.rects.at(0), rect);
    EXPECT_EQ(step.length, -1);
    EXPECT_EQ(step.format, 0x110u);
}

// The opening position in a client area of 800 x 600 (s = 74), every step in its order.
TEST(PainterLayout, OpeningAt600FollowsTheLayoutTableStepByStep) {
    Game game = opening_game();
    const Painted p = paint(game, 600);
    const std::vector<Step>& s = p.steps;
    using K = Step::Kind;
    // grid, title (3 steps), cursor, dots, 4 discs, 2 panel discs, panel font, 2 counts, status,
    // end of the panel font
    ASSERT_EQ(s.size(), 17u);

    // Nine vertical lines come first, then nine horizontal ones. Each sits at 4 + 74 * i and spans
    // from 4 to 596 = 4 + 8 * 74.
    ASSERT_EQ(s[0].kind, K::lines);
    EXPECT_EQ(s[0].pen, (Pen{0, 1, 0x00C0C0C0}));
    ASSERT_EQ(s[0].lines.size(), 18u);
    for (std::int32_t i = 0; i <= 8; ++i) {
        EXPECT_EQ(s[0].lines[i], (Line{{4 + 74 * i, 4}, {4 + 74 * i, 596}})) << "vertical " << i;
        EXPECT_EQ(s[0].lines[9 + i], (Line{{4, 4 + 74 * i}, {596, 4 + 74 * i}}))
            << "horizontal " << i;
    }

    // The title font height is -(s / 2) = -37, and the title stands at x = 9 * s = 666 with a
    // fixed top of 8. Its rectangle runs to the client's right and bottom edges.
    expect_panel_font(s[1], -37, 0x0000FFFF);
    expect_text(s[2], u"QUANDOR", {666, 8, 800, 600});
    EXPECT_EQ(s[3].kind, K::end_font);

    // The cursor fills from s * col + 8 to s * col + s, i.e. the cell inset by 4 pixels on its top
    // and left sides. For (2, 3) that is 230..296 across and 156..222 down.
    ASSERT_EQ(s[4].kind, K::filled_rectangle);
    EXPECT_EQ(s[4].brush, 0x0000DD00u);
    EXPECT_EQ(s[4].rects.at(0), (Rect{74 * 3 + 8, 74 * 2 + 8, 74 * 3 + 74, 74 * 2 + 74}));

    // The four cells where BLACK may move in the opening, in row-major order, all drawn in a
    // single step.
    ASSERT_EQ(s[5].kind, K::filled_ellipses);
    EXPECT_EQ(s[5].brush, 0x00000000u);
    EXPECT_EQ(s[5].rects,
              (std::vector<Rect>{dot_600(2, 3), dot_600(3, 2), dot_600(4, 5), dot_600(5, 4)}));

    // row by row, left to right: (3,3) light, (3,4) dark, (4,3) dark, (4,4) light
    const struct {
        Rect bounds;
        Colour fill;
    } discs[] = {{cell_disc_600(3, 3), 0x00F0F0F0}, {cell_disc_600(3, 4), 0x00141414},
                 {cell_disc_600(4, 3), 0x00141414}, {cell_disc_600(4, 4), 0x00F0F0F0},
                 {{666, 74, 703, 111}, 0x00F0F0F0}, {{666, 148, 703, 185}, 0x00141414}};
    // Steps 6 to 9 are the board discs and steps 10 and 11 are the panel discs. The panel discs
    // are s / 2 = 37 wide at x = 9 * s and y = s and 2 * s, and all six share a 2 pixel pen.
    for (std::size_t i = 0; i < std::size(discs); ++i) {
        const Step& disc = s[6 + i];
        ASSERT_EQ(disc.kind, K::outlined_ellipse) << "disc " << i;
        EXPECT_EQ(disc.rects.at(0), discs[i].bounds) << "disc " << i;
        EXPECT_EQ(disc.brush, discs[i].fill) << "disc " << i;
        EXPECT_EQ(disc.pen, (Pen{0, 2, 0x00000000})) << "disc " << i;
    }

    // The count font height is -(s / 3) = -24. The counts stand at x = 10 * s = 740 and y = s and
    // 2 * s, and the status line at x = 9 * s, y = 3 * s = 222.
    expect_panel_font(s[12], -24, 0x00DDDDDD);
    expect_number(s[13], 2, {740, 74, 800, 600});
    expect_number(s[14], 2, {740, 148, 800, 600});
    expect_text(s[15], u"Level: Novice", {666, 222, 800, 600});
    EXPECT_EQ(s[16].kind, K::end_font);
}

// A client 100 high gives s = 11: discs of 5, dots of 1, a title of 5 and numbers of 3.
TEST(PainterLayout, SmallClientOf100ScalesEveryElement) {
    Game game = opening_game();
    const Painted p = paint(game, 100, 300);
    const auto of = [&](Step::Kind kind) { return of_kind(p, kind); };
    const std::vector<Step> fonts = of(Step::Kind::begin_font);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].font.height, -5);
    EXPECT_EQ(fonts[1].font.height, -3);

    const std::vector<Step> grid = of(Step::Kind::lines);
    ASSERT_EQ(grid.size(), 1u);
    // The ninth vertical line lies at 4 + 8 * 11 = 92 and runs down to 92 too.
    EXPECT_EQ(grid[0].lines[8], (Line{{92, 4}, {92, 92}}));

    const std::vector<Step> discs = of(Step::Kind::outlined_ellipse);
    ASSERT_EQ(discs.size(), 6u);
    // cell (3, 3): (11 - 5) / 2 + 33 + 4 = 40
    EXPECT_EQ(discs[0].rects.at(0), (Rect{40, 40, 45, 45}));
    EXPECT_EQ(discs[4].rects.at(0), (Rect{99, 11, 104, 16})) << "light panel disc, 11 / 2 = 5";
    EXPECT_EQ(discs[5].rects.at(0), (Rect{99, 22, 104, 27}));

    const std::vector<Step> dots = of(Step::Kind::filled_ellipses);
    ASSERT_EQ(dots.size(), 1u);
    // cell (2, 3): 33 + 5 - 0 + 4 = 42 across, 22 + 5 + 4 = 31 down, diameter 11 / 10 = 1
    EXPECT_EQ(dots[0].rects.at(0), (Rect{42, 31, 43, 32}));

    const std::vector<Step> cursor = of(Step::Kind::filled_rectangle);
    ASSERT_EQ(cursor.size(), 1u);
    // For cursor (2, 3) with s = 11: 33 + 8 = 41 and 22 + 8 = 30 at the top left, 33 + 11 = 44 and
    // 22 + 11 = 33 at the bottom right.
    EXPECT_EQ(cursor[0].rects.at(0), (Rect{41, 30, 44, 33}));

    const std::vector<Step> numbers = of(Step::Kind::number);
    ASSERT_EQ(numbers.size(), 2u);
    // Counts at x = 10 * 11 = 110 and y = 11 and 22. Their rectangles reach the client's right and
    // bottom edges at 300 and 100.
    EXPECT_EQ(numbers[0].rects.at(0), (Rect{110, 11, 300, 100}));
    EXPECT_EQ(numbers[1].rects.at(0), (Rect{110, 22, 300, 100}));
    const std::vector<Step> texts = of(Step::Kind::text);
    ASSERT_EQ(texts.size(), 2u);
    // The title stands at 9 * 11 = 99 with its fixed top of 8, and the status line at 3 * 11 = 33.
    EXPECT_EQ(texts[0].rects.at(0), (Rect{99, 8, 300, 100}));
    EXPECT_EQ(texts[1].rects.at(0), (Rect{99, 33, 300, 100}));
}

// Below 16 pixels the cell size is 0 (or -1 at height 0): the picture degenerates, nothing breaks.
TEST(PainterLayout, ClientTooLowForACellStillPaintsEveryStep) {
    for (const std::int32_t height : {0, 7, 15}) {
        Game game = opening_game();
        const Painted p = paint(game, height, 50);
        ASSERT_EQ(p.steps.size(), 17u) << "height " << height;
        // cell_size gives 0 for heights 7 and 15 and -1 for height 0.
        const std::int32_t s = height == 0 ? -1 : 0;
        // The ninth vertical line collapses onto x = 4 when s is 0, and onto 4 - 8 = -4 when s is
        // -1.
        EXPECT_EQ(p.steps[0].lines[8], (Line{{4 + 8 * s, 4}, {4 + 8 * s, 4 + 8 * s}}));
        // -(s / 2) is 0 for both s = 0 and s = -1, since integer division truncates -1 / 2 to 0.
        EXPECT_EQ(p.steps[1].font.height, 0);
        // The disc width s - 6 comes out negative, -6 or -7, and is passed to the canvas as it
        // stands.
        EXPECT_EQ(p.steps[6].rects.at(0).right - p.steps[6].rects.at(0).left, s - 6);
    }
}

TEST(PainterDots, OnlyWhileBlackIsToMoveAndOnlyOnLegalCells) {
    Game game = opening_game();
    // With WHITE to move, no filled_ellipses step is painted at all, not even an empty one.
    game.state.to_move = WHITE;
    Painted p = paint(game, 600);
    EXPECT_TRUE(of_kind(p, Step::Kind::filled_ellipses).empty()) << "no dot brush for WHITE";

    // After BLACK plays (2, 3) it is WHITE's turn; give the turn back to see BLACK's new cells.
    apply_move(game.board, BLACK, 2, 3);
    game.state.to_move = BLACK;
    p = paint(game, 600);
    std::vector<Rect> expected;
    for (std::int32_t row = 0; row < 8; ++row) {
        for (std::int32_t col = 0; col < 8; ++col) {
            // The expected dots are built in row-major order, so the painter must list its dots in
            // that same order.
            if (is_legal_move(game.board, BLACK, row, col)) {
                expected.push_back(dot_600(row, col));
            }
        }
    }
    // This keeps the comparison below from passing on two empty lists.
    ASSERT_FALSE(expected.empty());
    const std::vector<Step> dots = of_kind(p, Step::Kind::filled_ellipses);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].rects, expected);
}

TEST(PainterTitle, CheatModeSwapsTheWordAndKeepsTheFont) {
    Game game = opening_game();
    const Painted plain = paint(game, 600);
    game.state.cheat_mode = true;
    const Painted cheat = paint(game, 600);

    expect_text(plain.steps[2], u"QUANDOR", {666, 8, 800, 600});
    expect_text(cheat.steps[2], TXT_BOARD_TITLE_CHEAT, {666, 8, 800, 600});
    // Swapping the word is the only change: the rectangle and the font stay as in the plain title.
    EXPECT_NE(cheat.steps[2].text, plain.steps[2].text);
    expect_panel_font(cheat.steps[1], -37, 0x0000FFFF);
}

// The light (computer's) count stands on top, the dark (human's) count below it.
TEST(PainterCounts, LightCountOnTopDarkCountBelow) {
    const struct {
        std::int32_t white;
        std::int32_t black;
    } cases[] = {{30, 34}, {5, 1}, {0, 13}};
    for (const auto& c : cases) {
        Game game = opening_game();
        // Light discs fill from index 0 and dark discs from index 63 downward. The counts
        // therefore do not depend on where the discs lie, and at most 30 + 34 = 64 cells are used,
        // so the two runs never overlap.
        game.board.fill(EMPTY);
        for (std::int32_t i = 0; i < c.white; ++i) {
            game.board[i] = WHITE;
        }
        for (std::int32_t i = 0; i < c.black; ++i) {
            game.board[63 - i] = BLACK;
        }
        const Painted p = paint(game, 600);
        const std::vector<Step> numbers = of_kind(p, Step::Kind::number);
        ASSERT_EQ(numbers.size(), 2u);
        // The first count is always the light one, including when it is 0.
        expect_number(numbers[0], c.white, {740, 74, 800, 600});
        expect_number(numbers[1], c.black, {740, 148, 800, 600});
    }
}

// The cursor square is drawn in every state, after the title and before the dots and discs.
TEST(PainterCursor, DrawnInEveryStateBeforeDotsAndDiscs) {
    const struct {
        const char* state;
        bool running;
        bool cheat;
        std::int32_t to_move;
        std::int32_t row;
        std::int32_t col;
        bool empty_board;
    } cases[] = {
        {"running, BLACK to move", true, false, BLACK, 2, 3, false},
        {"computer's delay", true, false, WHITE, 5, 5, false},
        {"game over", false, false, BLACK, 7, 0, false},
        {"cheat mode", true, true, BLACK, 0, 7, false},
        {"before the first game", false, false, BLACK, 3, 3, true},
    };
    for (const auto& c : cases) {
        Game game = opening_game();
        game.state.running = c.running;
        game.state.cheat_mode = c.cheat;
        game.state.to_move = c.to_move;
        game.state.cursor_row = c.row;
        game.state.cursor_col = c.col;
        if (c.empty_board) {
            game.board.fill(EMPTY);
        }
        const Painted p = paint(game, 600);
        // The step count stands for "not found" until a filled rectangle turns up. A second
        // rectangle fails the check below.
        std::size_t cursor = p.steps.size();
        for (std::size_t i = 0; i < p.steps.size(); ++i) {
            if (p.steps[i].kind == Step::Kind::filled_rectangle) {
                ASSERT_EQ(cursor, p.steps.size()) << c.state << ": one cursor only";
                cursor = i;
            }
        }
        ASSERT_LT(cursor, p.steps.size()) << c.state;
        EXPECT_EQ(p.steps[cursor].brush, 0x0000DD00u);
        EXPECT_EQ(p.steps[cursor].rects.at(0),
                  (Rect{74 * c.col + 8, 74 * c.row + 8, 74 * c.col + 74, 74 * c.row + 74}))
            << c.state;
        // The step just before the cursor is the title's end_font, which places the cursor right
        // after the title.
        EXPECT_EQ(p.steps[cursor - 1].kind, Step::Kind::end_font) << c.state << ": after title";
        for (std::size_t i = 0; i < cursor; ++i) {
            EXPECT_NE(p.steps[i].kind, Step::Kind::outlined_ellipse) << c.state;
            EXPECT_NE(p.steps[i].kind, Step::Kind::filled_ellipses) << c.state;
        }
    }
}

// The paint handler checks the result between the two parts: the first ends with the panel font
// selected, the second draws the counts and the status line in it. A result found there is in
// the status line of the same paint, never the "End of game." that the computer's turn left.
TEST(PainterParts, ResultCheckedBetweenThePartsIsInTheSamePaintsStatusLine) {
    // The four tones that check_result is expected to request whenever it declares a result.
    const std::vector<HostCall> fanfare{tone_call(440, 120), tone_call(554, 120),
                                        tone_call(659, 120), tone_call(880, 120)};
    const struct {
        const char* name;
        bool running;
        bool full_board;
        std::vector<HostCall> host_calls;
        const char16_t* status_after;
        std::int32_t white; // the counts drawn
        std::int32_t black;
    } cases[] = {
        {"running with free cells: left alone", true, false, {}, u"End of game.", 2, 3},
        {"game over", false, false, fanfare, u"Black wins!\rF2 = New Game", 2, 3},
        {"full board while running", true, true, fanfare, u"White wins!\rF2 = New Game", 40, 24},
    };
    for (const auto& c : cases) {
        Game game = opening_game();
        game.state.running = c.running;
        const char16_t end_of_game[] = u"End of game.";
        std::memcpy(game.state.status_text, end_of_game, sizeof end_of_game);
        if (c.full_board) {
            for (std::int32_t i = 0; i < 64; ++i) {
                game.board[i] = i < 40 ? WHITE : BLACK;
            }
        } else {
            game.board[0] = BLACK; // three dark discs to two light ones
        }
        RecordingCanvas canvas;
        RecordingHost host;

        // The first part ends with the count font still selected. Its step count includes one dots
        // step in every case, even on the full board where BLACK has no legal cell.
        paint_board_before_status(canvas, game, {0, 0, 800, 600});
        // grid, title (3 steps), cursor, dots, the discs on the board and in the panel, font
        ASSERT_EQ(canvas.steps.size(), 6u + c.white + c.black + 2 + 1) << c.name;
        expect_panel_font(canvas.steps.back(), -24, 0x00DDDDDD);
        EXPECT_TRUE(canvas.font_open) << c.name;

        // The result is checked while the font is open. The steps are then cleared so that the
        // second part is counted on its own.
        check_result(game, host);
        canvas.steps.clear();
        paint_board_status(canvas, game, {0, 0, 800, 600});

        // Host calls must match exactly: none while the game runs with free cells, the full
        // fanfare otherwise.
        EXPECT_EQ(host.calls, c.host_calls) << c.name;
        const std::vector<Step>& s = canvas.steps;
        // The second part is exactly the two counts, the status line and the closing end_font.
        ASSERT_EQ(s.size(), 4u) << c.name;
        expect_number(s[0], c.white, {740, 74, 800, 600});
        expect_number(s[1], c.black, {740, 148, 800, 600});
        expect_text(s[2], c.status_after, {666, 222, 800, 600});
        EXPECT_EQ(s[3].kind, Step::Kind::end_font) << c.name;
        EXPECT_FALSE(canvas.font_open) << c.name;
    }
}

// The painter draws the status line from the PlayState as it stands, carriage returns and all,
// and checks no result itself: a finished game still shows what the turn cycle left there.
TEST(PainterStatus, DrawnAsThePlayStateHoldsIt) {
    const struct {
        const char* name;
        bool running;
        const char16_t* status;
    } cases[] = {
        {"running", true, u"Must pass."},
        {"game over", false, u"End of game."},
        {"with a line break", false, u"Black wins!\rF2 = New Game"},
    };
    for (const auto& c : cases) {
        Game game = opening_game();
        game.state.running = c.running;
        // length + 1 char16_t values are copied, so the terminator comes along. The painter passes
        // a length of -1 and relies on that terminator.
        std::memcpy(game.state.status_text, c.status,
                    sizeof(char16_t) * (std::char_traits<char16_t>::length(c.status) + 1));
        const Painted p = paint(game, 600);
        ASSERT_EQ(p.steps.size(), 17u) << c.name;
        // The status line is step 15 of the 17: after both counts and before the closing end_font.
        expect_text(p.steps[15], c.status, {666, 222, 800, 600});
    }
}

} // namespace
