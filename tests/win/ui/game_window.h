// A real main window of the program's class in this process, with the Windows calls the game
// makes to the outside world recorded: message boxes are answered from a list, tones return at
// once, and timers, repaints and cursor changes are logged in the order they happen.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/play_state.h"
#include "tests/common/import_hook.h"
#include "ui/silent_wav.h"
#include "ui/win32/main_window.h"
#include "ui/win32/window_proc.h"

namespace game_window {

// A message box as the game asked for it.
struct Box {
    std::u16string text;
    std::u16string caption;
    UINT style;
    HWND owner;
    std::u16string icon;
    bool about_open; // the flag while the box was open
};

struct Record {
    std::vector<std::string> log;
    std::vector<Box> boxes;
    std::deque<int> answers;      // IDCANCEL once they run out
    std::function<void()> in_box; // run once, inside the next box
    std::vector<UINT> def_window_proc_messages;
    POINT cursor_screen{};
    HCURSOR cursor_set = nullptr;
    HWND window = nullptr;
    const Game* game = nullptr; // the game the window plays
};

inline Record record;

inline std::string window_name(HWND window) {
    return window == record.window ? "window" : "other";
}

inline int WINAPI fake_message_box(const MSGBOXPARAMSW* p) {
    // The Windows strings are wchar_t, which is 16 bits on Windows, so they are read as char16_t
    // to match the game's own strings.
    const auto* text = reinterpret_cast<const char16_t*>(p->lpszText);
    const auto* caption = reinterpret_cast<const char16_t*>(p->lpszCaption);
    const auto* icon = reinterpret_cast<const char16_t*>(p->lpszIcon);
    // about_open is read through record.game, so SetUp sets the game before the window exists and
    // before any box can appear.
    record.boxes.push_back({text, caption, static_cast<UINT>(p->dwStyle), p->hwndOwner,
                            icon != nullptr ? icon : u"", record.game->state.about_open});
    record.log.push_back("box");
    // The action is moved out and cleared before it runs, so a box that the action itself causes
    // does not run it a second time.
    if (record.in_box) {
        const std::function<void()> action = std::move(record.in_box);
        record.in_box = nullptr;
        action();
    }
    // A test that queues one IDYES gets IDYES for its first box and IDCANCEL for every later one.
    if (record.answers.empty()) {
        return IDCANCEL;
    }
    const int answer = record.answers.front();
    record.answers.pop_front();
    return answer;
}

// Returns at once with no sound; the type goes to the log so a test can check which beep happened,
// and in what order among the other calls.
inline BOOL WINAPI fake_message_beep(UINT type) {
    record.log.push_back("MessageBeep " + std::to_string(type));
    return TRUE;
}

// Returns at once without sounding, e.g. Beep(440, 120) is logged as "Beep 440 120".
inline BOOL WINAPI fake_beep(DWORD hz, DWORD ms) {
    record.log.push_back("Beep " + std::to_string(hz) + " " + std::to_string(ms));
    return TRUE;
}

// These are the real functions behind three of the hooks, filled in by SetUp. Timers and default
// message handling still have to take effect, so those fakes pass the call on through these.
inline decltype(&SetTimer) real_set_timer = nullptr;
inline decltype(&KillTimer) real_kill_timer = nullptr;
inline decltype(&DefWindowProcA) real_def_window_proc = nullptr;

// Logs the call and then makes a real timer, so WM_TIMER messages can still arrive. For example,
// id 1 at 250 ms on the test window logs "SetTimer window 1 250". " callback" is added only when a
// TIMERPROC is given.
inline UINT_PTR WINAPI fake_set_timer(HWND window, UINT_PTR id, UINT ms, TIMERPROC callback) {
    record.log.push_back("SetTimer " + window_name(window) + " " + std::to_string(id) + " " +
                         std::to_string(ms) + (callback != nullptr ? " callback" : ""));
    return real_set_timer(window, id, ms, callback);
}

inline BOOL WINAPI fake_kill_timer(HWND window, UINT_PTR id) {
    record.log.push_back("KillTimer " + window_name(window) + " " + std::to_string(id));
    return real_kill_timer(window, id);
}

// Only logged, not passed on, so nothing is invalidated and no WM_PAINT follows. "rect" or "all"
// tells whether part of the client area was named or the whole of it.
inline BOOL WINAPI fake_invalidate_rect(HWND window, const RECT* rect, BOOL erase) {
    record.log.push_back("InvalidateRect " + window_name(window) + (rect ? " rect" : " all") +
                         (erase ? " erase" : ""));
    return TRUE;
}

inline BOOL WINAPI fake_invalidate_rgn(HWND window, HRGN region, BOOL erase) {
    record.log.push_back("InvalidateRgn " + window_name(window) + (region ? " region" : " all") +
                         (erase ? " erase" : ""));
    return TRUE;
}

// Reports record.cursor_screen instead of the real mouse, so results do not depend on where the
// pointer happens to be.
inline BOOL WINAPI fake_get_cursor_pos(POINT* point) {
    record.log.push_back("GetCursorPos");
    *point = record.cursor_screen;
    return TRUE;
}

// Keeps the cursor in the record instead of setting it.
inline HCURSOR WINAPI fake_set_cursor(HCURSOR cursor) {
    record.log.push_back("SetCursor");
    record.cursor_set = cursor;
    return nullptr;
}

// Notes each message the window passes on to default handling, then lets Windows handle it as
// usual.
inline LRESULT WINAPI fake_def_window_proc(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
    record.def_window_proc_messages.push_back(message);
    return real_def_window_proc(window, message, wparam, lparam);
}

// A sound counts as "silent" only when it is the SILENT_WAV pointer with no module. Any other
// sound is logged as "other", and the flags are logged as a decimal number.
inline BOOL WINAPI fake_play_sound(LPCWSTR sound, HMODULE module, DWORD flags) {
    const bool silent = reinterpret_cast<const void*>(sound) == SILENT_WAV && module == nullptr;
    record.log.push_back(std::string("PlaySound ") + (silent ? "silent" : "other") + " " +
                         std::to_string(flags));
    return TRUE;
}

// Everything of the game that a message can change.
struct Snapshot {
    Board board;
    PlayState state;
    std::u16string status;

    // With the defaulted comparison, a test can check with one EXPECT_EQ that a message left
    // board, state and status all unchanged.
    bool operator==(const Snapshot&) const = default;
};

// gtest finds this by argument lookup and uses it to print a Snapshot when an expectation fails.
// It prints eight rows of eight cells, each row followed by '/'.
inline void PrintTo(const Snapshot& s, std::ostream* out) {
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            *out << ".XO"[s.board[cell_index(row, col)] % 3];
        }
        *out << '/';
    }
    // The state fields follow the board on the same line.
    const PlayState& p = s.state;
    *out << " to_move " << p.to_move << " cursor " << p.cursor_row << "," << p.cursor_col
         << " running " << p.running << " cheat " << p.cheat_mode << " level " << p.level
         << " german " << p.german << " about " << p.about_open << " status ";
    // In the status, carriage returns print as '|' and units outside ASCII as '?', so the whole
    // printout fits on one line.
    for (const char16_t unit : s.status) {
        *out << (unit == u'\r' ? '|' : unit < 128 ? static_cast<char>(unit) : '?');
    }
}

// The client position of the centre of a cell at the current client height.
inline POINT cell_centre(int s, int row, int col) {
    // The board starts 4 pixels in from the client corner and has square cells of side s. For s =
    // 74, row 1 and column 2 give (4 + 148 + 37, 4 + 74 + 37) = (189, 115).
    return {4 + col * s + s / 2, 4 + row * s + s / 2};
}

// The hooks are members, built before SetUp runs. Every fake reaches the test only through the
// global record.
class GameWindow : public testing::Test {
  protected:
    void SetUp() override {
        // If any hook is not in place, the game would reach the real Windows call, so the test
        // stops before a window is made.
        ASSERT_TRUE(box_.installed() && message_beep_.installed() && beep_.installed() &&
                    set_timer_.installed() && kill_timer_.installed() &&
                    invalidate_rect_.installed() && invalidate_rgn_.installed() &&
                    get_cursor_pos_.installed() && set_cursor_.installed() &&
                    def_window_proc_.installed() && play_sound_.installed());
        // These are taken before the window is created, because creation may already pass through
        // the timer and default-procedure fakes.
        real_set_timer = set_timer_.original();
        real_kill_timer = kill_timer_.original();
        real_def_window_proc = def_window_proc_.original();
        // The static local means the window class is registered only in the first test of the
        // process.
        static const bool registered = register_window_class(GetModuleHandleW(nullptr));
        ASSERT_TRUE(registered);

        // Each test gets a fresh record. The game pointer must be set before creation, because the
        // fakes may read it during creation.
        record = Record{};
        record.game = &game_;
        record.window = reinterpret_cast<HWND>(~std::uintptr_t{0}); // none yet
        window_ = create_main_window(GetModuleHandleW(nullptr), game_);
        ASSERT_NE(window_, nullptr);
        record.window = window_;
        // Keeps the size the window was created with, before set_client_height changes it.
        GetWindowRect(window_, &created_rect_);
        // Calls made during creation are kept apart, and both logs are then cleared, so a test
        // sees only what its own messages produced.
        creation_log_ = record.log;
        // A fixed client height of 600 keeps cell positions the same whatever the frame size is.
        set_client_height(600);
        record.log.clear();
        record.def_window_proc_messages.clear();
    }

    void TearDown() override {
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
        // Removes whatever this test left posted, such as a WM_QUIT, so it cannot reach the next
        // test.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
        // SendMessageW runs the window procedure before returning, so the log is complete when
        // send returns.
        return SendMessageW(window_, message, wparam, lparam);
    }

    // WM_HELP always carries its record; a 32-bit program's message crosses into the 64-bit
    // side of Windows, which reads it.
    LRESULT send_help() {
        HELPINFO info{};
        info.cbSize = sizeof(info);
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = window_;
        return send(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    }

    // The frame height is the outer height minus the client height. For example, outer 639 and
    // client 600 give a frame of 39, so asking for 500 makes the window 539 high. The width is
    // always set to 900.
    void set_client_height(int height) {
        RECT outer{};
        RECT client{};
        GetWindowRect(window_, &outer);
        GetClientRect(window_, &client);
        const int frame = (outer.bottom - outer.top) - (client.bottom - client.top);
        SetWindowPos(window_, nullptr, 0, 0, 900, height + frame, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(window_, &client);
        // ASSERT_EQ in a void helper leaves only this helper, so a mismatch here does not by
        // itself stop the test.
        ASSERT_EQ(client.bottom - client.top, height);
    }

    Snapshot snapshot() const { return {game_.board, game_.state, game_.state.status_text}; }

    std::u16string status_text() const { return game_.state.status_text; }

    // MAKELPARAM puts x in the low word and y in the high word, which is how mouse messages carry
    // client coordinates.
    LPARAM at(POINT point) { return MAKELPARAM(point.x, point.y); }

    void click(POINT point) { send(WM_LBUTTONDOWN, MK_LBUTTON, at(point)); }

    // The WM_QUIT that the window posted, if any, taken off the queue.
    bool take_quit(WPARAM* code) {
        MSG message;
        // Only WM_QUIT is looked at, so other posted messages stay in the queue.
        if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            return false;
        }
        *code = message.wParam;
        return true;
    }

    Game game_{}; // the window's game, this test's own
    HWND window_ = nullptr;
    RECT created_rect_{};
    std::vector<std::string> creation_log_;

  private:
    ImportHook<decltype(&MessageBoxIndirectW)> box_{"user32.dll", "MessageBoxIndirectW",
                                                    fake_message_box};
    ImportHook<decltype(&MessageBeep)> message_beep_{"user32.dll", "MessageBeep",
                                                     fake_message_beep};
    ImportHook<decltype(&Beep)> beep_{"kernel32.dll", "Beep", fake_beep};
    ImportHook<decltype(&SetTimer)> set_timer_{"user32.dll", "SetTimer", fake_set_timer};
    ImportHook<decltype(&KillTimer)> kill_timer_{"user32.dll", "KillTimer", fake_kill_timer};
    ImportHook<decltype(&InvalidateRect)> invalidate_rect_{"user32.dll", "InvalidateRect",
                                                           fake_invalidate_rect};
    ImportHook<decltype(&InvalidateRgn)> invalidate_rgn_{"user32.dll", "InvalidateRgn",
                                                         fake_invalidate_rgn};
    ImportHook<decltype(&GetCursorPos)> get_cursor_pos_{"user32.dll", "GetCursorPos",
                                                        fake_get_cursor_pos};
    ImportHook<decltype(&SetCursor)> set_cursor_{"user32.dll", "SetCursor", fake_set_cursor};
    ImportHook<decltype(&DefWindowProcA)> def_window_proc_{"user32.dll", "DefWindowProcA",
                                                           fake_def_window_proc};
    // The program loads the sound library itself and looks the function up.
    LookupHook play_sound_{"PlaySoundW", reinterpret_cast<void*>(fake_play_sound)};
};

} // namespace game_window
