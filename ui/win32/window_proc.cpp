/*
 * Turns the main window's messages into turn-cycle calls on the one Game bound before the window
 * exists. Each handler builds a short-lived WindowHost for the calls it makes, so nothing outlives
 * the message. Mouse positions become cells through the client height, which the board geometry is
 * measured against. Menu Exit, the close box and F1 each reach their own path by sending another
 * message, so they share its checks.
 */
#include "ui/win32/window_proc.h"

#include "flow/turn_cycle.h"
#include "text/texts.h"
#include "ui/board_geometry.h"
#include "ui/commands.h"
#include "ui/key_map.h"
#include "ui/rules_box.h"
#include "ui/win32/gdi_canvas.h"
#include "ui/win32/sound.h"
#include "ui/win32/window_host.h"
#include "win32/message_box.h"

namespace {

Game* window_game = nullptr; // the caller's, from bind_window_game

std::int32_t client_height(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

// A new game's one repaint goes through the host made for it; timer and paint messages that
// arrive while its question waits get hosts of their own.
void start_new_game(HWND window, Game& game) {
    // Only a new game repaints by region; every other host uses its default.
    WindowHost host(window, RepaintBy::REGION);
    new_game(game, host);
}

LRESULT on_create(HWND window, Game& game) {
    start_new_game(window, game);
    // The sound timer runs for the window's whole life and only plays the silent sound.
    SetTimer(window, TIMER_SOUND, TIMER_SOUND_PERIOD_MS, nullptr);
    return 0;
}

LRESULT on_paint(HWND window, Game& game) {
    WindowHost host(window);
    paint_window(window, game, host);
    return 0;
}

// Asks first while a game runs; the window is not destroyed, the message loop ends on the
// quit message.
void close_path(HWND window, const Game& game) {
    // Outside a running game the program ends without asking; No or Cancel leaves everything as it
    // was.
    if (game.state.running) {
        WindowHost host(window);
        if (!host.confirm(pick_text(TXT_EXIT_QUESTION, game.state.german),
                          pick_text(TXT_EXIT_CAPTION, game.state.german))) {
            return;
        }
    }
    PostQuitMessage(0);
}

LRESULT on_set_cursor(HWND window, const Game& game, LPARAM lparam) {
    if (LOWORD(lparam) != HTCLIENT) {
        // Leaves the shape alone, also over the caption, menu bar and frame.
        return 0;
    }
    // WM_SETCURSOR carries a hit-test code, not a position, so the cursor is read in screen
    // coordinates and converted to client ones.
    POINT mouse{};
    GetCursorPos(&mouse);
    ScreenToClient(window, &mouse);
    // The cross appears only over a cell the side to move may take; elsewhere on or off the board
    // it is the arrow.
    const bool cross = is_on_board(client_height(window), mouse.x, mouse.y) &&
                       is_legal_cell(window, game, mouse.x, mouse.y);
    SetCursor(LoadCursorA(nullptr, cross ? IDC_CROSS : IDC_ARROW));
    // Returning 1 tells Windows the cursor is set, so it does not apply the class cursor over it.
    return 1;
}

LRESULT on_key_down(HWND window, Game& game, WPARAM wparam) {
    WindowHost host(window);
    press_key(game, host, game_key_for(wparam));
    return 0;
}

LRESULT on_command(HWND window, Game& game, WPARAM wparam) {
    const std::uint16_t command = LOWORD(wparam);
    WindowHost host(window);
    if (command == CMD_NEW_GAME) {
        start_new_game(window, game);
    } else if (command == CMD_EXIT) {
        // Sending WM_CLOSE makes the menu's Exit ask the same question as the close box.
        SendMessageA(window, WM_CLOSE, 0, 0);
    } else if (command == CMD_RULES) {
        show_rules_box(window, game);
    } else if (command >= CMD_LEVEL_1 && command <= CMD_LEVEL_6) {
        // Menu ids map to levels 1 to 6, e.g. CMD_LEVEL_1 + 2 gives level 3.
        set_level(game, host, command - CMD_LEVEL_1 + 1);
    } else if (command == CMD_LANGUAGE) {
        toggle_language(game, host);
    }
    return 0;
}

LRESULT on_timer(HWND window, Game& game, WPARAM wparam) {
    if (wparam == TIMER_MOVE) {
        WindowHost host(window);
        computer_turn(game, host);
    } else if (wparam == TIMER_SOUND) {
        play_silent_sound();
    }
    return 0;
}

LRESULT on_init_menu(const Game& game, WPARAM wparam) {
    const HMENU bar = reinterpret_cast<HMENU>(wparam);
    for (UINT id = CMD_LEVEL_1; id <= CMD_LEVEL_6; ++id) {
        // Exactly the item of the current level is checked; a level outside 1 to 6 leaves all six
        // unchecked.
        const bool current = game.state.level == static_cast<std::int32_t>(id - CMD_LEVEL_1 + 1);
        CheckMenuItem(bar, id, MF_BYCOMMAND | (current ? MF_CHECKED : MF_UNCHECKED));
    }
    return 0;
}

LRESULT on_left_button(HWND window, Game& game, LPARAM lparam) {
    const std::int32_t x = LOWORD(lparam);
    const std::int32_t y = HIWORD(lparam);
    // A click off the board gives no cell and is ignored.
    if (const std::optional<Move> cell = cell_at(client_height(window), x, y)) {
        WindowHost host(window);
        click_cell(game, host, cell->row, cell->col);
    }
    return 0;
}

} // namespace

void bind_window_game(Game& game) {
    window_game = &game;
}

bool is_legal_cell(HWND window, const Game& game, std::int32_t x, std::int32_t y) {
    const std::optional<Move> cell = cell_at(client_height(window), x, y);
    return cell && is_legal_move(game.board, game.state.to_move, cell->row, cell->col);
}

void show_rules_box(HWND window, Game& game) {
    // The flag is held for as long as the modal box is open, because messages keep arriving
    // meanwhile and WM_HELP reads it to avoid a second box.
    game.state.about_open = true;
    char16_t text[RULES_BOX_UNITS];
    // The rules text is built in the current language into the fixed buffer of RULES_BOX_UNITS
    // code units.
    rules_box_text(game.state.german, text);
    show_message_box(window, text, pick_text(TXT_ABOUT_CAPTION, game.state.german), BOX_STYLE_OK,
                     BOX_ICON_GAME);
    game.state.about_open = false;
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Bound before the window was created, so even WM_CREATE finds it.
    Game& game = *window_game;
    switch (message) {
    case WM_CREATE:
        return on_create(window, game);
    case WM_DESTROY:
        // Quitting here as well ends the loop if the window is destroyed some way other than
        // close_path.
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        return on_paint(window, game);
    case WM_CLOSE:
        close_path(window, game);
        return 0;
    case WM_SETCURSOR:
        return on_set_cursor(window, game, lparam);
    case WM_HELP:
        if (!game.state.about_open) {
            // F1 goes through WM_COMMAND so it opens the box by the same path as the menu item.
            SendMessageA(window, WM_COMMAND, CMD_RULES, 0);
        }
        return 0;
    case WM_KEYDOWN:
        return on_key_down(window, game, wparam);
    case WM_COMMAND:
        return on_command(window, game, wparam);
    case WM_TIMER:
        return on_timer(window, game, wparam);
    case WM_INITMENU:
        return on_init_menu(game, wparam);
    case WM_LBUTTONDOWN:
        return on_left_button(window, game, lparam);
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
