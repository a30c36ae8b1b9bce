// Libraries of the system folder, never of the program's own: users start the setup from their
// download folder with administrator rights, so a library of a system name lying there must not
// be loaded. Windows protects kernel32, user32, gdi32, advapi32, shell32, ole32 and msvcrt
// itself, and the program imports nothing else.
#pragma once

#include <windows.h>

// Lets every later library load of the process search the system folder alone, where Windows
// offers that (Windows 8 on, and Windows 7 with its update); elsewhere changes nothing. The first
// thing the program does.
void limit_library_search();

// The library name of the system folder, loaded by the search of that folder alone or, where
// Windows refuses that flag, by its full path there; nullptr when it cannot be loaded. It stays
// loaded for the rest of the run.
HMODULE load_system_library(const wchar_t* name);

// A function of a loaded library as the type the caller knows it by; nullptr when there is none.
template <typename Function> Function library_function(HMODULE library, const char* name) {
    if (library == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
