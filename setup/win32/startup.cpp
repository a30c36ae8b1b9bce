/*
 * Reads the command line, lets startup_mode choose game, installer or uninstaller, and runs the
 * chosen mode.
 */
#include "setup/win32/startup.h"

#include "setup/startup_mode.h"
#include "setup/win32/arguments.h"
#include "setup/win32/install.h"
#include "setup/win32/uninstall.h"

void check_startup_mode(bool german) {
    const ProgramArguments arguments = program_arguments();
    const StartupDecision decision = startup_mode(
        text_of(arguments.argument0), text_of(arguments.argument1), text_of(arguments.argument2));
    switch (decision.mode) {
    // install and uninstall end the process and never return, so these cases do not fall through.
    case StartupMode::SETUP:
        install(decision.quiet, german);
    case StartupMode::UNINSTALL:
        uninstall(decision.quiet, german);
    case StartupMode::PLAY:
        return;
    }
}
