// Fixed 8-bit text buffers of the start-up code. They are never overrun: every write is bounded
// by the buffer, and a text that does not fit is refused whole, leaving the buffer as it was.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/bounded_text.h"

// N bytes: at most N - 1 characters and the terminator. Value-initialised it holds the empty
// text; the functions below keep it terminated.
template <std::size_t N> struct TextBuffer {
    static_assert(N > 0);
    static constexpr std::size_t capacity = N - 1;
    char text[N] = {};
};

// Paths and command-line arguments: 520 characters and the terminator.
inline constexpr std::size_t PATH_BUFFER_SIZE = 521;
using PathBuffer = TextBuffer<PATH_BUFFER_SIZE>;

// The text before the terminator.
template <std::size_t N> std::string_view text_of(const TextBuffer<N>& buffer) {
    return bounded_view(buffer.text, N);
}
// Replaces the buffer's text by text; false, with the buffer unchanged, when it does not fit.
template <std::size_t N> bool set_text(TextBuffer<N>& buffer, std::string_view text) {
    return copy_whole(buffer.text, N, text);
}
// Adds text at the end; false, with the buffer unchanged, when the sum does not fit.
template <std::size_t N> bool append_text(TextBuffer<N>& buffer, std::string_view text) {
    return append_whole(buffer.text, N, text);
}

// The fixed names are joined from their words at compile time, so each word is written once.
template <std::size_t... N>
constexpr TextBuffer<(N + ...) - sizeof...(N) + 1> join(const char (&... parts)[N]) {
    TextBuffer<(N + ...) - sizeof...(N) + 1> out{};
    std::size_t at = 0;
    const auto put = [&](const char* part, std::size_t n) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            out.text[at++] = part[i];
        }
    };
    (put(parts, N), ...);
    return out;
}
