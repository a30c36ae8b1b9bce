// The program's path and its first two command-line arguments, as the start-up decision and
// installation read them.
#pragma once

#include "setup/text_buffer.h"
#include "setup/win32/path_host.h"

struct ProgramArguments {
    PathBuffer argument0; // the running module's full path
    PathBuffer argument1; // the first two command-line arguments, empty when not there
    PathBuffer argument2;
};

// Argument 0 from GetModuleFileNameA, 1 and 2 split from GetCommandLineA. One that does not fit
// a path buffer is the empty text.
ProgramArguments program_arguments();

// The program's own path in UTF-16 (GetModuleFileNameW), where argument 0 does not name the
// program: a folder whose letters the ANSI code page lacks reads there with "?" in their place
// (C:\Загрузки\ as C:\????????\ under code page 1252). False, with out empty, where argument 0
// converted to UTF-16 is that path, which it is for every path of the code page's own letters, or
// where the UTF-16 path does not fit.
bool program_path_beyond_code_page(const PathBuffer& argument0, WidePath& out);
