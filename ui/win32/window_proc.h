// The main window's procedure: every message that matters becomes a turn-cycle operation.
#pragma once

#include <windows.h>

#include "flow/play_state.h"

// Hands the window procedure the game its messages play, before the first window of the class
// is created (its WM_CREATE starts the game). The game stays the caller's and must outlive the
// window.
void bind_window_game(Game& game);

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The rules box (command 199); while it is open, F1 does not open it again.
void show_rules_box(HWND window, Game& game);

// True when the client position has a cell on which the side to move may play.
bool is_legal_cell(HWND window, const Game& game, std::int32_t x, std::int32_t y);
