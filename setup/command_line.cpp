#include "setup/command_line.h"

#include <cstddef>

#include "setup/contains_text.h"

namespace {

bool is_separator(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// Where the first part ends when the line begins with argument 0 unquoted; 0 otherwise.
std::size_t program_path_end(std::string_view command_line, std::string_view argument0) {
    const std::size_t length = argument0.size();
    // A path holding a quote could not be written without one; no file name holds it anyway.
    if (length == 0 || length > command_line.size() || argument0.find('"') != argument0.npos ||
        contains_text(command_line.substr(0, length), argument0) != 0) {
        return 0;
    }
    if (length < command_line.size() && !is_separator(command_line[length])) {
        return 0; // only the start of a longer name
    }
    return length;
}

} // namespace

ArgumentStatus command_line_argument(std::string_view command_line, int index, PathBuffer& out) {
    return command_line_argument(command_line, {}, index, out);
}

ArgumentStatus command_line_argument(std::string_view command_line, std::string_view argument0,
                                     int index, PathBuffer& out) {
    out = {};
    if (index < 1) {
        return ArgumentStatus::MISSING;
    }
    const std::size_t n = command_line.size();
    // Windows hands on an unquoted path with blanks as it stands; it must not be split.
    std::size_t at = program_path_end(command_line, argument0);
    for (int part = at > 0 ? 1 : 0;; ++part) {
        while (at < n && is_separator(command_line[at])) {
            ++at;
        }
        if (at == n) {
            return ArgumentStatus::MISSING;
        }
        const bool wanted = part == index;
        bool grouped = false;
        std::size_t length = 0;
        while (at < n) {
            const char c = command_line[at];
            if (c == '"') {
                const bool pair = at + 1 < n && command_line[at + 1] == '"';
                if (!pair) {
                    grouped = !grouped;
                }
                at += pair ? 2 : 1;
                continue;
            }
            if (!grouped && is_separator(c)) {
                break;
            }
            if (wanted) {
                if (length == PathBuffer::capacity) {
                    out = {};
                    return ArgumentStatus::TOO_LONG;
                }
                out.text[length++] = c;
            }
            ++at;
        }
        if (wanted) {
            out.text[length] = '\0';
            return ArgumentStatus::FOUND;
        }
    }
}
