/*
 * Reads the module's path and splits the command line against it, and finds where a UTF-16 path is
 * needed to reach the running file.
 */
#include "setup/win32/arguments.h"

#include <windows.h>

#include <cwchar>

#include "setup/command_line.h"
#include "setup/install_paths.h"

ProgramArguments program_arguments() {
    ProgramArguments arguments{};
    const DWORD length = GetModuleFileNameA(nullptr, arguments.argument0.text, PATH_BUFFER_SIZE);
    take_system_path(arguments.argument0, length);
    const char* line = GetCommandLineA();
    // Argument 0 is passed so that an unquoted program path with blanks stays one part.
    command_line_argument(line, text_of(arguments.argument0), 1, arguments.argument1);
    command_line_argument(line, text_of(arguments.argument0), 2, arguments.argument2);
    return arguments;
}

bool program_path_beyond_code_page(const PathBuffer& argument0, WidePath& out) {
    out = {};
    WidePath own{};
    const DWORD length = GetModuleFileNameW(nullptr, own.text, PATH_BUFFER_SIZE);
    WidePath named{};
    // Equal paths mean the ANSI text already names the file.
    if (length == 0 || length >= PATH_BUFFER_SIZE || !wide_path(argument0.text, named) ||
        std::wcscmp(named.text, own.text) == 0) {
        return false;
    }
    out = own;
    return true;
}
