#include "setup/win32/arguments.h"

#include <windows.h>

#include "setup/command_line.h"
#include "setup/install_paths.h"

ProgramArguments program_arguments() {
    ProgramArguments arguments{};
    const DWORD length = GetModuleFileNameA(nullptr, arguments.argument0.text, PATH_BUFFER_SIZE);
    take_system_path(arguments.argument0, length);
    const char* line = GetCommandLineA();
    command_line_argument(line, text_of(arguments.argument0), 1, arguments.argument1);
    command_line_argument(line, text_of(arguments.argument0), 2, arguments.argument2);
    return arguments;
}
