// The start-up decision on Windows: game, installer or uninstaller.
#pragma once

// Returns at once when the program is to run as the game; as installer or uninstaller it ends
// the process with that mode's exit code. Its questions are in German when german is true.
void check_startup_mode(bool german);
