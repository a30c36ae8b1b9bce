#include "setup/win32/running_games.h"

#include <windows.h>

#include <initializer_list>

#include "win32/window_class.h"

namespace {

constexpr DWORD CLOSE_WAIT_MS = 333;

} // namespace

void close_running_instances() {
    // A game that gets WM_QUIT leaves its loop; one that missed it still ends on WM_DESTROY,
    // and neither asks the exit question.
    for (const UINT message : {WM_QUIT, WM_DESTROY}) {
        const HWND game = FindWindowA(WINDOW_CLASS_NAME, nullptr);
        if (game != nullptr) {
            PostMessageA(game, message, 0, 0);
        }
        Sleep(CLOSE_WAIT_MS);
    }
}
