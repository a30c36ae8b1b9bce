/*
 * Picks the English or German text of a pair, tells German from a language id, and copies or
 * appends UTF-16 text into a buffer of fixed size, cutting it to fit and writing a terminator
 * whenever units is positive.
 */
#include "flow/texts.h"

const char16_t* pick_text(const TextPair16& pair, bool german) {
    return german ? pair.german : pair.english;
}

const char* pick_text(const MenuTextPair& pair, bool german) {
    return german ? pair.german : pair.english;
}

bool is_german_language(std::uint16_t language_id) {
    // The low ten bits hold the primary language; 7 is German.
    return (language_id & 0x3FF) == 7;
}

void copy_text(char16_t* out, int units, const char16_t* text) {
    if (units <= 0) {
        return;
    }
    out[0] = u'\0';
    append_text(out, units, text);
}

void append_text(char16_t* out, int units, const char16_t* text) {
    if (units <= 0) {
        return;
    }
    int at = 0;
    // An unterminated buffer leaves at at units - 1, so only the terminator is written.
    while (at < units - 1 && out[at] != u'\0') {
        ++at;
    }
    for (const char16_t* c = text; *c != u'\0' && at < units - 1; ++c) {
        // A surrogate pair is kept whole or left out, never cut in half.
        const bool high_surrogate = *c >= 0xD800 && *c <= 0xDBFF;
        // Units 4 and at 2: the high half could go at 2, but its low half would need 3, the
        // terminator's place, so both are left out.
        if (high_surrogate && at + 1 >= units - 1) {
            break;
        }
        out[at++] = *c;
    }
    out[at] = u'\0';
}

void level_status_line(std::int32_t level, bool german, char16_t* out, int units) {
    copy_text(out, units, pick_text(TXT_LEVEL_PREFIX, german));
    // A level outside the range leaves only the prefix.
    if (is_level(level)) {
        append_text(out, units, pick_text(TXT_LEVEL_NAME[level - 1], german));
    }
}
