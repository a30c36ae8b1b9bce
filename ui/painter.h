// Draws the whole client area, from the game board and the PlayState, onto a Canvas.
#pragma once

#include <cstdint>

#include "engine/board.h"
#include "flow/play_state.h"
#include "ui/canvas.h"
#include "ui/colours.h"

// The whole client area but the background (Windows erases it with the class brush), in the
// fixed order: grid, title, cursor cell, legal-move dots, discs, side-panel discs, then in the
// panel font the two counts and the status line. client is the client rectangle; only its
// height sets the sizes. The game is drawn as it stands: a result due is the paint handler's to
// check first, between the two parts below.
void paint_board(Canvas& canvas, const Game& game, const Rect& client);

// paint_board up to the status part: everything through the side-panel discs, then the panel
// font, which stays selected for paint_board_status.
void paint_board_before_status(Canvas& canvas, const Game& game, const Rect& client);

// The rest of paint_board: the two counts and the status line in the panel font that
// paint_board_before_status selected, then the end of that font.
void paint_board_status(Canvas& canvas, const Game& game, const Rect& client);

// Selects the Consolas panel font of character height s / divisor with a transparent background
// and the given text colour; the caller ends it with canvas.end_font().
void select_panel_font(Canvas& canvas, std::int32_t s, std::int32_t divisor, Colour text_colour);

// One disc of diameter size with its top-left corner at (x, y): light or dark fill, black
// 2-pixel outline.
void draw_disc(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t size, bool light);

// The disc of one board cell, 3 pixels inside its grid lines.
void draw_cell_disc(Canvas& canvas, std::int32_t column, std::int32_t row, std::int32_t cw,
                    std::int32_t ch, bool light);

// The green cursor square at the PlayState's cursor cell, outlined with the current pen.
void draw_cursor_cell(Canvas& canvas, const PlayState& state, std::int32_t cw, std::int32_t ch);

// A small black dot on each cell where side may move; nothing at all while WHITE is to move.
void draw_legal_dots(Canvas& canvas, const Board& board, std::int32_t side, std::int32_t cw,
                     std::int32_t ch);
