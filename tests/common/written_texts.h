// The program's longest texts written out word for word, so a test compares the program's table
// with the texts themselves and not with itself.
#pragma once

#include <string>

namespace written {

// "Quandor" in bold fraktur letters: U+1D57C, then U+1D59A, U+1D586, U+1D593, U+1D589, U+1D594,
// U+1D597.
inline const std::u16string FRAKTUR_QUANDOR =
    u"\U0001D57C\U0001D59A\U0001D586\U0001D593\U0001D589\U0001D594\U0001D597";

inline const std::u16string RULES_ENGLISH = u"\r"
                                            u"RULES OF THE GAME\r"
                                            u"\r"
                                            u"• Players take turns, you start.\r"
                                            u"\r"
                                            u"• Use your pieces ⬤ to enclose\r"
                                            u"  the computer's pieces ◯.\r"
                                            u"  They will flip and turn to ⬤.\r"
                                            u"\r"
                                            u"• The dots · indicate possible moves.\r"
                                            u"\r"
                                            u"• The player with more pieces at the end wins.\r"
                                            u"\r"
                                            u"• " +
                                            FRAKTUR_QUANDOR + u" Cheat Mode key: [↹]";

inline const std::u16string RULES_GERMAN = u"\r"
                                           u"SPIELREGELN\r"
                                           u"\r"
                                           u"• Gespielt wird abwechselnd, du beginnst.\r"
                                           u"\r"
                                           u"• Klemme mit deinen Steinen ⬤ die Steine\r"
                                           u"  des Computers ◯ ein.\r"
                                           u"  Sie drehen sich und werden dann zu ⬤.\r"
                                           u"\r"
                                           u"• Die Punkte · zeigen dir mögliche Züge an.\r"
                                           u"\r"
                                           u"• Wer am Ende mehr Steine hat, gewinnt.\r"
                                           u"\r"
                                           u"• " +
                                           FRAKTUR_QUANDOR + u"-Schummelmodus Taste: [↹]";

// The head of the rules box: name and version, the year and the maker, a rule of 20 em dashes.
inline const std::u16string ABOUT_HEADER = u"Quandor – v1.0.0.0\r"
                                           u"© 2026 Halvex\r"
                                           u"————————————————————\r";

// The box of a setup whose copy failed and that hands the work to no elevated copy: the install
// folder on a line of its own, then what to try.
inline std::u16string install_failed_box(const std::u16string& install_folder, bool german) {
    if (german) {
        return u"Quandor (Ombrisk) konnte nicht in diesen Ordner installiert werden:\r" +
               install_folder +
               u"\r\rBitte das Spiel beenden, falls es läuft,\rund die Installation erneut "
               u"starten.";
    }
    return u"Quandor (Ombrisk) could not be installed into the folder\r" + install_folder +
           u"\r\rClose the game if it is running,\rthen start the setup again.";
}

} // namespace written
