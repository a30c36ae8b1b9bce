#include "app/program_main.h"

#include <windows.h>

#include "setup/win32/startup.h"
#include "text/texts.h"
#include "ui/win32/main_window.h"
#include "win32/system_library.h"

namespace {

// The language flag from the user's default language, before any text is picked.
bool user_language_is_german() {
    return is_german_language(GetUserDefaultLangID());
}

} // namespace

void program_main() {
    // Before anything can load a library: none may come from the program's own folder.
    limit_library_search();
    const bool german = user_language_is_german();
    Game game{}; // the program's one game, handed down to the window
    game.state.german = german;
    // The start-up mode check comes here: after the language, so that its questions are in the
    // user's language, and before anything of the window exists.
    check_startup_mode(german);
    run_main_window(game);
}
