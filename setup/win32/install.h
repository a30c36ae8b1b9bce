// Installation for all users: program file, uninstall entry, Start-menu shortcut.
#pragma once

#include "setup/uninstall_entry.h"
#include "setup/win32/elevation.h"

inline constexpr int EXIT_INSTALL_ENDED = 0;  // installed, or the question not answered Yes
inline constexpr int EXIT_INSTALL_FAILED = 1; // the copy failed; handed on or reported
static_assert(EXIT_INSTALL_FAILED == EXIT_ELEVATION_REQUESTED);

// Asks first unless quiet (in German when german is true), then copies this program file into the
// install folder, removes the copy's download mark, closes running games, writes the uninstall
// entry and the shortcut, and returns 0. A copy refused because the file is in use (a game started
// from the install folder) is made once more after running games were asked to close. When the
// copy fails, a copy of the program is started with elevated rights, or, where
// may_request_elevation says no, a box says so unless quiet; the result is 1.
int run_installation(bool quiet, bool german);

// run_installation, then the end of the process with its exit code.
[[noreturn]] void install(bool quiet, bool german);

// Today's local date as eight digits, year, month, day; false, with the date empty, when the
// system gave none.
bool install_date_text(InstallDateBuffer& date);
