// Waiting for a condition in the Windows tests: polled, with a deadline generous enough that a
// slow machine only takes longer.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

inline constexpr int GENEROUS_WAIT_MS = 20000;

// Milliseconds on a clock read directly. Wine's GetTickCount returns a count that its server
// keeps up to date, and on a busy machine it can lag by more than a tenth of a second.
inline long long steady_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Polls until ready() holds or the time is up; true when it held.
inline bool wait_until(const std::function<bool()>& ready, int timeout_ms = GENEROUS_WAIT_MS) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Sleep(20);
    }
    return true;
}
