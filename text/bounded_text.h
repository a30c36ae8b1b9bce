// Copies of texts into fixed buffers, with the two rules the program uses. A buffer of size
// characters holds at most size - 1 and the terminator, and nothing is ever written past it.
//
// - Cutting, for texts that are shown: what does not fit is left off, a UTF-16 surrogate pair
//   stays whole or goes whole, and the result is always terminated.
// - Refusing, for paths and arguments, where a shortened text would name something else: the
//   whole text or nothing; the buffer stays as it was when the text does not fit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The characters before the terminator, never more than size - 1: a buffer that a platform call
// left without a terminator reads as cut just before its last character.
template <typename Char>
std::basic_string_view<Char> bounded_view(const Char* buffer, std::size_t size) {
    std::size_t length = 0;
    while (length + 1 < size && buffer[length] != Char{}) {
        ++length;
    }
    return {buffer, length};
}

// Cutting. A buffer of no characters (units of 0 or less) is left alone.
template <typename Char> void append_cut(Char* buffer, int units, const Char* text) {
    if (units <= 0) {
        return;
    }
    int at = static_cast<int>(bounded_view(buffer, static_cast<std::size_t>(units)).size());
    for (const Char* c = text; *c != Char{} && at < units - 1; ++c) {
        if constexpr (sizeof(Char) == sizeof(char16_t)) {
            const bool high_surrogate = *c >= 0xD800 && *c <= 0xDBFF;
            if (high_surrogate && at + 1 >= units - 1) {
                break;
            }
        }
        buffer[at++] = *c;
    }
    buffer[at] = Char{};
}

template <typename Char> void copy_cut(Char* buffer, int units, const Char* text) {
    if (units <= 0) {
        return;
    }
    buffer[0] = Char{};
    append_cut(buffer, units, text);
}

// Refusing: false, with the buffer unchanged, when the text does not fit. The text may be a
// view into the buffer itself.
template <typename Char>
bool copy_whole(Char* buffer, std::size_t size, std::basic_string_view<Char> text) {
    if (text.size() >= size) {
        return false;
    }
    if (!text.empty()) { // an empty view may have no data at all
        std::char_traits<Char>::move(buffer, text.data(), text.size());
    }
    buffer[text.size()] = Char{};
    return true;
}

template <typename Char>
bool append_whole(Char* buffer, std::size_t size, std::basic_string_view<Char> text) {
    const std::size_t length = bounded_view(buffer, size).size();
    if (text.size() >= size - length) {
        return false;
    }
    if (!text.empty()) {
        std::char_traits<Char>::move(buffer + length, text.data(), text.size());
    }
    buffer[length + text.size()] = Char{};
    return true;
}
