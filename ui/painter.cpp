/*
 * Turns a Game into a sequence of Canvas calls, with every size derived from the cell size s that
 * cell_size takes from the client height. paint_board_before_status leaves the panel font
 * selected, and paint_board_status draws with it and then ends it. So the two halves must run in
 * that order, and nothing between them may end the font.
 */
#include "ui/painter.h"

#include <algorithm>
#include <array>

#include "text/texts.h"
#include "ui/board_geometry.h"

namespace {

constexpr Pen GRID_PEN{PEN_SOLID, 1, GRID_COLOUR};
constexpr Pen DISC_PEN{PEN_SOLID, 2, DISC_OUTLINE};
constexpr char16_t NUMBER_FORMAT[] = u"%i";

// The 9 vertical lines first, then the 9 horizontal ones.
constexpr std::size_t GRID_LINES = BOARD_SIDE + 1;
// For s = 50 the far edge is 404 and the lines sit at 4, 54, ..., 404. Vertical lines fill slots 0
// to 8 and horizontal ones slots 9 to 17.
std::array<Line, 2 * GRID_LINES> grid_lines(std::int32_t s) {
    std::array<Line, 2 * GRID_LINES> lines{};
    const std::int32_t far = BOARD_ORIGIN + BOARD_SIDE * s;
    for (std::int32_t i = 0; i <= BOARD_SIDE; ++i) {
        const std::int32_t at = BOARD_ORIGIN + i * s;
        lines[i] = {{at, BOARD_ORIGIN}, {at, far}};
        lines[GRID_LINES + i] = {{BOARD_ORIGIN, at}, {far, at}};
    }
    return lines;
}

void draw_text(Canvas& canvas, const char16_t* text, const Rect& rect) {
    canvas.text({text, TEXT_NUL_TERMINATED, rect, TEXT_NOCLIP_WORDBREAK});
}

void draw_number(Canvas& canvas, std::int32_t value, const Rect& rect) {
    canvas.number({value, NUMBER_FORMAT, TEXT_NUL_TERMINATED, rect, TEXT_NOCLIP_WORDBREAK});
}

} // namespace

void select_panel_font(Canvas& canvas, std::int32_t s, std::int32_t divisor, Colour text_colour) {
    // A negative height asks GDI for a character height rather than a cell height; with s = 50 and
    // divisor 2 it is -25.
    const Font font{-(s / divisor),
                    0,
                    0,
                    0,
                    WEIGHT_HEAVY,
                    0,
                    0,
                    0,
                    CHARSET_ANSI,
                    OUTPUT_TT,
                    CLIP_TT_ALWAYS_FLAG,
                    QUALITY_PROOF,
                    SWISS_VARIABLE,
                    "Consolas"};
    canvas.begin_font({font, BACKGROUND_TRANSPARENT, text_colour});
}

void draw_disc(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t size, bool light) {
    canvas.outlined_ellipse(light ? LIGHT_DISC_FILL : DARK_DISC_FILL, DISC_PEN,
                            {x, y, x + size, y + size});
}

void draw_cell_disc(Canvas& canvas, std::int32_t column, std::int32_t row, std::int32_t cw,
                    std::int32_t ch, bool light) {
    // With cw = ch = 50 the diameter is 44 and the offset (50 - 44) / 2 = 3, so column 0's disc
    // starts at x = 7, just inside the line at 4.
    const std::int32_t d = std::min(cw, ch) - 6;
    const std::int32_t x = (cw - d) / 2 + cw * column + BOARD_ORIGIN;
    const std::int32_t y = (ch - d) / 2 + ch * row + BOARD_ORIGIN;
    draw_disc(canvas, x, y, d, light);
}

void draw_cursor_cell(Canvas& canvas, const PlayState& state, std::int32_t cw, std::int32_t ch) {
    const std::int32_t x = cw * state.cursor_col;
    const std::int32_t y = ch * state.cursor_row;
    canvas.filled_rectangle(CURSOR_FILL, {x + 8, y + 8, x + cw, y + ch});
}

void draw_legal_dots(Canvas& canvas, const Board& board, std::int32_t side, std::int32_t cw,
                     std::int32_t ch) {
    if (side == WHITE) {
        return;
    }
    // The dot is a tenth of a cell wide and centred in its cell: with s = 50, d = 5, and column
    // 0's dot spans x = 27 to 32.
    const std::int32_t d = cw / 10;
    // Each cell is tested once, so at most CELL_COUNT rectangles are stored; all the dots then go
    // to the canvas in one call with one brush.
    std::array<Rect, CELL_COUNT> dots{};
    std::size_t count = 0;
    for (std::int32_t row = 0; row < BOARD_SIDE; ++row) {
        for (std::int32_t column = 0; column < BOARD_SIDE; ++column) {
            if (is_legal_move(board, side, row, column)) {
                const std::int32_t x = cw * column + cw / 2 - d / 2 + BOARD_ORIGIN;
                const std::int32_t y = ch * row + ch / 2 - d / 2 + BOARD_ORIGIN;
                dots[count++] = {x, y, x + d, y + d};
            }
        }
    }
    canvas.filled_ellipses(DOT_FILL, std::span<const Rect>(dots.data(), count));
}

void paint_board_before_status(Canvas& canvas, const Game& game, const Rect& client) {
    const std::int32_t s = cell_size(client.bottom - client.top);
    const PlayState& state = game.state;

    const auto grid = grid_lines(s);
    canvas.lines(GRID_PEN, grid);

    select_panel_font(canvas, s, 2, TITLE_TEXT_COLOUR);
    // The title sits right of the grid from x = 9s in the half-cell font. That font is ended at
    // once, so only the panel font is left selected at the end.
    draw_text(canvas, state.cheat_mode ? TXT_BOARD_TITLE_CHEAT : TXT_BOARD_TITLE,
              {9 * s, 8, client.right, client.bottom});
    canvas.end_font();

    // Cells are square, so s serves as both cell width and cell height.
    draw_cursor_cell(canvas, state, s, s);
    draw_legal_dots(canvas, game.board, state.to_move, s, s);

    for (std::int32_t row = 0; row < BOARD_SIDE; ++row) {
        for (std::int32_t column = 0; column < BOARD_SIDE; ++column) {
            const std::int32_t cell = game.board[cell_index(row, column)];
            if (cell == BLACK) {
                draw_cell_disc(canvas, column, row, s, s, false);
            } else if (cell == WHITE) {
                draw_cell_disc(canvas, column, row, s, s, true);
            }
        }
    }

    // Key discs half a cell wide: the light one at height s, the dark one at 2s, level with the
    // white and black counts that paint_board_status draws.
    draw_disc(canvas, 9 * s, s, s / 2, true);
    draw_disc(canvas, 9 * s, 2 * s, s / 2, false);

    // Deliberately left selected for paint_board_status.
    select_panel_font(canvas, s, 3, PANEL_TEXT_COLOUR);
}

void paint_board_status(Canvas& canvas, const Game& game, const Rect& client) {
    const std::int32_t s = cell_size(client.bottom - client.top);
    const DiscCount discs = count_discs(game.board);
    // The counts start at x = 10s, just right of the panel discs at 9s. Moving top down by s puts
    // the black count beside the dark disc.
    Rect counts{10 * s, s, client.right, client.bottom};
    draw_number(canvas, discs.white, counts);
    counts.top += s;
    draw_number(canvas, discs.black, counts);
    draw_text(canvas, game.state.status_text, {9 * s, 3 * s, client.right, client.bottom});
    // Ends the panel font selected by paint_board_before_status.
    canvas.end_font();
}

void paint_board(Canvas& canvas, const Game& game, const Rect& client) {
    paint_board_before_status(canvas, game, client);
    paint_board_status(canvas, game, client);
}
