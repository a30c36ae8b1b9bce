// Removal of what installation made: shortcut, uninstall entry and the two product folders.
#pragma once

#include "setup/win32/elevation.h"

inline constexpr int EXIT_UNINSTALL_DECLINED = 2; // the question not answered Yes
inline constexpr int EXIT_UNINSTALL_STARTED = 3;  // the removal was started

// Asks first unless quiet (in German when german is true), closes running games, deletes the
// shortcut and the key, leaves the folders to a hidden cmd.exe that runs on after this process has
// ended, and returns 3. When Windows refuses a removal for lack of rights and this process may ask
// for them, the work goes to a copy started with elevated rights instead, and the result is 1.
int run_uninstallation(bool quiet, bool german);

// run_uninstallation, then the end of the process with its exit code.
[[noreturn]] void uninstall(bool quiet, bool german);
