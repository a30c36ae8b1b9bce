/*
 * Picks the English or German member of a text pair and builds the status line: a cut copy of the
 * level prefix, followed by the level's name.
 */
#include "text/texts.h"

const char16_t* pick_text(const TextPair16& pair, bool german) {
    return german ? pair.german : pair.english;
}

const char* pick_text(const MenuTextPair& pair, bool german) {
    return german ? pair.german : pair.english;
}

bool is_german_language(std::uint16_t language_id) {
    // For example, 0x0407 and 0x0807 both mask to 7 and count as German, while 0x0409 masks to 9.
    return (language_id & 0x3FF) == 7;
}

void level_status_line(std::int32_t level, bool german, char16_t* out, int units) {
    copy_cut(out, units, pick_text(TXT_LEVEL_PREFIX, german));
    if (is_level(level)) {
        append_cut(out, units, pick_text(TXT_LEVEL_NAME[level - 1], german));
    }
}
