// Running games are asked to end before installation or uninstallation changes their files.
#pragma once

// Asks the first running game to quit, then to close its window, waiting 333 ms after each.
void close_running_instances();
